// The strong profile's added terms: where each must stay silent, which way
// each leans, and the colour-flipped mirror scoring the opposite.
#include <gtest/gtest.h>

#include "eval/strong_terms.h"
#include "eval_support.h"

namespace {

using test_eval::miroir;
using test_eval::record_racine;

// One term alone.
TermesForts seul(bool TermesForts::*champ) {
  // Every flag is written out as false, so the one set through the member pointer below is the
  // only term that can add to the score.
  TermesForts t{false, false, false, false, false, false};
  t.*champ = true;
  return t;
}

int terme(const char* fen, bool TermesForts::*champ) {
  int side = 0;
  // The side to move comes out of the FEN through the pointer, so this has to run before side is
  // passed on.
  const EMPILAGE e = record_racine(fen, &side);
  return termes_forts(&e, side, seul(champ));
}

// Only the sign is compared, so weights can be retuned without touching the table as long as each
// term keeps its direction.
struct Cas {
  const char* fen;
  bool TermesForts::*champ;
  int signe;  // of White's score: -1, 0 or 1
  const char* pourquoi;
};

// The score is White's whoever is to move: the first two rows differ only in the side to move and
// both expect -1. Most zero rows sit beside a near twin that does score, so a term that fires too
// easily fails as surely as one that never fires. In the edge row, counting squares from a1 = 0,
// a7 is 48 and h5 is 39: nine less, the same step as a diagonal capture, though the two are on
// opposite edges.
const Cas cas[] = {
    {"4k3/8/8/3p4/4N3/8/8/4K3 w - - 0 1", &TermesForts::menaces_pions, -1, "a knight a pawn attacks"},
    {"4k3/8/8/3p4/4N3/8/8/4K3 b - - 0 1", &TermesForts::menaces_pions, -1, "the same, the pawn's side to move"},
    {"4k3/8/4b3/4P3/8/8/8/4K3 w - - 0 1", &TermesForts::menaces_pions, 0, "a pawn attacks no man in front of it"},
    {"4k3/8/8/2b5/3P4/8/8/4K3 w - - 0 1", &TermesForts::menaces_pions, 1, "a bishop a White pawn attacks"},
    {"k7/p7/8/7Q/8/8/8/4K3 w - - 0 1", &TermesForts::menaces_pions, 0, "no attack across the board's edge (h5, a7)"},
    {"6k1/5ppp/8/8/8/8/5R2/2Q1K3 w - - 0 1", &TermesForts::danger_roi, 0, "a lone attacker"},
    {"6k1/5ppp/8/8/8/8/5R2/4K1Q1 w - - 0 1", &TermesForts::danger_roi, 1, "queen and rook on the king's squares"},
    {"6k1/5ppp/8/8/8/5P2/5R2/4K1Q1 w - - 0 1", &TermesForts::danger_roi, 0, "the rook stopped by its own pawn"},
    {"6k1/5ppp/8/8/8/8/5R1R/4K3 w - - 0 1", &TermesForts::danger_roi, 0, "two rooks and no queen"},
    {"6k1/8/8/1q6/8/8/r7/4K3 w - - 0 1", &TermesForts::danger_roi, -1, "Black's queen and rook on White's king"},
    {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", &TermesForts::pions_passes, 0, "neither pawn passed"},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", &TermesForts::pions_passes, 0, "no pawn"},
    {"r1bq1rk1/pp3ppp/2n5/2bpP3/8/2N2N2/PPP2PPP/R1BQ1RK1 w - - 0 1", &TermesForts::pions_passes, 0,
     "pawns that meet on the same files"},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", &TermesForts::mobilite_finale, 1, "a rook's squares with no other piece"},
    {"4k3/pppppppp/8/8/8/8/PPPPPPPP/R3K3 w - - 0 1", &TermesForts::colonnes_tours, 0, "the rook behind its own pawn"},
    {"4k3/1ppppppp/8/8/8/8/1PPPPPPP/R3K3 w - - 0 1", &TermesForts::colonnes_tours, 1, "the rook on the open a-file"},
    {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", &TermesForts::trait, -1, "Black to move"},
};

// Each comparison gives 0 or 1: for 12 the result is 1 - 0 = 1, for -7 it is 0 - 1 = -1, and for 0
// it is 0.
int signe(int v) { return (v > 0) - (v < 0); }

TEST(StrongTerms, EachTermSilentOrLeaningItsWay) {
  for (const Cas& c : cas) EXPECT_EQ(signe(terme(c.fen, c.champ)), c.signe) << c.pourquoi << ": " << c.fen;
}

TEST(StrongTerms, MoreAttackersMoreDanger) {
  const int deux = terme("6k1/5ppp/8/8/8/8/5R2/4K1Q1 w - - 0 1", &TermesForts::danger_roi);
  // The same position plus a knight on h5, which bears on g7 and f6 beside the king on g8. Only
  // the order of the two scores is required, not the size of the gap.
  const int trois = terme("6k1/5ppp/8/7N/8/8/5R2/4K1Q1 w - - 0 1", &TermesForts::danger_roi);
  EXPECT_GT(trois, deux);
}

// The weights by rank correct the shared evaluation's and need not grow
// with the rank; a taken next square and the kings' distances must count.
TEST(StrongTerms, PassedPawnByItsPathAndTheKings) {
  // The knight stands on a6 here and on e6 below, so material is equal and only the square in
  // front of the e5 pawn changes.
  const int libre = terme("4k3/8/n7/4P3/8/8/3K4/8 w - - 0 1", &TermesForts::pions_passes);
  const int bloque = terme("4k3/8/4n3/4P3/8/8/3K4/8 w - - 0 1", &TermesForts::pions_passes);
  EXPECT_LT(bloque, libre) << "a knight on its next square";
  const int pres = terme("4k3/8/8/4P3/3K4/8/8/8 w - - 0 1", &TermesForts::pions_passes);
  // This is the base for both king checks: against pres only White's king moves (d4 or d1),
  // against adverse_loin only Black's (e8 or a8).
  const int loin = terme("4k3/8/8/4P3/8/8/8/3K4 w - - 0 1", &TermesForts::pions_passes);
  EXPECT_GT(pres, loin) << "its king nearer";
  const int adverse_loin = terme("k7/8/8/4P3/8/8/8/3K4 w - - 0 1", &TermesForts::pions_passes);
  EXPECT_GT(adverse_loin, loin) << "the enemy king further";
}

// A pawn on one edge file never stops one on the other: each of the two
// pawns scores as it does alone.
TEST(StrongTerms, PassedPawnsOnTheEdgeFilesApart) {
  // Each row holds both pawns, then White's alone, then Black's alone. The kings stay on e1 and e8
  // throughout, so the distances to them cannot upset the sum.
  const char* const cas_bords[][3] = {
      {"4k3/7p/8/P7/8/8/8/4K3 w - - 0 1", "4k3/8/8/P7/8/8/8/4K3 w - - 0 1", "4k3/7p/8/8/8/8/8/4K3 w - - 0 1"},
      {"4k3/p7/8/7P/8/8/8/4K3 w - - 0 1", "4k3/8/8/7P/8/8/8/4K3 w - - 0 1", "4k3/p7/8/8/8/8/8/4K3 w - - 0 1"},
  };
  for (const auto& c : cas_bords) {
    const int ensemble = terme(c[0], &TermesForts::pions_passes);
    const int blanc = terme(c[1], &TermesForts::pions_passes);
    const int noir = terme(c[2], &TermesForts::pions_passes);
    // Without this, a term that returned 0 for everything would pass the sum below as 0 = 0 + 0.
    EXPECT_NE(blanc, 0) << c[1];
    EXPECT_EQ(ensemble, blanc + noir) << c[0];
  }
}

TEST(StrongTerms, MirrorScoresTheOpposite) {
  const char* const positions[] = {
      "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r2q1rk1/pp3pbR/2n3pp/8/8/2N5/PP2QPPP/4R1K1 w - - 0 1",
      "6k1/5ppp/8/7N/8/8/5R2/4K1Q1 w - - 0 1",
      "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 40",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/8/8/3p4/4N3/8/8/4K3 b - - 0 1",
  };
  for (const char* fen : positions) {
    int side = 0;
    const EMPILAGE e = record_racine(fen, &side);
    const EMPILAGE m = miroir(e);
    // Each term is mirrored by itself first, so that two lopsided terms cannot cancel out and hide
    // in the total; the default set is then checked as a whole.
    for (auto champ : {&TermesForts::danger_roi, &TermesForts::menaces_pions, &TermesForts::pions_passes,
                       &TermesForts::mobilite_finale, &TermesForts::colonnes_tours, &TermesForts::trait})
      EXPECT_EQ(termes_forts(&m, 1 - side, seul(champ)), -termes_forts(&e, side, seul(champ))) << fen;
    EXPECT_EQ(termes_forts(&m, 1 - side, TermesForts{}), -termes_forts(&e, side, TermesForts{})) << fen;
  }
}

}  // namespace
