// The console program playing: "go", "?", pondering, resignation, the
// command-line analyses, a fast game against the clock and self-play. Every
// move it announces is replayed on a board of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "notation/move_text.h"
#include "support/engine_process.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;

namespace {

// The test's own copy of the game: each announced move must be legal here.
class Arbitre {
 public:
  Arbitre() {
    board_.Raz();
    board_.Coup1();
    board_.Langage();
  }
  // Joue's code for the move text; -1 or -2 when it is no legal move.
  int joue(const std::string& texte) {
    char t[64];
    std::strncpy(t, texte.c_str(), sizeof t - 1);
    t[sizeof t - 1] = '\0';
    const Coup m = lit_coup(t, board_.trait);
    if (m == 0) return -1;
    return board_.Joue(m);
  }
  // A legal move of the side to move, chosen by index, in coordinates.
  std::string un_coup(unsigned graine) const {
    std::vector<Coup> legaux;
    for (const Coup* p = board_.liste_coups; *p != 0; ++p)
      if (!(*p & COUP_ILLEGAL)) legaux.push_back(*p);
    if (legaux.empty()) return "";
    char t[8];
    coup_ascii(legaux[graine % legaux.size()], t);
    return t;
  }
  bool finie() const { return board_.partie_finie != 0; }
  int trait() const { return board_.trait; }

 private:
  CEchiquier board_;
};

bool est_reflexion(const std::string& l) {
  // depth, score, centiseconds, nodes, then the variation
  int d, s;
  unsigned t, n;
  return std::sscanf(l.c_str(), "%d %d %u %u", &d, &s, &t, &n) == 4;
}

// The second move of a thinking line's variation: the reply it predicts.
std::string reponse_predite(const std::string& l) {
  std::vector<std::string> mots;
  std::size_t i = 0;
  while (i < l.size()) {
    while (i < l.size() && l[i] == ' ') ++i;
    std::size_t j = i;
    while (j < l.size() && l[j] != ' ') ++j;
    if (j > i) mots.push_back(l.substr(i, j - i));
    i = j;
  }
  return mots.size() >= 6 ? mots[5] : "";
}

}  // namespace

TEST(EnginePlay, GoAnswersOneLegalMoveWithinTheControl) {
  TempDir dir;
  Moteur m(dir.path());
  ASSERT_TRUE(m.demarre());
  m.envoie("level 40 5 0");  // 40 moves in 5 minutes
  m.envoie("time 30000");    // 300 s left: 7 s planned, 10 s at most
  const auto debut = Moteur::Horloge::now();
  m.envoie("go");
  std::string coup;
  ASSERT_TRUE(m.coup(&coup, 60s));
  const auto duree = Moteur::Horloge::now() - debut;
  EXPECT_LT(duree, 20s);
  Arbitre a;
  EXPECT_EQ(a.joue(coup), 0) << coup;
  // Everything up to the board print has been said: one move only.
  m.envoie("print");
  std::string l;
  int rangees = 0, coups = 0;
  while (rangees < 8 && m.ligne(&l, 20s)) {
    if (l.rfind("move ", 0) == 0) ++coups;
    if (l.size() == 8 && l.find(' ') == std::string::npos) ++rangees;
  }
  EXPECT_EQ(rangees, 8);
  EXPECT_EQ(coups, 0);
  m.envoie("quit");
  int code = -1;
  EXPECT_TRUE(m.attend_fin(20s, &code));
  EXPECT_EQ(code, 0);
}

TEST(EnginePlay, QuestionMarkAnswersAtOnce) {
  TempDir dir;
  Moteur m(dir.path());
  m.envoie("level 40 40 0");
  m.envoie("time 240000");  // a minute for this move
  m.envoie("e2e4");
  const auto debut = Moteur::Horloge::now();
  m.envoie("?");
  std::string coup;
  ASSERT_TRUE(m.coup(&coup, 30s));
  EXPECT_LT(Moteur::Horloge::now() - debut, 25s);
  Arbitre a;
  ASSERT_EQ(a.joue("e2e4"), 0);
  EXPECT_EQ(a.joue(coup), 0) << coup;
}

// With pondering on, the engine thinks after its move (thinking lines while
// the opponent's clock runs) and answers the predicted reply.
TEST(EnginePlay, PonderingThenThePredictedReply) {
  TempDir dir;
  Moteur m(dir.path());
  m.envoie("hard");
  m.envoie("post");
  m.envoie("level 40 5 0");
  m.envoie("time 30000");
  m.envoie("go");
  std::string l, derniere;
  std::string coup;
  while (m.ligne(&l, 60s)) {
    if (l.rfind("move ", 0) == 0) {
      coup = l.substr(5);
      break;
    }
    if (est_reflexion(l)) derniere = l;
  }
  ASSERT_FALSE(coup.empty());
  Arbitre a;
  ASSERT_EQ(a.joue(coup), 0) << coup;
  // Pondering shows its own thinking lines, when the search left a line to
  // ponder on (a search stopped during a re-search may leave its move alone).
  std::string reponse = reponse_predite(derniere);
  if (!reponse.empty()) {
    EXPECT_TRUE(m.attend(est_reflexion, 60s)) << "no thinking line while pondering";
  }
  if (reponse.empty() || a.joue(reponse) != 0) {
    reponse = a.un_coup(0);
    ASSERT_EQ(a.joue(reponse), 0);
  }
  m.envoie("time 29000");
  m.envoie(reponse);
  std::string second;
  ASSERT_TRUE(m.coup(&second, 60s));
  EXPECT_EQ(a.joue(second), 0) << second;
  m.envoie("quit");
}

// Three engine moves in a row with hopeless scores: two moves, then the
// resignation in place of the third. White's king walks on, so no position
// repeats (a repetition would score as a draw).
TEST(EnginePlay, ThreeHopelessSearchesResign) {
  TempDir dir;
  Moteur m(dir.path());
  for (const char* l : {"force", "e2e4", "edit", "#", "Kh1", "Qa1", "Qa2", "Ra3", "c", "Kd6", "."}) m.envoie(l);
  m.envoie("go");
  std::string coup;
  ASSERT_TRUE(m.coup(&coup, 60s));
  m.envoie("h1g1");
  ASSERT_TRUE(m.coup(&coup, 60s));
  m.envoie("g1f1");
  std::string l;
  EXPECT_TRUE(m.attend([](const std::string& s) { return s == "resign" || s.rfind("move ", 0) == 0; }, 60s, &l));
  EXPECT_EQ(l, "resign");
  m.envoie("quit");
}

// "-p" and "-f" analyse once with thinking lines and exit with 0.
TEST(EnginePlay, CommandLineAnalysesPrintThinkingLinesAndExit) {
  TempDir dir;
  dir.write("kq.pos", "blancs\nre1\ndd1\nnoirs\nre8\n");
  {
    CEchiquier b;
    b.Coup1();
    ASSERT_EQ(b.Joue(fait_coup(12, 28)), 0);  // e2e4
    ASSERT_EQ(b.Joue(fait_coup(52, 36)), 0);  // e7e5
    ASSERT_GE(b.Save(dir.file("partie.gam").c_str()), 0);
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-t2", "-pkq.pos"},
                                               std::vector<std::string>{"-t2", "-fpartie.gam"}}) {
    Moteur m(dir.path(), args);
    m.ferme_entree();
    int code = -1;
    ASSERT_TRUE(m.attend_fin(60s, &code)) << args[1];
    EXPECT_EQ(code, 0) << args[1];
    int reflexions = 0;
    for (const std::string& l : m.lues()) {
      if (est_reflexion(l)) ++reflexions;
      EXPECT_EQ(l.rfind("move ", 0), std::string::npos) << l;
    }
    EXPECT_GT(reflexions, 0) << args[1];
  }
}

// A fast game with the test keeping the engine's clock: 10 s and 0.1 s a
// move, the thinking time taken off and the increment added. The clock must
// never run out in 60 moves.
TEST(EnginePlay, FastControlNeverLosesOnTime) {
  TempDir dir;
  Moteur m(dir.path());
  m.envoie("level 0 0:10 0.1");
  Arbitre a;
  double horloge_ms = 10000, adverse_ms = 10000;
  int joues = 0;
  unsigned graine = 7;
  while (joues < 60) {
    if (a.finie()) {
      m.envoie("new");
      a = Arbitre();
    }
    const std::string notre = a.un_coup(graine = graine * 1103515245u + 12345u);
    ASSERT_FALSE(notre.empty());
    const int code = a.joue(notre);
    ASSERT_GE(code, 0);
    m.envoie("time " + std::to_string(long(horloge_ms / 10)));
    m.envoie("otim " + std::to_string(long(adverse_ms / 10)));
    const auto debut = Moteur::Horloge::now();
    m.envoie(notre);
    if (code == 2 || code == 3) continue;  // we ended the game: no answer
    std::string coup;
    ASSERT_TRUE(m.coup(&coup, 30s)) << "move " << joues;
    const double pris = std::chrono::duration<double, std::milli>(Moteur::Horloge::now() - debut).count();
    horloge_ms -= pris;
    ASSERT_GT(horloge_ms, 0) << "out of time at move " << joues << " after " << pris << " ms";
    horloge_ms += 100;
    const int c = a.joue(coup);
    ASSERT_TRUE(c == 0 || c == 2 || c == 3 || c == 4) << coup << " " << c;
    ++joues;
  }
  EXPECT_GT(horloge_ms, 0);
  m.envoie("quit");
}

// The engine plays both sides ("go" after each of its moves) at a fast
// level: every move legal, and the game-end line where the board says so.
TEST(EnginePlay, SelfPlayGamesAreLegalWithTheirEndLines) {
  TempDir dir;
  Moteur m(dir.path());
  m.envoie("level 0 0:10 0.1");
  for (int partie = 0; partie < 2; ++partie) {
    m.envoie("new");
    Arbitre a;
    for (int demi = 0; demi < 80 && !a.finie(); ++demi) {
      m.envoie("time 1000");
      m.envoie("go");
      std::string coup;
      ASSERT_TRUE(m.coup(&coup, 30s)) << "game " << partie << " ply " << demi;
      const int c = a.joue(coup);
      ASSERT_TRUE(c == 0 || c == 2 || c == 3 || c == 4) << coup << " " << c;
      if (c == 0) continue;
      std::string fin;
      ASSERT_TRUE(m.ligne(&fin, 20s));
      const char* attendu = c == 3   ? "1/2-1/2 {Stalemate}"
                            : c == 4 ? "1/2-1/2 {Draw by repetition}"
                            : a.trait() == NOIR ? "1-0 {White mates}"
                                                : "0-1 {Black mates}";
      EXPECT_EQ(fin, attendu);
    }
  }
  m.envoie("quit");
}

// Self-play at 5 s + 0.05 s for each search profile (the strong one also on
// four threads), the test keeping both sides' clocks ("time" and "otim"
// before each "go"): every move legal and no clock below zero.
struct JeuRapide {
  const char* nom;
  const char* profil;  // the program's switch
  int coeurs;
};
class SelfPlayClock : public ::testing::TestWithParam<JeuRapide> {};

TEST_P(SelfPlayClock, FastSelfPlayKeepsBothClocks) {
  TempDir dir;
  const char* const profil = GetParam().profil;
  Moteur m(dir.path(), {profil});
  if (GetParam().coeurs > 1) {
    m.envoie("protover 2");
    m.envoie("cores " + std::to_string(GetParam().coeurs));
  }
  m.envoie("level 0 0:05 0.05");
  m.envoie("new");
  Arbitre a;
  double horloges_ms[2] = {5000, 5000};
  for (int demi = 0; demi < 120 && !a.finie(); ++demi) {
    const int cote = a.trait();
    m.envoie("time " + std::to_string(long(horloges_ms[cote] / 10)));
    m.envoie("otim " + std::to_string(long(horloges_ms[cote ^ 1] / 10)));
    const auto debut = Moteur::Horloge::now();
    m.envoie("go");
    std::string coup;
    ASSERT_TRUE(m.coup(&coup, 30s)) << profil << " ply " << demi;
    horloges_ms[cote] -= std::chrono::duration<double, std::milli>(Moteur::Horloge::now() - debut).count();
    ASSERT_GT(horloges_ms[cote], 0) << profil << " out of time at ply " << demi;
    horloges_ms[cote] += 50;
    const int c = a.joue(coup);
    ASSERT_TRUE(c == 0 || c == 2 || c == 3 || c == 4) << profil << " " << coup << " " << c;
    m.envoie("force");
  }
  m.envoie("quit");
}

INSTANTIATE_TEST_SUITE_P(BothProfiles, SelfPlayClock,
                         ::testing::Values(JeuRapide{"classic", "-sclassic", 1}, JeuRapide{"strong", "-sstrong", 1},
                                           JeuRapide{"strong_4_threads", "-sstrong", 4}),
                         [](const ::testing::TestParamInfo<JeuRapide>& i) { return std::string(i.param.nom); });
