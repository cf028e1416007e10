// The UCI searches in the test's process: a clock from "go" gives the time
// the xboard front end gives for the same control, the info line's fields
// and scores, and a session that leaves the xboard loop's settings as they
// were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "search/search_flags.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/shared/configuration.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/xboard/search_thread.h"
#include "frontend/uci/uci_loop.h"
#include "frontend/uci/uci_options.h"
#include "frontend/uci/uci_search.h"
#include "search/driver.h"
#include "search/hash_tables.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "support/board_fixtures.h"
#include "support/temp_dir.h"

namespace {

struct CasHorloge {
  const char* controle;  // the same control for the xboard front end
  long long temps, increment, coups, base;
  int indice, marge;
  LimitesUci attendu;
};

}  // namespace

// The xboard front end's examples (its "level" and "time" as wtime, winc,
// movestogo) give the same limits, the short-clock rule included.
TEST(UciClock, SameAllotmentAsTheXboardFrontEnd) {
  const CasHorloge cas[] = {
      {"level 0 0:10 0.1, time 1000", 10000, 100, 0, 10, -1, 0, {1, 1, 200, 300}},
      {"level 40 5 0, time 30000", 300000, 0, 40, 300, -1, 0, {7, 10, 7000, 10000}},
      {"level 0 10 0, time 60000", 600000, 0, 0, 600, -1, 0, {12, 19, 12000, 19000}},
      {"level 0 2 12, time 12000", 120000, 12000, 0, 120, -1, 0, {12, 19, 12000, 19000}},
      {"level 0 2 12, move 5, time 800", 8000, 12000, 0, 120, 10, 0, {12, 12, 3950, 3950}},
      {"level 0 15 0, move 60, time 40000", 400000, 0, 0, 900, 120, 0, {8, 13, 8000, 13000}},
      // The overhead comes off the clock first.
      {"level 0 0:10 0.1, time 1000, 50 ms overhead", 10050, 100, 0, 10, -1, 50, {1, 1, 200, 300}},
      // A clock past zero leaves the least there is.
      {"clock overstepped", -500, 0, 0, 10, -1, 50, {1, 1, 1, 1}},
      // A clock grown past the first one (increments) stands for the base.
      {"level 0 0:20 0, time 2000", 20000, 0, 0, 10, -1, 0, {1, 1, 400, 600}},
  };
  for (const CasHorloge& c : cas) {
    const LimitesUci l = limites_horloge(c.temps, c.increment, c.coups, c.base, c.indice, c.marge);
    EXPECT_EQ(l.prevu_s, c.attendu.prevu_s) << c.controle;
    EXPECT_EQ(l.max_s, c.attendu.max_s) << c.controle;
    EXPECT_EQ(l.prevue_ms, c.attendu.prevue_ms) << c.controle;
    EXPECT_EQ(l.max_ms, c.attendu.max_ms) << c.controle;
  }
  // "movestogo" counts the moves left whatever the move number.
  const LimitesUci debut = limites_horloge(150000, 0, 20, 300, -1, 0);
  const LimitesUci milieu = limites_horloge(150000, 0, 20, 300, 57, 0);
  EXPECT_EQ(debut.prevu_s, milieu.prevu_s);
  EXPECT_EQ(debut.prevue_ms, milieu.prevue_ms);
}

TEST(UciInfo, ScoresInCentipawnsOrMovesToMate) {
  const struct {
    int score;
    const char* texte;
  } cas[] = {
      {0, "cp 0"},       {400, "cp 100"},   {-401, "cp -100"},  {7, "cp 1"},
      {32000, "cp 8000"}, {32699, "mate 1"}, {32697, "mate 2"}, {32695, "mate 3"},
      {2 - 32700, "mate -1"}, {4 - 32700, "mate -2"}, {10 - 32700, "mate -5"},
  };
  for (const auto& c : cas) EXPECT_EQ(texte_score(c.score), c.texte) << c.score;
}

TEST(UciInfo, LineCarriesEveryField) {
  ASSERT_GE(echiquier.AlloueHashTable(13), 0);
  const Coup pv[] = {mv("e2", "e4"), mv("e7", "e5"), mv("a7", "a8", PROMOTION_CAVALIER), 0};
  LigneReflexion l{5, 100, 12345, 500, 0, pv, 9, 3};
  EXPECT_EQ(texte_info(l),
            "info depth 5 seldepth 9 score cp 25 nodes 12345 nps 24690 time 500 hashfull 0 tbhits 3 pv e2e4 e7e5 a7a8n");
  // The selective depth is never below the depth, a time of 0 gives the
  // nodes per millisecond, and a line without moves has no "pv".
  const Coup vide[] = {0};
  LigneReflexion m{6, -32698, 40, 0, 0, vide, 2, 0};
  EXPECT_EQ(texte_info(m), "info depth 6 seldepth 6 score mate -1 nodes 40 nps 40000 time 0 hashfull 0 tbhits 0");
  // Permille of the first thousand entries in use.
  for (int i = 0; i < 250; ++i) table_hash[i * 4].drapeaux = fait_drapeaux(BORNE_EXACTE, 3, 0);
  EXPECT_EQ(remplissage_table(), 250);
  efface_table_hash();
  EXPECT_EQ(remplissage_table(), 0);
}

TEST(UciOptions, HashMegabytesGiveTheLargestTablesThatFit) {
  EXPECT_EQ(megaoctets_tables(16), 1);
  EXPECT_EQ(megaoctets_tables(20), 13);
  EXPECT_EQ(megaoctets_tables(23), 97);
  EXPECT_EQ(exposant_megaoctets(1), 16);
  EXPECT_EQ(exposant_megaoctets(12), 19);
  EXPECT_EQ(exposant_megaoctets(13), 20);
  EXPECT_EQ(exposant_megaoctets(97), 23);
  EXPECT_EQ(exposant_megaoctets(100000), 23);
}

namespace {

// Refuses blocks above a cap, as a machine short of memory would.
std::size_t plafond_options = SIZE_MAX;
void* allocation_plafonnee(std::size_t octets) { return octets > plafond_options ? nullptr : std::malloc(octets); }

}  // namespace

// Threads and Hash in range set the strong profile's threads and both
// tables; out of range, or short of memory, they are answered and the old
// values stay.
TEST(UciOptions, ThreadsAndHashTakeTheirRangeAndKeepTheOldValueOtherwise) {
  const int coeurs = coeurs_machine();
  const int deux = coeurs < 2 ? 1 : 2;
  const std::string c = std::to_string(coeurs);
  const std::string seuil = " (a number of threads from 1 to " + c + ")\n";
  const std::string mo = " (a number of megabytes from 1 to 65536)\n";
  const struct {
    std::string args;
    std::size_t plafond_mo;  // the memory the machine has
    std::string reponse;
    int threads;
    std::size_t megaoctets;   // of the strong table
    std::uint32_t entrees;    // of the classic one
  } cas[] = {
      {"name Threads value " + std::to_string(deux), 0, "", deux, 16, 1u << 16},
      {"name Threads value 0", 0, "info string Bad value for option Threads: \"0\"" + seuil, deux, 16, 1u << 16},
      {"name Threads value " + std::to_string(coeurs + 1), 0,
       "info string Bad value for option Threads: \"" + std::to_string(coeurs + 1) + "\"" + seuil, deux, 16, 1u << 16},
      {"name Threads value -3", 0, "info string Bad value for option Threads: \"-3\"" + seuil, deux, 16, 1u << 16},
      {"name Threads value two", 0, "info string Bad value for option Threads: \"two\"" + seuil, deux, 16, 1u << 16},
      {"name threads value " + c, 0, "", coeurs, 16, 1u << 16},
      {"name Hash value 8", 0, "", coeurs, 8, 1u << 19},
      {"name Hash value 0", 0, "info string Bad value for option Hash: \"0\"" + mo, coeurs, 8, 1u << 19},
      {"name Hash value 65537", 0, "info string Bad value for option Hash: \"65537\"" + mo, coeurs, 8, 1u << 19},
      // The classic tables stop at 2^23 entries; the strong one takes it all.
      {"name Hash value 200", 0, "", coeurs, 200, 1u << 23},
      {"name Hash value 150", 100, "info string Hash: no memory for a strong table of 150 MB, it keeps 200 MB\n",
       coeurs, 200, 1u << 23},
      {"name Hash value 1", 0, "", coeurs, 1, 1u << 16},
  };
  const AllocationTables ancienne = allocation_tables;
  allocation_tables = allocation_plafonnee;
  forte::TableForte& table = forte::table_forte();
  ASSERT_TRUE(table.dimensionne(16, 1));
  ASSERT_GE(echiquier.AlloueHashTable(16), 0);
  for (const auto& k : cas) {
    plafond_options = k.plafond_mo == 0 ? SIZE_MAX : k.plafond_mo << 20;
    std::FILE* sortie = flux_temporaire();
    ASSERT_NE(sortie, nullptr);
    flux_sortie = sortie;
    commande_setoption(k.args);
    flux_sortie = stdout;
    std::rewind(sortie);
    std::string lu;
    for (int ch; (ch = std::fgetc(sortie)) != EOF;) lu.push_back(char(ch));
    std::fclose(sortie);
    EXPECT_EQ(lu, k.reponse) << k.args;
    EXPECT_EQ(threads_forte.load(), k.threads) << k.args;
    EXPECT_EQ(table.megaoctets(), k.megaoctets) << k.args;
    EXPECT_EQ(nb_entrees_hash, k.entrees) << k.args;
  }
  // Clear Hash empties the strong table too.
  table.stocke(77, 0x0123, 5, 5, 5, BORNE_EXACTE);
  commande_setoption("name Clear Hash");
  forte::SondeForte sonde;
  EXPECT_FALSE(table.sonde(77, sonde));
  allocation_tables = ancienne;
  plafond_options = SIZE_MAX;
  threads_forte.store(1);
  ASSERT_TRUE(table.dimensionne(16, 1));
}

// A UCI session run in the process leaves the xboard loop's hooks and
// settings as it found them (the fuzzer runs both kinds of session).
TEST(UciLoop, SessionPutsTheXboardSettingsBack) {
  std::FILE* sortie = flux_temporaire();
  std::FILE* entree = flux_temporaire();
  ASSERT_TRUE(sortie != nullptr && entree != nullptr);
  std::fputs("isready\nsetoption name Move Overhead value 70\ngo depth 1\nquit\nisready\n", entree);
  std::rewind(entree);
  echiquier.Raz();
  echiquier.Coup1();
  flux_sortie = sortie;
  installe_recherche();
  const CorpsRecherche corps = corps_recherche;
  const CorpsRecherche uci = corps_uci;
  corps_uci = nullptr;  // the loop alone: "go" starts nothing
  const SortieReflexion reflexion = sortie_reflexion;
  affiche_reflexion.store(0);
  mode_anticipation.store(1);
  echiquier.conserve_table = 0;
  EXPECT_EQ(boucle_uci(entree), 0);
  flux_sortie = stdout;
  corps_uci = uci;
  EXPECT_EQ(corps_recherche, corps);
  EXPECT_EQ(sortie_reflexion, reflexion);
  EXPECT_EQ(affiche_reflexion.load(), 0);
  EXPECT_EQ(mode_anticipation.load(), 1);
  EXPECT_EQ(echiquier.conserve_table, 0);
  EXPECT_EQ(options_uci.marge_ms, 70);
  remet_options_uci();
  mode_anticipation.store(0);
  std::rewind(sortie);
  std::string texte;
  for (int c; (c = std::fgetc(sortie)) != EOF;) texte += char(c);
  std::fclose(sortie);
  std::fclose(entree);
  // Nothing after "quit" is read.
  EXPECT_EQ(texte.substr(texte.find("uciok")), "uciok\nreadyok\n");
}
