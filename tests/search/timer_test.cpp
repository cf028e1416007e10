// The move timer: whole-second countdowns, millisecond limits, the identifier
// of each start, and the driver's stop test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "search/search_flags.h"
#include "search/timer.h"

namespace {

using Horloge = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Polls a flag until it rises or a generous deadline passes; the moment it
// was seen is never earlier than the moment it rose.
bool attend(const std::atomic<int>& drapeau, Horloge::time_point* vu = nullptr) {
  const Horloge::time_point limite = Horloge::now() + std::chrono::seconds(30);
  while (drapeau.load() == 0) {
    if (Horloge::now() > limite) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
  if (vu != nullptr) *vu = Horloge::now();
  return true;
}

long long ms_depuis(Horloge::time_point debut, Horloge::time_point fin) {
  return std::chrono::duration_cast<milliseconds>(fin - debut).count();
}

void remet_drapeaux() {
  stop_recherche.store(0);
  alerte_temps.store(0);
}

// A move's limits: whole seconds, and milliseconds (0 for none).
LimitesCoup coup(int soft, int hard, int soft_ms = 0, int hard_ms = 0) {
  LimitesCoup l;
  l.prevu_s = soft;
  l.max_s = hard;
  l.prevu_ms = soft_ms;
  l.max_ms = hard_ms;
  return l;
}

// The test moves the timer's clock by hand: no waiting.
class ChronoManuel : public ::testing::Test {
 protected:
  void SetUp() override {
    oublie_relance();
    chrono_manuel(true);
    remet_drapeaux();
  }
  void TearDown() override {
    arrete_chrono();
    chrono_manuel(false);
    oublie_relance();
    remet_drapeaux();
  }
};

struct CasCompte {
  const char* what;
  int soft, hard, ms;
  int prevues, max, alerte, stop;
};

TEST_F(ChronoManuel, CountdownsRaiseTheFlagsAtExactlyZero) {
  const CasCompte cas[] = {
      {"soft 0 never alerts", 0, 3, 2000, -2, 1, 0, 0},
      {"soft 0, hard reached", 0, 3, 3000, -3, 0, 0, 1},
      {"hard 0 never stops", 2, 0, 10000, -8, -10, 1, 0},
      {"soft 5 hard 8, just before 5 s", 5, 8, 4999, 1, 4, 0, 0},
      {"soft 5 hard 8 at 5 s", 5, 8, 5000, 0, 3, 1, 0},
      {"soft 5 hard 8 at 8 s", 5, 8, 8000, -3, 0, 1, 1},
      {"long past both, raised once", 5, 8, 60000, -55, -52, 1, 1},
  };
  for (const CasCompte& c : cas) {
    remet_drapeaux();
    ASSERT_EQ(lance_chrono(coup(c.soft, c.hard)), 0);
    EXPECT_NE(id_chrono.load(), 0u);
    avance_chrono_ms(c.ms);  // every second passed is one tick
    EXPECT_EQ(secondes_prevues.load(), c.prevues) << c.what;
    EXPECT_EQ(secondes_max.load(), c.max) << c.what;
    EXPECT_EQ(alerte_temps.load(), c.alerte) << c.what;
    EXPECT_EQ(stop_recherche.load(), c.stop) << c.what;
    arrete_chrono();
  }
}

TEST_F(ChronoManuel, EachStartHasItsOwnIdentifierAndALateTickIsIgnored) {
  ASSERT_EQ(lance_chrono(coup(5, 5)), 0);
  const unsigned ancien = id_chrono.load();
  avance_chrono_ms(5000);
  ASSERT_EQ(alerte_temps.load(), 1);
  arrete_chrono();
  EXPECT_EQ(id_chrono.load(), ancien);  // kept after the stop
  avance_chrono_ms(5000);               // a stopped timer delivers nothing
  EXPECT_EQ(secondes_prevues.load(), 0);

  remet_drapeaux();
  ASSERT_EQ(lance_chrono(coup(5, 5)), 0);
  const unsigned nouveau = id_chrono.load();
  EXPECT_NE(nouveau, ancien);
  EXPECT_NE(nouveau, 0u);
  EXPECT_EQ(alerte_temps.load(), 0);  // a start clears the soft flag
  top_chrono(ancien);
  EXPECT_EQ(secondes_prevues.load(), 5);
  EXPECT_EQ(secondes_max.load(), 5);
  top_chrono(nouveau);
  EXPECT_EQ(secondes_prevues.load(), 4);
  EXPECT_EQ(secondes_max.load(), 4);
}

TEST_F(ChronoManuel, MillisecondLimitsRaiseTheFlagsOnTheirMillisecond) {
  ASSERT_EQ(lance_chrono(coup(1, 1, 300, 800)), 0);
  avance_chrono_ms(299);
  EXPECT_EQ(alerte_temps.load(), 0);
  avance_chrono_ms(1);
  EXPECT_EQ(alerte_temps.load(), 1);
  avance_chrono_ms(499);
  EXPECT_EQ(stop_recherche.load(), 0);
  avance_chrono_ms(1);
  EXPECT_EQ(stop_recherche.load(), 1);
  EXPECT_EQ(secondes_prevues.load(), 1);  // the whole seconds count on
}

TEST_F(ChronoManuel, EachStartTakesOnlyItsOwnMilliseconds) {
  // A start without milliseconds runs on whole seconds, whatever came before.
  ASSERT_EQ(lance_chrono(coup(1, 1, 300, 800)), 0);
  avance_chrono_ms(900);
  EXPECT_EQ(stop_recherche.load(), 1);
  arrete_chrono();
  remet_drapeaux();
  ASSERT_EQ(lance_chrono(coup(1, 1)), 0);
  avance_chrono_ms(900);
  EXPECT_EQ(alerte_temps.load(), 0);
  EXPECT_EQ(stop_recherche.load(), 0);
  arrete_chrono();

  // Shorter whole seconds than the milliseconds: the earlier one decides.
  ASSERT_EQ(lance_chrono(coup(8, 8, 3950, 3950)), 0);
  avance_chrono_ms(3949);
  EXPECT_EQ(stop_recherche.load(), 0);
  avance_chrono_ms(1);
  EXPECT_EQ(alerte_temps.load(), 1);
  EXPECT_EQ(stop_recherche.load(), 1);
}

ETAT_ITERATION etat(int changements, int total, int evident, int premier, int complete) {
  return ETAT_ITERATION{changements, total, evident, premier, complete};
}

struct CasArret {
  const char* what;
  int stop, alerte, prevues;
  int delta, d;
  ETAT_ITERATION e;
  int attendu;
};

TEST_F(ChronoManuel, StopTestFollowsItsFourRules) {
  const CasArret cas[] = {
      {"stop flag", 1, 0, 50, 0, 5, etat(0, 0, 0, 0, 0), 1},
      {"soft time up", 0, 1, 0, 0, 5, etat(2, 2, 0, 0, 0), 1},
      {"soft time up, best changed 3 times", 0, 1, 0, 0, 5, etat(3, 3, 0, 0, 0), 0},
      {"soft time up, score fell 133", 0, 1, 0, -133, 5, etat(0, 0, 0, 0, 1), 0},
      {"soft time up, score fell 132", 0, 1, 0, -132, 5, etat(0, 0, 0, 0, 1), 1},
      {"obvious move at depth 10", 0, 0, 50, 0, 10, etat(0, 0, 1, 0, 1), 1},
      {"obvious move at depth 9", 0, 0, 50, 0, 9, etat(0, 0, 1, 0, 1), 0},
      {"obvious move at depth 11", 0, 0, 50, 0, 11, etat(0, 0, 1, 0, 1), 0},
      {"obvious move that changed", 0, 0, 50, 0, 10, etat(0, 1, 1, 0, 1), 0},
      {"obvious move, iteration cut", 0, 0, 50, 0, 10, etat(0, 0, 1, 0, 0), 0},
      {"first move 7 s, 10 s left", 0, 0, 10, 0, 5, etat(0, 0, 0, 7, 1), 0},
      {"first move 7 s, 9 s left", 0, 0, 9, 0, 5, etat(0, 0, 0, 7, 1), 1},
      {"first move 7 s, 9 s left, falling", 0, 0, 9, -200, 5, etat(0, 0, 0, 7, 1), 0},
      {"first move 7 s, 9 s left, iteration cut", 0, 0, 9, 0, 5, etat(0, 0, 0, 7, 0), 0},
      {"first move 1 s, 1 s left", 0, 0, 1, 0, 5, etat(0, 0, 0, 1, 1), 0},
      {"first move 2 s, 2 s left", 0, 0, 2, 0, 5, etat(0, 0, 0, 2, 1), 1},
  };
  ASSERT_EQ(lance_chrono(coup(100, 100)), 0);
  for (const CasArret& c : cas) {
    stop_recherche.store(c.stop);
    alerte_temps.store(c.alerte);
    secondes_prevues.store(c.prevues);
    EXPECT_EQ(arret_iteration(c.delta, c.d, &c.e), c.attendu) << c.what;
  }
}

TEST_F(ChronoManuel, FallingScoreGoesPastTheSoftLimitUntilTheHardOne) {
  ASSERT_EQ(lance_chrono(coup(5, 8)), 0);
  const ETAT_ITERATION e = etat(0, 0, 0, 0, 0);
  avance_chrono_ms(5000);
  ASSERT_EQ(alerte_temps.load(), 1);
  EXPECT_EQ(arret_iteration(-200, 7, &e), 0);
  EXPECT_EQ(arret_iteration(0, 7, &e), 1);
  avance_chrono_ms(2999);
  EXPECT_EQ(arret_iteration(-200, 7, &e), 0);
  avance_chrono_ms(1);
  EXPECT_EQ(stop_recherche.load(), 1);
  EXPECT_EQ(arret_iteration(-200, 7, &e), 1);
}

TEST_F(ChronoManuel, FirstMoveTimeAgainstTheSecondsLeft) {
  // 11 soft seconds: one tick leaves 10, the next 9.
  ASSERT_EQ(lance_chrono(coup(11, 30)), 0);
  const ETAT_ITERATION e = etat(0, 0, 0, 7, 1);
  note_premier_coup_ms(7500);  // not read on whole seconds
  avance_chrono_ms(1000);
  EXPECT_EQ(arret_iteration(0, 6, &e), 0);
  avance_chrono_ms(1000);
  EXPECT_EQ(arret_iteration(0, 6, &e), 1);
}

TEST_F(ChronoManuel, FirstMoveTimeAgainstTheMillisecondsLeft) {
  ASSERT_EQ(lance_chrono(coup(1, 2, 1000, 2000)), 0);
  const ETAT_ITERATION e = etat(0, 0, 0, 0, 1);  // under a second: 0 whole seconds
  EXPECT_EQ(arret_iteration(0, 6, &e), 0);       // nothing reported yet
  note_premier_coup_ms(400);                     // needs 600 ms
  avance_chrono_ms(399);
  EXPECT_EQ(arret_iteration(0, 6, &e), 0);  // 601 left
  avance_chrono_ms(1);
  EXPECT_EQ(arret_iteration(0, 6, &e), 0);  // 600 left
  avance_chrono_ms(1);
  EXPECT_EQ(arret_iteration(0, 6, &e), 1);    // 599 left
  EXPECT_EQ(arret_iteration(-133, 6, &e), 0);  // falling: go on
  const ETAT_ITERATION coupee = etat(0, 0, 0, 0, 0);
  EXPECT_EQ(arret_iteration(0, 6, &coupee), 0);
}

// The real thread, against the steady clock.
class ChronoReel : public ::testing::Test {
 protected:
  void SetUp() override {
    oublie_relance();
    remet_drapeaux();
  }
  void TearDown() override {
    arrete_chrono();
    oublie_relance();
    remet_drapeaux();
  }
};

TEST_F(ChronoReel, MillisecondLimitsComeNeverEarlyAndSoon) {
  const Horloge::time_point debut = Horloge::now();
  ASSERT_EQ(lance_chrono(coup(1, 1, 60, 180)), 0);
  Horloge::time_point alerte{}, stop{};
  ASSERT_TRUE(attend(alerte_temps, &alerte));
  ASSERT_TRUE(attend(stop_recherche, &stop));
  EXPECT_GE(ms_depuis(debut, alerte), 60);
  EXPECT_GE(ms_depuis(debut, stop), 180);
  // Far below the whole-second tick even on a loaded machine.
  EXPECT_LT(ms_depuis(debut, stop), 900);
}

TEST_F(ChronoReel, WholeSecondTickStopsTheSearch) {
  const Horloge::time_point debut = Horloge::now();
  ASSERT_EQ(lance_chrono(coup(1, 1)), 0);
  Horloge::time_point stop{};
  ASSERT_TRUE(attend(stop_recherche, &stop));
  EXPECT_GE(ms_depuis(debut, stop), 1000);
  EXPECT_EQ(alerte_temps.load(), 1);
  EXPECT_LE(secondes_max.load(), 0);
}

// Many short searches one after the other, as a game at a fast control
// plays them. Run under the thread sanitizer this checks the hand-over
// between the search thread and the timer's.
TEST_F(ChronoReel, ManyShortStartsAndStops) {
  for (int i = 0; i < 100; ++i) {
    remet_drapeaux();
    ASSERT_EQ(lance_chrono(coup(1, 1, 1, 2)), 0);
    ASSERT_TRUE(attend(stop_recherche));
    EXPECT_EQ(alerte_temps.load(), 1);
    arrete_chrono();
    remet_drapeaux();
    ASSERT_EQ(lance_chrono(coup(100, 100)), 0);
    arrete_chrono();
  }
}

}  // namespace
