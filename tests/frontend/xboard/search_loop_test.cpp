// The command loop and the real search thread in one process, so that the
// thread sanitizer sees both: the board print during a search, pondering
// stopped by the opponent's move, "?" and "quit", the pause after a book move.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "search/search_flags.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/time_control.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/xboard/session.h"
#include "frontend/xboard/search_thread.h"
#include "search/search.h"
#include "support/output_pipe.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

class BoucleRecherche : public ::testing::Test {
 protected:
  TubeSortie tube;

  static void SetUpTestSuite() { ASSERT_GE(echiquier.AlloueHashTable(16), 0); }
  void SetUp() override {
    ASSERT_NE(tube.ecriture(), nullptr);
    flux_sortie = tube.ecriture();
    corps_recherche = thread_recherche;
    installe_recherche();
    echiquier.Raz();
    echiquier.Coup1();
    session_xboard.mode_force = 0;
    affiche_reflexion.store(0);
    mode_anticipation.store(0);
    remet_controle_temps();
    coups_controle = 40;
    temps_controle = 300;
  }
  void TearDown() override {
    arrete_recherche();
    ferme_recherche();
    corps_recherche = nullptr;
    mode_anticipation.store(0);
    flux_sortie = stdout;
  }
  static void envoie(const std::string& text) {
    std::string l = text;
    l.resize(std::max<std::size_t>(l.size(), 64), '\0');
    traite_ligne(l.data());
  }
  // Waits for a reply line starting with `debut`; its text, or "" at the deadline.
  std::string attend(const std::string& debut, std::chrono::seconds delai = std::chrono::seconds(60)) {
    return tube.attend(debut, delai);
  }
};

}  // namespace

TEST_F(BoucleRecherche, BoardPrintDuringTheSearch) {
  envoie("post");
  envoie("time 30000");
  envoie("go");
  for (int i = 0; i < 20; ++i) envoie("print");
  envoie("?");
  const std::string coup = attend("move ");
  EXPECT_FALSE(coup.empty());
  EXPECT_EQ(echiquier.indice_courant, 0);
}

TEST_F(BoucleRecherche, OpponentMoveStopsPonderingThenTheEngineAnswers) {
  envoie("hard");
  envoie("time 3000");
  envoie("e2e4");
  ASSERT_FALSE(attend("move ").empty());
  // The engine now ponders; the opponent's move stops it before it is played.
  envoie("print");
  envoie("d2d4");
  const std::string reponse = attend("move ");
  const std::string erreur = tube.reste().find("Illegal") != std::string::npos ? "illegal" : "";
  EXPECT_EQ(erreur, "");
  EXPECT_FALSE(reponse.empty());
  envoie("easy");
  envoie("quit");
}

// The pause after a book move: 300 ms, cut to the move's plan and to a tenth
// of the clock.
TEST(PauseLivre, NeverMoreThanThePlanOrATenthOfTheClock) {
  struct Cas {
    int prevue_ms, horloge_ms, pause;
  };
  const Cas cas[] = {
      {0, 0, 300},        // no plan, no clock: the whole pause
      {200, 0, 200},      // a move planned in milliseconds
      {0, 30, 3},         // "time 3": a tenth of 30 ms
      {0, 10000, 300},    // a tenth of 10 s is more than the pause
      {500, 1000, 100},   // the smaller bound wins
      {1, 600000, 1},
  };
  for (const Cas& c : cas) EXPECT_EQ(duree_pause_livre(c.prevue_ms, c.horloge_ms), c.pause) << c.prevue_ms << " " << c.horloge_ms;
}

// Bare kings, each gone out and back: the engine to move can repeat the
// position, which its search scores exactly as a book move is reported (1).
// On a loaded machine the 1 ms plan may end the search before it scores the
// repetition: the move is taken back and searched again until it does.
TEST_F(BoucleRecherche, ASearchScoringOneIsNotPausedAfter) {
  ASSERT_EQ(echiquier.LitForsythe("8/6K1/8/8/8/8/1k6/8 w - - 0 1"), 0);
  envoie("level 0 0:01 0.01");
  envoie("force");
  for (const char* m : {"g7g8", "b2b1", "g8g7", "b1b2"}) envoie(m);
  bool score_un = false;
  for (int essai = 0; essai < 50 && !score_un; ++essai) {
    if (essai > 0) envoie("undo");
    envoie("time 3");
    envoie("go");
    ASSERT_FALSE(attend("move ").empty());
    arrete_recherche();
    score_un = std::int16_t(coup_recherche >> 16) == 1;
    EXPECT_EQ(recherche_principale().reponse_du_livre.load(), 0);
    EXPECT_EQ(pause_faite_ms.load(), 0);
  }
  EXPECT_TRUE(score_un);
}

class BoucleLivre : public BoucleRecherche {
 protected:
  TempDir dir;
  void SetUp() override {
    BoucleRecherche::SetUp();
    dir.write("lignes.txt", "1: 1. e4{100%}\n");
    ASSERT_EQ(fait_livre(dir.path(), "lignes.txt"), 0);
  }
};

TEST_F(BoucleLivre, ABookMoveOnAShortClockPausesATenthOfIt) {
  InDirectory ici(dir.path());
  envoie("level 0 0:01 0.01");
  envoie("time 3");
  envoie("go");
  EXPECT_EQ(attend("move "), "move e2e4");
  arrete_recherche();
  EXPECT_EQ(recherche_principale().reponse_du_livre.load(), 1);
  // A tenth of the 30 ms clock at most (the 1 ms plan makes it less).
  EXPECT_GT(pause_faite_ms.load(), 0);
  EXPECT_LE(pause_faite_ms.load(), 3);
}

// Without a clock the pause is the whole 300 ms, but "?" ends it: the stop
// returns once the move is said, well before the pause would have ended.
TEST_F(BoucleLivre, QuestionMarkEndsThePause) {
  InDirectory ici(dir.path());
  envoie("go");
  const auto debut = std::chrono::steady_clock::now();
  envoie("?");
  const auto duree = std::chrono::steady_clock::now() - debut;
  EXPECT_EQ(attend("move "), "move e2e4");
  EXPECT_EQ(pause_faite_ms.load(), 300);
  EXPECT_LT(duree, std::chrono::milliseconds(300));
}
