// Time for a move from the time control and the clock.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "search/search_flags.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/time_control.h"
#include "notation/move_text.h"

namespace {

// One call and its two expected limits, all times in whole seconds. The index is that of the last
// half-move played, counted from 0, and -1 stands for none.
struct CasTemps {
  const char* what;
  int coups, base, increment, restant, indice;
  int prevu, max;
};

void PrintTo(const CasTemps& c, std::ostream* os) { *os << c.what; }

class CalculeLimites : public ::testing::TestWithParam<CasTemps> {};

TEST_P(CalculeLimites, GivesBothLimits) {
  const CasTemps& c = GetParam();
  const LimitesTemps l = calcule_limites(c.coups, c.base, c.increment, c.restant, c.indice);
  EXPECT_EQ(l.prevu, c.prevu) << c.what;
  EXPECT_EQ(l.max, c.max) << c.what;
}

// With 40 moves to play in 300 s, (300 - 1) / 40 = 7. For a whole game of 300 s, 300 / 50 = 6. At
// 600 s a reserve of 120 comes off first: (600 - 120) / 40 = 12.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CalculeLimites,
    ::testing::Values(
        CasTemps{"no LEVEL and no TIME", 6, 60, 0, 0, -1, 1, 1},
        CasTemps{"40 moves in 300 s", 40, 300, 0, 300, -1, 7, 10},
        CasTemps{"40 in 300 s, last move of the period", 40, 300, 0, 300, 78, 14, 14},
        CasTemps{"game in 300 s", 0, 300, 0, 300, -1, 6, 10},
        CasTemps{"game in 600 s", 0, 600, 0, 600, -1, 12, 19},
        CasTemps{"game in 900 s, move 20", 0, 900, 0, 400, 40, 15, 23},
        CasTemps{"game in 900 s, move 60", 0, 900, 0, 400, 120, 8, 13},
        CasTemps{"game in 120 s + 12", 0, 120, 12, 120, -1, 12, 19},
        CasTemps{"game in 120 s + 12, move 5, 25 s left", 0, 120, 12, 25, 10, 15, 15},
        CasTemps{"game in 120 s + 12, move 5, 8 s left", 0, 120, 12, 8, 10, 12, 12}));

// Many cases sit on a border of the rule. At 420 s the share is a fiftieth of the clock, 1000 / 50
// = 20; at 421 s it is (421 - 60) / 40 = 9. The clock beyond the reserve bounds both limits: 130 -
// 120 = 10. From move 89 to move 99 the divisor grows: 1380 / 120 = 11, then 1380 / 140 = 9.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CalculeLimites,
    ::testing::Values(
        CasTemps{"clock below the moves left", 40, 300, 0, 5, -1, 1, 1},
        CasTemps{"clock negative", 40, 300, 0, -500, -1, 1, 1},
        CasTemps{"cap of 0 (40 moves in 30 s)", 40, 30, 0, 300, -1, 1, 1},
        CasTemps{"mid-period, index odd", 40, 300, 0, 100, 3, 2, 3},
        CasTemps{"second period restarts", 40, 300, 0, 300, 80, 7, 10},
        CasTemps{"7 minutes is a short game", 0, 420, 0, 1000, -1, 20, 31},
        CasTemps{"7 minutes 1 second is not", 0, 421, 0, 1000, -1, 9, 14},
        CasTemps{"short game, clock under 100 s", 0, 300, 0, 99, -1, 1, 1},
        CasTemps{"negative control count is the whole game", -3, 300, 0, 300, -1, 6, 10},
        CasTemps{"negative increment: reserve 60", 0, 300, -5, 1000, -1, 6, 10},
        CasTemps{"negative increment, clock inside reserve", 0, 300, -5, 50, -1, 1, 1},
        CasTemps{"negative increment, clock bounds", 0, 300, -5, 65, -1, 5, 5},
        CasTemps{"base 600 takes reserve 120", 0, 600, 0, 130, -1, 10, 10},
        CasTemps{"increment above the share", 0, 1000, 30, 5000, -1, 30, 46},
        CasTemps{"move 89 divides by 120", 0, 1500, 0, 10000, 178, 11, 17},
        CasTemps{"move 99 divides by 140", 0, 1500, 0, 10000, 198, 9, 14},
        CasTemps{"move 100 divides by 140", 0, 1500, 0, 10000, 200, 9, 14},
        CasTemps{"move 150 divides by 140", 0, 1500, 0, 10000, 300, 9, 14},
        CasTemps{"huge increment saturates", 0, 1000, INT_MAX, INT_MAX, -1, INT_MAX, INT_MAX},
        CasTemps{"one move left, whole clock", 1, INT_MAX, 0, INT_MAX, -1, INT_MAX - 1,
                 INT_MAX - 1}));

// Whatever the interface sends, a move gets at least a second and the hard
// limit is never below the soft one.
TEST(CalculeLimitesAnyInput, LimitsStayOrdered) {
  // Neighbours of 60, 120, 420 and 600 are tried, where the reserve or the kind of game changes.
  // The extremes of int would expose an overflow in the sums.
  const int valeurs[] = {INT_MIN, -100000, -61, -1, 0, 1, 2, 9, 10, 11, 39, 40, 41,
                         59, 60, 61, 119, 120, 121, 419, 420, 421, 599, 600, 601,
                         100000, INT_MAX - 1, INT_MAX};
  // The indices 78 and 79 surround the end of a 40-move period, and 199 and 200 the hundredth
  // move.
  const int indices[] = {-1, 0, 1, 78, 79, 199, 200, 100000};
  for (int n : {INT_MIN, -1, 0, 1, 2, 40, INT_MAX}) {
    for (int b : valeurs) {
      for (int i : {INT_MIN, -5, 0, 1, 12, INT_MAX}) {
        for (int t : valeurs) {
          for (int k : indices) {
            const LimitesTemps l = calcule_limites(n, b, i, t, k);
            ASSERT_GE(l.prevu, 1) << n << ' ' << b << ' ' << i << ' ' << t << ' ' << k;
            ASSERT_GE(l.max, l.prevu) << n << ' ' << b << ' ' << i << ' ' << t << ' ' << k;
          }
        }
      }
    }
  }
}

class CalculeTemps : public ::testing::Test {
 protected:
  void SetUp() override {
    // The board is a global shared with other tests, so each test sets it up again before playing.
    ASSERT_GE(echiquier.AlloueHashTable(13), 0);
    echiquier.Raz();
    echiquier.Coup1();
  }
  void TearDown() override {
    // The test writes the control's globals directly. Left in place, they would set the limits of
    // later tests.
    remet_controle_temps();
  }
};

TEST_F(CalculeTemps, SetsTheBoardsLimitsAndDepth) {
  // Game in 120 s + 12 at move 5 with 25 s left: the clock bounds the move.
  coups_controle = 0;
  temps_controle = 120;
  increment_temps = 12;
  temps_restant = 25;
  // Eleven half-moves, six by White and five by Black. Each text is read for the side to move,
  // which changes with every move played.
  for (const char* text : {"g1f3", "g8f6", "b1c3", "b8c6", "e2e4", "e7e5", "d2d4", "d7d5",
                           "c1e3", "c8e6", "f1d3"}) {
    // The literal is copied because the reader is given a writable buffer; four characters and the
    // terminator fit in 8.
    char buffer[8];
    std::strcpy(buffer, text);
    // A move refused here would make the following ones meaningless, so the test stops.
    ASSERT_EQ(echiquier.Joue(lit_coup(buffer, echiquier.trait)), 0) << text;
  }
  ASSERT_EQ(echiquier.LitIndexCourant(), 10);  // five moves played
  // A depth other than 999 is set first, so the check below proves that calcule_temps replaced it.
  echiquier.SetProfondeur(5);
  calcule_temps();
  EXPECT_EQ(echiquier.profondeur_limite, 999);
  // The same inputs as the worked example with 25 s left, so the same 15 and 15.
  EXPECT_EQ(echiquier.temps_limite[0], 15);
  EXPECT_EQ(echiquier.temps_limite[1], 15);
}

TEST(SetNulle, PawnsToScoreUnitsTruncated) {
  CEchiquier& b = echiquier;
  // A pawn is worth 400 units, so -0.1 gives -40.
  b.SetNulle(-0.1);
  EXPECT_EQ(score_nulle, -40);
  b.SetNulle(0.5);
  EXPECT_EQ(score_nulle, 200);
  b.SetNulle(0.0012);  // 0.48 units
  EXPECT_EQ(score_nulle, 0);
  // Truncation goes towards zero on both sides: -0.48 gives 0, where rounding down would give -1.
  b.SetNulle(-0.0012);
  EXPECT_EQ(score_nulle, 0);
  // Out of range stays below the mate scores.
  b.SetNulle(1e12);
  // 1e12 pawns do not fit an int, so the bound has to apply before the conversion.
  EXPECT_EQ(score_nulle, 32000);
  b.SetNulle(-1e12);
  EXPECT_EQ(score_nulle, -32000);
  // A NaN compares false with any bound, so limiting the range is not enough to catch it. It must
  // give 0.
  b.SetNulle(std::nan(""));
  EXPECT_EQ(score_nulle, 0);
  // The draw score is a global, so it is put back to 0 for the tests that follow.
  b.SetNulle(0.0);
}

}  // namespace
