// A pondering hit whose pondering already used the whole planned time: the
// prepared answer is played at once.
#include <gtest/gtest.h>

#include "search_support.h"

using namespace test_recherche;

namespace {

// The answer returned is the one prepared for the reply that came, not the
// one PvAfterMove then prepares for the reply after it (which would be a
// move of a later position, most often illegal here).
TEST(PonderingHit, PreparedAnswerIsPlayedAtOnce) {
  CEchiquier& b = position("r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1");
  b.SetTempsLimite(60, 60);
  const unsigned long r = b.Analyse();
  ASSERT_EQ(coup_texte(Coup(r & 0xFFFF)), "d5d8");
  ASSERT_EQ(coup_texte(b.reponse_prevue), "e1e8");
  ASSERT_EQ(b.Joue(Coup(r & 0xFFFF)), 0);
  ASSERT_EQ(b.Joue(mv("e7", "d8")), 0);
  ASSERT_EQ(b.CoupPrevu(), 1);
  // As if the pondering search had thought longer than the move's time.
  b.temps_anticipation = 100;
  b.SetTempsLimite(5, 5);
  const unsigned long reponse = b.Analyse();
  EXPECT_EQ(reponse >> 16, 0u);
  EXPECT_EQ(coup_texte(Coup(reponse & 0xFFFF)), "e1e8");
  EXPECT_EQ(b.Joue(Coup(reponse & 0xFFFF)), 2);  // mate
}

}  // namespace
