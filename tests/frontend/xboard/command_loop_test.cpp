// The command loop in the test's process: line reading, the state the
// commands set, and the hand-over to a search thread.
#include <gtest/gtest.h>

#include <cstdint>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "search/search_flags.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/platform.h"
#include "frontend/shared/time_control.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/xboard/session.h"
#include "notation/position_file.h"
#include "search/hash_tables.h"
#include "support/temp_dir.h"

namespace {

// Lines that lit_commande returns for an input, up to the end.
std::vector<std::string> lignes(const std::string& input) {
  std::FILE* f = flux_temporaire();
  std::fwrite(input.data(), 1, input.size(), f);
  std::rewind(f);
  std::vector<std::string> out;
  std::string line;
  while (lit_commande(f, line) != LIGNE_FIN) out.push_back(line);
  std::fclose(f);
  return out;
}

TEST(LitCommande, EndsLinesAtNewlineAndDropsTheCarriageReturn) {
  using V = std::vector<std::string>;
  EXPECT_EQ(lignes("go\nquit\n"), (V{"go", "quit"}));
  EXPECT_EQ(lignes("go\r\n\r\nnew\r\n"), (V{"go", "", "new"}));
  EXPECT_EQ(lignes("last line"), (V{"last line"}));
  EXPECT_EQ(lignes("last\r"), (V{"last"}));
  EXPECT_EQ(lignes("a\rb\n\r"), (V{"a\rb", ""}));
  EXPECT_EQ(lignes(""), V{});
  EXPECT_EQ(lignes("\n"), V{""});
}

// Lines come whole up to the bound, so that a word further on is never read
// as the end of the line; past it the rest of the line is dropped.
TEST(LitCommande, ReadsLinesWholeUpToTheBoundAndDropsTheRestPastIt) {
  const std::string longue = std::string(63, 'a') + "e2e4" + std::string(1000, 'b');
  EXPECT_EQ(lignes(longue + "\nnext\n"), (std::vector<std::string>{longue, "next"}));
  EXPECT_EQ(lignes(std::string(63, 'c') + "\r\n")[0], std::string(63, 'c'));
  EXPECT_EQ(lignes(std::string(LONGUEUR_LIGNE_MAX, 'd') + "\r\n")[0], std::string(LONGUEUR_LIGNE_MAX, 'd'));

  std::FILE* f = flux_temporaire();
  const std::string trop = std::string(LONGUEUR_LIGNE_MAX, 'x') + "quit";
  std::fprintf(f, "%s\nnext\n", trop.c_str());
  std::rewind(f);
  std::string line;
  EXPECT_EQ(lit_commande(f, line), LIGNE_TROP_LONGUE);
  EXPECT_EQ(line, std::string(LONGUEUR_LIGNE_MAX, 'x'));
  EXPECT_EQ(lit_commande(f, line), LIGNE_LUE);
  EXPECT_EQ(line, "next");
  EXPECT_EQ(lit_commande(f, line), LIGNE_FIN);
  std::fclose(f);
}

// The line keeps its length: a move, a NUL and junk make a long line, which
// the loop refuses.
TEST(LitCommande, NulByteEndsTheTextNotTheLine) {
  const std::string input("e2\0e4\n", 6);
  const auto out = lignes(input);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], std::string("e2\0e4", 5));
  EXPECT_STREQ(out[0].c_str(), "e2");
}

// The loop's commands on the program's board, with replies captured.
class Boucle : public ::testing::Test {
 protected:
  std::FILE* sortie = nullptr;

  static void SetUpTestSuite() { ASSERT_GE(echiquier.AlloueHashTable(13), 0); }
  void SetUp() override {
    sortie = flux_temporaire();
    flux_sortie = sortie;
    corps_recherche = nullptr;  // these tests watch the loop, not the search
    echiquier.conserve_table = 0;
    echiquier.Raz();
    echiquier.Coup1();
    session_xboard.mode_force = 0;
    affiche_reflexion.store(0);
    mode_anticipation.store(0);
    remet_controle_temps();
  }
  void TearDown() override {
    arrete_recherche();
    ferme_recherche();
    corps_recherche = nullptr;
    echiquier.conserve_table = 0;
    flux_sortie = stdout;
    std::fclose(sortie);
  }
  static SuiteLigne envoie(const std::string& text) {
    char line[TAILLE_LIGNE];
    std::strncpy(line, text.c_str(), TAILLE_LIGNE - 1);
    line[TAILLE_LIGNE - 1] = '\0';
    return traite_ligne(line);
  }
  // Replies since the last call.
  std::string repondu() {
    std::fflush(sortie);
    std::string s;
    std::rewind(sortie);
    for (int c; (c = std::fgetc(sortie)) != EOF;) s.push_back(char(c));
    std::fclose(sortie);
    sortie = flux_temporaire();
    flux_sortie = sortie;
    return s;
  }
};

struct CasLevel {
  const char* line;
  int coups, temps, increment;
  bool erreur;
};

TEST_F(Boucle, LevelReadsMovesTimeAndIncrement) {
  const CasLevel cas[] = {
      {"LEVEL 40 5 0", 40, 300, 0, false},   {"level 0 2:30 5", 0, 150, 5, false},
      {"LEVEL 40 0:30", 40, 30, 0, false},   {"LEVEL 40 5", 40, 300, 0, false},
      {"LEVEL 40", 40, 60, 0, true},         {"LEVEL 40 5:", 40, 60, 0, true},
      {"LEVEL 40 5 :30", 40, 60, 0, true},   {"LEVEL", 6, 60, 0, true},
      {"LEVELS 40 5 0", 6, 60, 0, true},     {"LEVEL x", 6, 60, 0, true},
      {"LEVEL 1 99999999999 0", 1, INT_MAX, 0, false},
      {"LEVEL -1 -2 -3", -1, -120, -3, false},
  };
  for (const CasLevel& c : cas) {
    coups_controle = 6;
    temps_controle = 60;
    increment_temps = 7;  // every LEVEL clears it first
    EXPECT_EQ(envoie(c.line), LIGNE_FAITE);
    EXPECT_EQ(coups_controle, c.coups) << c.line;
    EXPECT_EQ(temps_controle, c.temps) << c.line;
    EXPECT_EQ(increment_temps, c.increment) << c.line;
    EXPECT_EQ(repondu(), c.erreur ? "Error (command not legal)\n" : "") << c.line;
  }
}

TEST_F(Boucle, TimeKeepsWholeSecondsAndIgnoresZero) {
  // From 555 seconds on the clock.
  const std::pair<const char*, int> cas[] = {{"TIME 12345", 123}, {"time 99", 0},
                                             {"TIME 0", 555},     {"TIME", 555},
                                             {"TIME abc", 555},   {"TIME -500", -5},
                                             {"TIME 99999999999", 21474836}};
  for (auto [line, attendu] : cas) {
    temps_restant = 555;
    envoie(line);
    EXPECT_EQ(temps_restant, attendu) << line;
  }
  temps_restant = 555;
  envoie("OTIM 100");
  EXPECT_EQ(temps_restant, 555);
  EXPECT_EQ(repondu(), "");
}

TEST_F(Boucle, FlagsOfPostingAndPondering) {
  envoie("post");
  EXPECT_EQ(affiche_reflexion.load(), 1);
  envoie(".");
  EXPECT_EQ(repondu(), "");
  envoie("NOPOST");
  EXPECT_EQ(affiche_reflexion.load(), 0);
  envoie(".");
  EXPECT_EQ(repondu(), "Error (unknown command): .\n");
  envoie("HARD");
  EXPECT_EQ(mode_anticipation.load(), 1);
  envoie("easy");
  EXPECT_EQ(mode_anticipation.load(), 0);
  // Whole-word rows take nothing after the word.
  envoie("POST ");
  EXPECT_EQ(affiche_reflexion.load(), 0);
  EXPECT_EQ(repondu(), "Error (unknown command): POST \n");
}

TEST_F(Boucle, ResetClearsTheTableOnlyInFritzMode) {
  // Entries are packed: read the field into a local before comparing.
  const auto verif = [] { return std::uint32_t{table_hash[5].verif}; };
  table_hash[5].verif = 1234;
  envoie("RESET");
  EXPECT_EQ(verif(), 1234u);
  envoie("FRITZ 1");
  EXPECT_EQ(echiquier.conserve_table, 1);
  envoie("NEW");
  EXPECT_EQ(verif(), 1234u);  // a new game keeps the table in FRITZ mode
  envoie("RESET now");
  EXPECT_EQ(verif(), 0u);
  EXPECT_EQ(repondu(), "");
}

TEST_F(Boucle, MovesUndoRemoveAndNew) {
  envoie("force");
  envoie("e2e4");
  envoie("E7E5");
  envoie("g1f3");
  EXPECT_EQ(echiquier.LitIndexCourant(), 2);
  envoie("undo");
  EXPECT_EQ(echiquier.LitIndexCourant(), 1);
  envoie("remove");
  EXPECT_EQ(echiquier.LitIndexCourant(), -1);
  EXPECT_EQ(repondu(), "");
  envoie("e2e4");
  envoie("REMOVE");
  EXPECT_EQ(echiquier.LitIndexCourant(), -1);
  EXPECT_EQ(repondu(), "Error (command not legal now): remove\n");
  envoie("e2e4");
  envoie("NEW");
  EXPECT_EQ(echiquier.LitIndexCourant(), -1);
  EXPECT_EQ(session_xboard.mode_force, 0);
  envoie("UNDO");
  EXPECT_EQ(repondu(), "Error (command not legal now): undo\n");
}

TEST_F(Boucle, LineThatIsNoMoveChangesNothing) {
  envoie("force");
  envoie("e2e4");
  const std::string lignes_mauvaises[] = {"", "e2e5", "Go2", "O-O", "\xff\xfe",
                                          "\r", "e2", "i2i4", "LEVEL", "EDIT2", "PRINTX"};
  Coup liste[TAILLE_LISTE_COUPS];
  std::memcpy(liste, echiquier.liste_coups, sizeof liste);
  for (const std::string& l : lignes_mauvaises) {
    envoie(l);
    EXPECT_EQ(echiquier.LitIndexCourant(), 0) << l;
    EXPECT_EQ(echiquier.trait, NOIR) << l;
    EXPECT_TRUE(echiquier.Coherent()) << l;
  }
  EXPECT_EQ(repondu(),
            "Error (unknown command): \n"
            "Illegal move: E2E5\n"
            "Error (unknown command): GO2\n"
            "Illegal move: O-O\n"
            "Error (unknown command): \xff\xfe\n"
            "Error (unknown command): \r\n"
            "Error (unknown command): E2\n"
            "Error (unknown command): I2I4\n"
            "Error (command not legal)\n"
            "Error (unknown command): EDIT2\n"
            "Error (unknown command): PRINTX\n");
}

// A line longer than the protocol-1 words is acted on by no part of it:
// cut at 63 characters it would open another file or play a move that
// junk follows.
TEST_F(Boucle, LinesLongerThanTheWordsAreRefusedWhole) {
  TempDir dir;
  InDirectory ici(dir.path());
  // "partie " and this name make 63 characters; a longer name starts alike.
  const std::string nom(56, 'g');
  dir.write(nom, " 1. e2e4 e7e5\n");
  envoie("force");
  struct Cas {
    std::string ligne;
    bool entiere;
  } cas[] = {
      {"partie " + nom + ".gam", true},
      {"e2e4" + std::string(1000, 'x'), true},
      {"e2e4 " + std::string(59, ' '), true},
      {"d2d4", false},  // the reader could not take it whole
      {"position " + nom + "/../" + nom, true},
  };
  for (Cas& c : cas) {
    char* line = c.ligne.data();
    EXPECT_EQ(traite_ligne(line, c.entiere), LIGNE_FAITE);
    std::string haut = c.ligne.substr(0, 63);
    EXPECT_EQ(repondu(), "Error (unknown command): " + haut + "\n");
    EXPECT_EQ(echiquier.LitIndexCourant(), -1) << haut;
  }
  // At 63 characters the line is a command.
  std::string exacte = "partie " + nom;
  ASSERT_EQ(exacte.size(), 63u);
  EXPECT_EQ(traite_ligne(exacte.data()), LIGNE_FAITE);
  EXPECT_EQ(echiquier.LitIndexCourant(), 1);
  EXPECT_EQ(repondu(), "");
}

TEST_F(Boucle, PrintShowsTheBoard) {
  envoie("force");
  envoie("e2e4");
  char attendu[TAILLE_IMPRESSION];
  texte_echiquier(echiquier, attendu);
  envoie("print");
  EXPECT_EQ(repondu(), attendu);
}

TEST_F(Boucle, QuitEndsTheLoop) {
  EXPECT_EQ(envoie("quit"), LIGNE_QUITTE);
  EXPECT_EQ(envoie("QUIT now"), LIGNE_FAITE);
  EXPECT_EQ(repondu(), "Error (unknown command): QUIT NOW\n");
}

TEST_F(Boucle, GoComputesTheTimeEvenWithoutASearch) {
  envoie("LEVEL 40 5 0");
  envoie("TIME 30000");
  session_xboard.mode_force = 1;
  echiquier.SetProfondeur(3);
  envoie("GO");
  EXPECT_EQ(session_xboard.mode_force, 0);
  EXPECT_EQ(echiquier.profondeur_limite, 999);
  EXPECT_EQ(echiquier.temps_limite[0], 7);
  EXPECT_EQ(echiquier.temps_limite[1], 10);
  EXPECT_EQ(recherche_active.load(), 0);
}

// A search stand-in: counts its starts, waits to be stopped, then announces.
std::atomic<int> recherches_lancees{0};
std::atomic<int> arret_vu{0};

void recherche_factice(Coup* resultat) {
  recherches_lancees.fetch_add(1);
  while (stop_recherche.load() == 0) dort_ms(1);
  arret_vu.store(arret_demande.load());
  *resultat = 0x70C;
  repond("move stub\n");
}

class BoucleAvecRecherche : public Boucle {
 protected:
  void SetUp() override {
    Boucle::SetUp();
    recherches_lancees.store(0);
    arret_vu.store(0);
    corps_recherche = recherche_factice;
  }
};

TEST_F(BoucleAvecRecherche, GoStartsOneSearchAndForceStopsIt) {
  envoie("go");
  envoie("GO");
  EXPECT_EQ(recherche_active.load(), 1);
  // Settings are taken while the search runs.
  envoie("POST");
  envoie("TIME 500");
  EXPECT_EQ(temps_restant, 5);
  envoie("force");
  EXPECT_EQ(recherche_active.load(), 0);
  EXPECT_EQ(recherches_lancees.load(), 1);
  EXPECT_EQ(arret_vu.load(), 1);         // it was told not to ponder
  EXPECT_EQ(arret_demande.load(), 0);    // and the request is over
  EXPECT_EQ(session_xboard.mode_force, 1);
  EXPECT_EQ(coup_recherche, 0x70Cu);
  EXPECT_EQ(repondu(), "move stub\n");
}

TEST_F(BoucleAvecRecherche, OpponentMoveStartsASearchOutsideForceMode) {
  envoie("e2e4");
  EXPECT_EQ(recherche_active.load(), 1);
  // The next move stops the running search before it is played.
  envoie("e7e5");
  EXPECT_EQ(echiquier.LitIndexCourant(), 1);
  EXPECT_EQ(recherche_active.load(), 1);
  envoie("?");
  EXPECT_EQ(recherche_active.load(), 0);
  EXPECT_EQ(recherches_lancees.load(), 2);
  EXPECT_EQ(repondu(), "move stub\nmove stub\n");
  envoie("force");
  envoie("g1f3");
  EXPECT_EQ(recherches_lancees.load(), 2);
  // An illegal move starts nothing either.
  envoie("new");
  envoie("e2e5");
  EXPECT_EQ(recherches_lancees.load(), 2);
}

TEST_F(BoucleAvecRecherche, NoSearchAfterMate) {
  envoie("force");
  for (const char* m : {"f2f3", "e7e5", "g2g4", "d8h4"}) envoie(m);
  EXPECT_EQ(echiquier.partie_finie, 1);
  envoie("go");
  EXPECT_EQ(recherches_lancees.load(), 0);
  EXPECT_EQ(session_xboard.mode_force, 1);
  EXPECT_EQ(repondu(), "0-1 {Black mates}\n");
}

TEST_F(BoucleAvecRecherche, RepetitionIsReportedAndTheSearchStillStarts) {
  envoie("force");
  // The eighth half-move brings the initial position back a second time.
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"}) envoie(m);
  EXPECT_EQ(repondu(), "");
  envoie("go");  // leaves force mode; the stand-in waits for the move
  envoie("f6g8");
  EXPECT_EQ(repondu(), "move stub\n1/2-1/2 {Draw by repetition}\n");
  EXPECT_EQ(recherche_active.load(), 1);
  envoie("?");
  EXPECT_EQ(recherches_lancees.load(), 2);
}

TEST_F(BoucleAvecRecherche, QuitAndEndOfInputStopTheSearch) {
  envoie("go");
  EXPECT_EQ(envoie("quit"), LIGNE_QUITTE);
  EXPECT_EQ(recherche_active.load(), 0);
  std::FILE* in = flux_temporaire();
  std::fputs("go\n", in);
  std::rewind(in);
  EXPECT_EQ(boucle_commandes(in), 0);
  std::fclose(in);
  flux_entree = stdin;
  EXPECT_EQ(recherche_active.load(), 0);
  EXPECT_EQ(recherches_lancees.load(), 2);
  EXPECT_EQ(repondu(), "move stub\nmove stub\n");
}

TEST_F(BoucleAvecRecherche, CommandsThatChangeTheGameStopTheSearchFirst) {
  for (const char* command : {"UNDO", "REMOVE", "NEW", "EXIT", "RESULT 1-0", "?"}) {
    envoie("go");
    ASSERT_EQ(recherche_active.load(), 1) << command;
    envoie(command);
    EXPECT_EQ(recherche_active.load(), 0) << command;
  }
  EXPECT_EQ(recherches_lancees.load(), 6);
}

}  // namespace
