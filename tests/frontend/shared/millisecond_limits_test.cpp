// Millisecond limits for short clocks: the rule in milliseconds where the
// whole seconds give their floor, the half-clock cap, the fractional
// increment of "LEVEL", and a game's clock that never runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "frontend/xboard/command_loop.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/time_control.h"
#include "search/search.h"
#include "search/timer.h"

namespace {

// One call and its two expected limits in milliseconds. The base and the increment are in seconds,
// inc_ms repeats the increment with its fraction, and the clock is in hundredths: 9000 is 90 s.
struct CasMs {
  const char* what;
  int coups, base, increment, inc_ms, centiemes, indice;
  int prevue, max;
};

// GoogleTest finds this by its name and prints the case's label in place of its raw bytes.
void PrintTo(const CasMs& c, std::ostream* os) { *os << c.what; }

class LimitesMillisecondes : public ::testing::TestWithParam<CasMs> {};

TEST_P(LimitesMillisecondes, GivesBothLimits) {
  const CasMs& c = GetParam();
  // The whole-second limits come first because the millisecond rule takes them as input. The
  // division drops the fraction: a clock of 90 hundredths counts as 0 s here.
  const LimitesTemps s = calcule_limites(c.coups, c.base, c.increment, c.centiemes / 100, c.indice);
  const LimitesMs l = calcule_limites_ms(c.coups, c.base, c.increment, c.inc_ms, c.centiemes, c.indice, s);
  EXPECT_EQ(l.prevue, c.prevue) << c.what;
  EXPECT_EQ(l.max, c.max) << c.what;
}

// In these cases half the clock is far above the limits, so the seconds are only multiplied by
// 1000: 7 and 10 s become 7000 and 10000 ms.
INSTANTIATE_TEST_SUITE_P(
    WholeSecondsKept, LimitesMillisecondes,
    ::testing::Values(
        // The worked examples with their clock: the same limits, in milliseconds.
        CasMs{"40 moves in 300 s", 40, 300, 0, 0, 30000, -1, 7000, 10000},
        CasMs{"40 in 300 s, last move of the period", 40, 300, 0, 0, 30000, 78, 14000, 14000},
        CasMs{"game in 600 s", 0, 600, 0, 0, 60000, -1, 12000, 19000},
        CasMs{"game in 900 s, move 60", 0, 900, 0, 0, 40000, 120, 8000, 13000},
        CasMs{"game in 120 s + 12", 0, 120, 12, 12000, 12000, -1, 12000, 19000},
        CasMs{"short game, 1 s from the clock's fiftieth", 0, 300, 0, 0, 6000, -1, 1000, 1000}));

// No limit may pass half the clock less 50 ms. With 25 s left the seconds give 15, but 25000 / 2 -
// 50 = 12450 is lower and replaces both limits. A clock of 100 ms gives 0, which is raised to 1.
INSTANTIATE_TEST_SUITE_P(
    HalfTheClockLess50, LimitesMillisecondes,
    ::testing::Values(
        CasMs{"game in 120 s + 12, move 5, 25 s left", 0, 120, 12, 12000, 2500, 10, 12450, 12450},
        CasMs{"game in 120 s + 12, move 5, 8 s left", 0, 120, 12, 12000, 800, 10, 3950, 3950},
        CasMs{"last move before the control, 9 s left", 1, 300, 0, 0, 900, -1, 4450, 4450},
        CasMs{"40 moves, clock inside the rule's second", 40, 300, 0, 0, 90, -1, 400, 400},
        CasMs{"clock of 100 ms", 0, 10, 0, 100, 10, -1, 1, 1},
        CasMs{"clock negative", 0, 10, 0, 100, -500, -1, 1, 1}));

// Where the seconds fall to their floor of 1, the division is done again in milliseconds: 10000 /
// 50 = 200, and half as much again is 300. For 40 moves in 20 s, (20000 - 1000) / 40 = 475. In 30
// s the hard limit would be 1087, but the seconds hold it to 1000.
INSTANTIATE_TEST_SUITE_P(
    RuleInMilliseconds, LimitesMillisecondes,
    ::testing::Values(
        CasMs{"level 0 0:10 0.1, time 1000", 0, 10, 0, 100, 1000, -1, 200, 300},
        CasMs{"level 0 0:10 0.1, time 900", 0, 10, 0, 100, 900, 20, 180, 270},
        CasMs{"level 0 0:10 0.1, time 300", 0, 10, 0, 100, 300, 60, 60, 90},
        CasMs{"level 0 0:10 0.1, time 50", 0, 10, 0, 100, 50, 100, 10, 15},
        CasMs{"40 moves in 20 s", 40, 20, 0, 0, 2000, -1, 475, 712},
        CasMs{"40 moves in 30 s: no 0 cap in milliseconds", 40, 30, 0, 0, 3000, -1, 725, 1000},
        CasMs{"8 min + 0.5, inside the reserve: the fraction", 0, 480, 0, 500, 3000, 80, 500, 500},
        CasMs{"8 min, inside the reserve: the floor", 0, 480, 0, 0, 3000, 80, 1000, 1000},
        CasMs{"8 min + 0.5, 0.8 s left: the cap", 0, 480, 0, 500, 80, 80, 350, 350},
        CasMs{"10 min + 0.25, reserve 120 s", 0, 600, 0, 250, 9000, 80, 250, 250}));

// Whatever the interface sends, the limits are ordered, fit the clock and
// never exceed the whole seconds.
TEST(LimitesMillisecondesToutesEntrees, FitTheClockAndTheSeconds) {
  // The values 420 and 421 stand on either side of the border between a short game and a longer
  // one.
  const int bases[] = {INT_MIN, -60, 0, 1, 10, 30, 60, 120, 300, 420, 421, 480, 600, 5400, INT_MAX};
  const int horloges[] = {INT_MIN, -500, 1, 9, 10, 99, 100, 101, 199, 250, 500, 999, 1000, 3000,
                          6000, 9999, 12000, 100000, INT_MAX};
  for (int n : {INT_MIN, -1, 0, 1, 2, 40, INT_MAX}) {
    for (int b : bases) {
      for (int inc_ms : {INT_MIN, -500, 0, 100, 999, 1000, 1500, 12000, INT_MAX}) {
        // Division truncates towards zero, so -500 and 999 both give an increment of 0 s, and 1500
        // gives 1.
        const int i = inc_ms / 1000;
        for (int cs : horloges) {
          for (int k : {-1, 0, 1, 78, 79, 200, 100000}) {
            const LimitesTemps s = calcule_limites(n, b, i, cs / 100, k);
            const LimitesMs l = calcule_limites_ms(n, b, i, inc_ms, cs, k, s);
            // Computed in long long because ten times INT_MAX does not fit an int. A clock of 99
            // gives 990 / 2 - 50 = 445, while 9 or a negative one gives the minimum of 1.
            const long long plafond = std::max(10LL * cs / 2 - 50, 1LL);
            // ASSERT stops at the first bad combination. With over a hundred thousand of them,
            // EXPECT could flood the output.
            ASSERT_GE(l.prevue, 1) << n << ' ' << b << ' ' << inc_ms << ' ' << cs << ' ' << k;
            ASSERT_LE(l.prevue, l.max) << n << ' ' << b << ' ' << inc_ms << ' ' << cs << ' ' << k;
            ASSERT_LE(l.max, plafond) << n << ' ' << b << ' ' << inc_ms << ' ' << cs << ' ' << k;
            // The millisecond limit may tighten the whole seconds but not loosen them. The product
            // is long long because s.max can reach INT_MAX.
            ASSERT_LE(l.max, 1000LL * s.max) << n << ' ' << b << ' ' << inc_ms << ' ' << cs << ' ' << k;
          }
        }
      }
    }
  }
}

TEST(IncrementLevel, ReadsTheFraction) {
  // Only the third field counts. Digits past the thousandth are dropped (1.2345 gives 1234), a
  // missing field or a malformed one before it gives 0, and a value too large stops at INT_MAX.
  const std::pair<const char*, int> cas[] = {
      {" 0 0:10 0.1", 100},  {" 0 2:30 5", 5000},     {" 40 5 0", 0},
      {" 0 1 0.25", 250},    {" 0 1 1.2345", 1234},   {" 0 1 -0.5", -500},
      {" 0 0:10 +0.1", 100}, {" 0 1 2.", 2000},       {" 40 0:30", 0},
      {" 40 5:", 0},         {" 40 5 :30 1", 0},      {" 0 1 .5", 0},
      {"", 0},               {" 0 1 99999999999.5", INT_MAX},
  };
  for (auto [texte, attendu] : cas) EXPECT_EQ(increment_level_ms(texte), attendu) << texte;
}

// Through the command loop, as an interface sends the control and the clock.
class LimitesDuCoup : public ::testing::Test {
 protected:
  // Runs once for the suite; the table then serves each of its tests.
  static void SetUpTestSuite() { ASSERT_GE(echiquier.AlloueHashTable(13), 0); }
  void SetUp() override {
    echiquier.Raz();
    echiquier.Coup1();
    remet();
  }
  void TearDown() override { remet(); }
  // Two stores outlive a test: the time control's globals and the limits held by the main search.
  // Both are cleared before and after, so that no clock leaks from one test to another.
  static void remet() {
    remet_controle_temps();
    recherche_principale().prevoit(LimitesCoup{});
  }
  // The line is handed over in a writable buffer of the loop's own size. strncpy writes no
  // terminator when the text fills the space, so the last byte is set by hand.
  static void envoie(const std::string& text) {
    char line[TAILLE_LIGNE];
    std::strncpy(line, text.c_str(), TAILLE_LIGNE - 1);
    line[TAILLE_LIGNE - 1] = '\0';
    traite_ligne(line);
  }
};

TEST_F(LimitesDuCoup, FastControlOfTheTestersFitsTheClock) {
  envoie("level 0 0:10 0.1");
  EXPECT_EQ(coups_controle, 0);
  EXPECT_EQ(temps_controle, 10);
  EXPECT_EQ(increment_temps, 0);  // the rules keep whole numbers
  EXPECT_EQ(increment_ms, 100);
  struct {
    const char* time;
    int prevue, max;
  } cas[] = {{"time 1000", 200, 300}, {"time 900", 180, 270}, {"time 300", 60, 90}, {"time 50", 10, 15}};
  for (const auto& c : cas) {
    envoie(c.time);
    // The "time" line only stores the clock. The limits read below change when this call works
    // them out again.
    calcule_temps();
    EXPECT_EQ(echiquier.temps_limite[0], 1) << c.time;  // the whole seconds as the rule says
    EXPECT_EQ(echiquier.temps_limite[1], 1) << c.time;
    EXPECT_EQ(recherche_principale().limites_prevues().prevu_ms, c.prevue) << c.time;
    EXPECT_EQ(recherche_principale().limites_prevues().max_ms, c.max) << c.time;
    EXPECT_LE(recherche_principale().limites_prevues().max_ms, centiemes_restants * 10 / 2 - 50) << c.time;
  }
}

TEST_F(LimitesDuCoup, TimeKeepsTheCentisecondsAndWithoutItNothingIsBounded) {
  // The control alone gives no clock. Limits of 0 ms then mean that no millisecond bound applies.
  envoie("level 40 5 0");
  calcule_temps();
  EXPECT_EQ(recherche_principale().limites_prevues().prevu_ms, 0);  // no clock known: whole seconds only
  EXPECT_EQ(recherche_principale().limites_prevues().max_ms, 0);
  envoie("time 1234");
  EXPECT_EQ(centiemes_restants, 1234);
  EXPECT_EQ(temps_restant, 12);
  // A clock of 0 is ignored and the last known one stays.
  envoie("time 0");
  EXPECT_EQ(centiemes_restants, 1234);
  calcule_temps();
  // (12 - 1) / 40 is the floor: 11340 ms over 40 moves.
  EXPECT_EQ(recherche_principale().limites_prevues().prevu_ms, 283);
  // Half as much again as 283 is 424.5, truncated.
  EXPECT_EQ(recherche_principale().limites_prevues().max_ms, 424);
}

// The clock of a whole game when every move spends its hard limit and a
// further overhead (the stop, the move's announcement, the interface's lag):
// the engine as Black, the increment added after each move, the base again
// after each period of a conventional control.
struct CasPartie {
  // This text only labels a failure. The simulation uses the numbers, so the two must be kept in
  // step.
  const char* level;
  int coups, base, inc_ms;
};

long long horloge_la_plus_basse(const CasPartie& c, int nb_coups, int surcout_ms) {
  long long horloge = 1000LL * c.base;
  long long basse = horloge;
  for (int k = 0; k < nb_coups; ++k) {
    // The clock is cut to hundredths, as the interface sends it.
    const int cs = int(horloge / 10);
    // The index counts half-moves, so the engine's own move k stands at 2 * k.
    const LimitesTemps s = calcule_limites(c.coups, c.base, c.inc_ms / 1000, cs / 100, 2 * k);
    const LimitesMs l = calcule_limites_ms(c.coups, c.base, c.inc_ms / 1000, c.inc_ms, cs, 2 * k, s);
    // The cap keeps this from emptying the clock: with 1000 ms left the limit is at most 450, so
    // 520 remain after 30 ms of overhead.
    horloge -= l.max + surcout_ms;
    // The lowest value is taken before the increment is added, since that is the moment when the
    // time would run out.
    basse = std::min(basse, horloge);
    horloge += c.inc_ms;
    // With a control of 40 moves, k = 39 ends the first period. Testing coups first avoids a
    // modulo by zero when the control covers the whole game.
    if (c.coups > 0 && (k + 1) % c.coups == 0) horloge += 1000LL * c.base;
  }
  return basse;
}

TEST(PartieRapide, ClockNeverRunsOut) {
  const CasPartie cas[] = {
      {"level 0 0:10 0.1", 0, 10, 100},  {"level 0 0:02 0.1", 0, 2, 100}, {"level 0 0:10 0.05", 0, 10, 50},
      {"level 40 0:10", 40, 10, 0},      {"level 0 0:30 1", 0, 30, 1000}, {"level 0 1 0", 0, 60, 0},
      {"level 0 8 0.5", 0, 480, 500},
  };
  for (const CasPartie& c : cas) {
    // 30 ms of overhead a move: well above what the engine needs, below the 50 ms margin.
    EXPECT_GT(horloge_la_plus_basse(c, 120, 30), 0) << c.level;
  }
}

}  // namespace
