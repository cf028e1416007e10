// The timer given new limits mid-search ("ponderhit"): counted from that
// moment, taken by a start still to come, and never by a later search.
#include <gtest/gtest.h>

#include "search/search_flags.h"
#include "search/timer.h"

namespace {

constexpr int TRENTE_JOURS = 2592000;

LimitesCoup coup(int soft, int hard) {
  LimitesCoup l;
  l.prevu_s = soft;
  l.max_s = hard;
  return l;
}

class ChronoRelance : public ::testing::Test {
 protected:
  void SetUp() override {
    arrete_chrono();
    oublie_relance();
    chrono_manuel(true);
    stop_recherche.store(0);
    alerte_temps.store(0);
  }
  void TearDown() override {
    arrete_chrono();
    chrono_manuel(false);
    oublie_relance();
    stop_recherche.store(0);
    alerte_temps.store(0);
  }
};

}  // namespace

TEST_F(ChronoRelance, NewLimitsCountFromTheRestart) {
  ASSERT_EQ(lance_chrono(coup(TRENTE_JOURS, TRENTE_JOURS)), 0);
  avance_chrono_ms(5500);  // five and a half seconds of pondering
  EXPECT_EQ(secondes_prevues.load(), TRENTE_JOURS - 5);
  relance_chrono(1, 2, 300, 800);
  EXPECT_EQ(secondes_prevues.load(), 1);
  EXPECT_EQ(secondes_max.load(), 2);
  avance_chrono_ms(299);
  EXPECT_EQ(alerte_temps.load(), 0);
  avance_chrono_ms(1);
  EXPECT_EQ(alerte_temps.load(), 1);
  avance_chrono_ms(499);
  EXPECT_EQ(stop_recherche.load(), 0);
  avance_chrono_ms(1);
  EXPECT_EQ(stop_recherche.load(), 1);

  // Whole seconds alone: the ticks start again from the restart.
  arrete_chrono();
  stop_recherche.store(0);
  alerte_temps.store(0);
  ASSERT_EQ(lance_chrono(coup(TRENTE_JOURS, TRENTE_JOURS)), 0);
  avance_chrono_ms(2700);
  relance_chrono(1, 2, 0, 0);
  avance_chrono_ms(999);
  EXPECT_EQ(alerte_temps.load(), 0);
  avance_chrono_ms(1);
  EXPECT_EQ(alerte_temps.load(), 1);
  EXPECT_EQ(stop_recherche.load(), 0);
  avance_chrono_ms(1000);
  EXPECT_EQ(stop_recherche.load(), 1);
}

// A restart that comes before the search has started its timer is taken by
// that start, in place of its own limits.
TEST_F(ChronoRelance, RestartBeforeTheStartIsTakenByIt) {
  relance_chrono(1, 1, 200, 400);
  ASSERT_EQ(lance_chrono(coup(TRENTE_JOURS, TRENTE_JOURS)), 0);
  EXPECT_EQ(secondes_prevues.load(), 1);
  avance_chrono_ms(200);
  EXPECT_EQ(alerte_temps.load(), 1);
  avance_chrono_ms(200);
  EXPECT_EQ(stop_recherche.load(), 1);
  // Taken once: the next start has its own limits.
  arrete_chrono();
  stop_recherche.store(0);
  alerte_temps.store(0);
  ASSERT_EQ(lance_chrono(coup(TRENTE_JOURS, TRENTE_JOURS)), 0);
  avance_chrono_ms(5000);
  EXPECT_EQ(alerte_temps.load(), 0);
  EXPECT_EQ(stop_recherche.load(), 0);
}

// A restart left over from a search that had already ended (a "ponderhit"
// after its last iteration) never reaches the next search's timer: the
// planning of that search's move drops it.
TEST_F(ChronoRelance, LeftOverRestartIsDroppedByTheNextPreparation) {
  ASSERT_EQ(lance_chrono(coup(TRENTE_JOURS, TRENTE_JOURS)), 0);
  arrete_chrono();
  relance_chrono(1, 1, 10, 20);
  oublie_relance();
  ASSERT_EQ(lance_chrono(coup(TRENTE_JOURS, TRENTE_JOURS)), 0);
  avance_chrono_ms(3000);
  EXPECT_EQ(alerte_temps.load(), 0);
  EXPECT_EQ(stop_recherche.load(), 0);
  EXPECT_EQ(secondes_prevues.load(), TRENTE_JOURS - 3);
}
