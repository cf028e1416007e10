// The strong profile's own time: the plan it works out from the clock, the
// increment and the moves to go, stretched or shortened as the search goes,
// and always within what the clock can pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "search/search_profile.h"
#include "search/strong_time.h"
#include "search_support.h"

using namespace test_recherche;

// A share of the clock and most of the increment, a hard limit a few times
// that, never past a share of the clock less the margin; without a clock the
// millisecond limits, then the whole seconds, else none.
TEST(StrongTime, PlanFromTheClock) {
  using forte::planifie;
  LimitesCoup l;
  l.horloge_ms = 60000;
  forte::PlanTemps p = planifie(l);
  EXPECT_EQ(p.prevu_ms, (60000 - forte::MARGE_HORLOGE_MS) / forte::COUPS_ESTIMES);
  EXPECT_EQ(p.max_ms, p.prevu_ms * forte::FACTEUR_MAX);
  l.horloge_ms = 1000;
  l.increment_ms = 100;
  p = planifie(l);
  EXPECT_EQ(p.prevu_ms, (1000 - forte::MARGE_HORLOGE_MS) / forte::COUPS_ESTIMES + 75);
  EXPECT_EQ(p.max_ms, (1000 - forte::MARGE_HORLOGE_MS) * forte::DIXIEMES_HORLOGE_MAX / 10);
  l = LimitesCoup{};
  l.horloge_ms = 20000;
  l.coups_restants = 10;
  EXPECT_EQ(planifie(l).prevu_ms, (20000 - forte::MARGE_HORLOGE_MS) / 10);
  l.coups_restants = 1;
  EXPECT_EQ(planifie(l).max_ms, (20000 - forte::MARGE_HORLOGE_MS) * forte::DIXIEMES_DERNIER_COUP / 10);
  l = LimitesCoup{};
  l.prevu_ms = 300;
  l.max_ms = 500;
  EXPECT_EQ(planifie(l).prevu_ms, 300);
  EXPECT_EQ(planifie(l).max_ms, 500);
  l = LimitesCoup{};
  l.prevu_s = 2;
  l.max_s = 3;
  EXPECT_EQ(planifie(l).prevu_ms, 2000);
  EXPECT_EQ(planifie(l).max_ms, 3000);
  EXPECT_EQ(planifie(LimitesCoup{}).max_ms, 0);
}

TEST(StrongTime, NeverMoreThanTheClockCanPay) {
  for (int horloge : {1, 30, 61, 100, 250, 1000, 5000, 60000, 3600000}) {
    for (int increment : {0, 10, 100, 1000, 10000}) {
      for (int coups : {0, 1, 2, 40}) {
        LimitesCoup l;
        l.horloge_ms = horloge;
        l.increment_ms = increment;
        l.coups_restants = coups;
        const forte::PlanTemps p = forte::planifie(l);
        const long disponible = std::max(1L, long(horloge) - forte::MARGE_HORLOGE_MS);
        EXPECT_GE(p.prevu_ms, 1);
        EXPECT_LE(p.prevu_ms, p.max_ms);
        EXPECT_LE(p.max_ms, std::max(1L, disponible * 7 / 10)) << horloge << " " << increment << " " << coups;
      }
    }
  }
}

// A settled search spends less than planned, a changing or falling one
// more, never past the hard limit.
TEST(StrongTime, StretchedAndShortened) {
  const forte::PlanTemps plan{1000, 2000};
  forte::EtatTemps e;
  EXPECT_EQ(forte::temps_vise(plan, e), 1000);
  e.iterations_stables = 6;
  EXPECT_LT(forte::temps_vise(plan, e), 1000);
  e = forte::EtatTemps{};
  e.changements = 2;
  EXPECT_GT(forte::temps_vise(plan, e), 1000);
  e.chute = 400;
  e.changements = 4;
  EXPECT_EQ(forte::temps_vise(plan, e), 2000);
}

// An iteration under way may stop a fifth past the time aimed at, which a
// change of the best move stretches; without a clock, never.
TEST(StrongTime, IterationStopsPastTheTimeAimedAt) {
  const forte::PlanTemps plan{1000, 5000};
  forte::EtatTemps e;
  EXPECT_FALSE(forte::arret_iteration(plan, e, 1199));
  EXPECT_TRUE(forte::arret_iteration(plan, e, 1200));
  e.changements = 1;  // aimed at 1600 ms
  EXPECT_FALSE(forte::arret_iteration(plan, e, 1900));
  EXPECT_TRUE(forte::arret_iteration(plan, e, 1920));
  EXPECT_FALSE(forte::arret_iteration(forte::PlanTemps{}, forte::EtatTemps{}, 1000000));
}

// On a two-second clock the strong search answers within it, with a legal
// move (its hard limit is well under the clock; the bound is loose for
// loaded machines and sanitizers).
TEST(StrongTime, AnswersWithinTheClock) {
  profil_recherche.store(PROFIL_FORT);
  CEchiquier& b = position("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  essais_livre.store(0);
  LimitesCoup l;
  l.prevu_s = l.max_s = 1;
  l.horloge_ms = 2000;
  prevoit_coup(b, l);
  const auto debut = std::chrono::steady_clock::now();
  const unsigned long r = b.Analyse();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut).count();
  profil_recherche.store(PROFIL_CLASSIQUE);
  EXPECT_LT(ms, 2000);
  bool legal = false;
  for (const Coup* c = b.liste_coups; *c != 0; ++c)
    if (!(*c & COUP_ILLEGAL) && (*c & 0xFFFF) == (r & 0xFFFF)) legal = true;
  EXPECT_TRUE(legal);
}
