// Pawn structure, passed pawns, king and pawn against king, and the pawn cache.
#include <gtest/gtest.h>

#include "eval_support.h"

namespace {

using test_eval::record_racine;
using test_eval::sq;

// The pawn parts of a fresh computation.
TraceEvaluation pions_de(EMPILAGE& e, int side) {
  efface_cache_pions();
  TraceEvaluation t;
  evalue_position_trace(test_eval::etat(), side, &e, &t);
  EXPECT_EQ(t.pions_calcules, 1);
  return t;
}

S_ENTREE_PIONS& entree(const EMPILAGE& e, int side) {
  return cache_pions[((e.cle_pions[0] & ~1u) | std::uint32_t(side)) & masque_pions];
}

// The fields of an entry read out of the packed record, for comparisons.
struct Entree {
  std::uint32_t cle;
  int score;
  unsigned rois;
  unsigned comptes;
};
Entree lit(const EMPILAGE& e, int side) {
  const S_ENTREE_PIONS& en = entree(e, side);
  return {en.cle, en.score, en.rois, en.comptes};
}

TEST(PawnStructure, Faults) {
  struct Cas {
    const char* fen;
    int blanc;  // structure part for White, a penalty
  } cas[] = {
      {"4k3/8/8/8/8/8/P6P/4K3 w - - 0 1", -(2 * 40 + 2 * 20)},      // two islands, two isolated
      {"4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1", -(30 + 20 + 2 * 40)},   // doubled and isolated twice
      {"4k3/8/8/8/4P3/3P4/8/4K3 w - - 0 1", -(15 + 20)},             // d3 behind e4: backward
      {"4k3/8/8/8/3P4/4P3/8/4K3 w - - 0 1", -20},                    // e3 behind d4: not tested
      {"4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", -20},                     // one island
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine(c.fen);
    const TraceEvaluation t = pions_de(e, 0);
    EXPECT_EQ(t.pions[TP_STRUCTURE][BLANC], c.blanc) << c.fen;
    EXPECT_EQ(t.pions[TP_STRUCTURE][NOIR], 0) << c.fen;
  }
}

TEST(PawnStructure, NoPawnsScoresZeroAndIsStillCached) {
  EMPILAGE e = record_racine("4k3/8/8/8/8/8/8/R3K2r w - - 0 1");
  efface_cache_pions();
  EXPECT_EQ(evalue_pions(test_eval::etat(), &e, 0), 0);
  const Entree en = lit(e, 0);
  EXPECT_EQ(en.cle, e.cle_pions[1]);
  EXPECT_EQ(en.comptes, 1u * 16 + 1);
  EXPECT_EQ(en.score, 0);
}

TEST(PassedPawns, RuleOfTheSquareAgainstALoneKing) {
  // e5 against the king on e3, a White rook on the board: 600 x 4, either side to move.
  for (int side = 0; side < 2; ++side) {
    EMPILAGE e = record_racine("8/8/8/4P3/8/4k3/8/R3K3 w - - 0 1");
    EXPECT_EQ(pions_de(e, side).pions[TP_PASSES][BLANC], 2400) << side;
  }
  // A Black rook on the board: 40 - 5 = 35 per rank.
  EMPILAGE r = record_racine("8/8/8/4P3/8/4k3/8/r3K3 w - - 0 1");
  EXPECT_EQ(pions_de(r, 0).pions[TP_PASSES][BLANC], 35 * 4);
  // The Black pawn on d2 against the king on h8: 600 x 6.
  EMPILAGE n = record_racine("7K/8/8/8/8/8/3p4/r3k3 w - - 0 1");
  EXPECT_EQ(pions_de(n, 0).pions[TP_PASSES][NOIR], 3600);
  // Against a king in front of it or one with the move in reach, K' = 40
  // (White has no pieces) per rank.
  const struct {
    const char* fen;
    int side;
    int noir;
  } cas[] = {
      {"r7/8/8/8/8/8/3p4/3K3k b - - 0 1", 1, 40 * 6},  // the king stands on d1
      {"r7/8/8/8/8/8/3p4/5K1k w - - 0 1", 0, 40 * 6},  // f1, White to move: Ke2
      {"r7/8/8/8/8/8/3p4/5K1k b - - 0 1", 1, 3600},    // f1, Black to move: d1 first
  };
  for (const auto& c : cas) {
    EMPILAGE m = record_racine(c.fen);
    EXPECT_EQ(pions_de(m, c.side).pions[TP_PASSES][NOIR], c.noir) << c.fen;
  }
}

TEST(PassedPawns, ConnectedRunOnTheKingSide) {
  // f4, g5, h6 passed with all seven Black pieces: K = 5,
  // 5 x (3 + 4 + 5) + (5 + 3) x 5 = 100.
  EMPILAGE e = record_racine("rnbqkbnr/ppp5/7P/6P1/5P2/8/8/4K3 w - - 0 1");
  EXPECT_EQ(pions_de(e, 0).pions[TP_PASSES][BLANC], 100);
  // A run cut by a file without a passed pawn pays for each part of two.
  EMPILAGE f = record_racine("rnbqkbnr/8/8/PP3PP1/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(pions_de(f, 0).pions[TP_PASSES][BLANC], 5 * 4 * 4 + (4 + 2) * 5 + (4 + 2) * 5);
}

TEST(KingAndPawn, RunsHomeAtOnceAndIsNotCached) {
  // e5 against the king on e3: 2000 + 266 x 4.
  EMPILAGE e = record_racine("8/8/8/4P3/8/4k3/8/4K3 w - - 0 1");
  ASSERT_EQ(e.phase_jeu, 4);
  efface_cache_pions();
  EXPECT_EQ(evalue_pions(test_eval::etat(), &e, 0), 3064);
  EXPECT_EQ(lit(e, 0).cle, 0u);
  EXPECT_EQ(lit(e, 0).comptes, 0u);
  // A Black pawn on d4, the White king on h1 four files away: with Black to
  // move it runs home, -(2000 + 266 x 4); with White to move the king is in
  // time and the score is computed and cached as usual.
  EMPILAGE n = record_racine("8/8/8/8/3p4/8/8/k6K b - - 0 1");
  efface_cache_pions();
  EXPECT_EQ(evalue_pions(test_eval::etat(), &n, 1), 266 * 3 - 3862);
  EXPECT_EQ(lit(n, 1).cle, 0u);
  const int rattrape = evalue_pions(test_eval::etat(), &n, 0);
  EXPECT_GT(rattrape, -1000);
  EXPECT_EQ(lit(n, 0).cle, n.cle_pions[1]);
  EXPECT_EQ(lit(n, 0).score, rattrape);
}

TEST(KingAndPawn, OppositionInFrontOfThePawn) {
  // Pawn on the sixth rank, kings face to face on one file two ranks apart.
  EMPILAGE e = record_racine("3k4/8/3KP3/8/8/8/8/8 w - - 0 1");
  ASSERT_EQ(e.phase_jeu, 4);
  EXPECT_EQ(pions_de(e, 0).pions[TP_ROI_PION][BLANC], 335);
  // Rank 3 and above only counts with the defender to move.
  EMPILAGE f = record_racine("8/8/8/3k4/8/3KP3/8/8 w - - 0 1");
  EXPECT_EQ(pions_de(f, 0).pions[TP_ROI_PION][BLANC], 0);
  EMPILAGE g = record_racine("8/8/8/3k4/8/3KP3/8/8 b - - 0 1");
  EXPECT_EQ(pions_de(g, 1).pions[TP_ROI_PION][BLANC], 0);  // king not above the pawn's rank
  EMPILAGE h = record_racine("8/8/3k4/8/3K4/8/4P3/8 b - - 0 1");
  EXPECT_EQ(pions_de(h, 1).pions[TP_ROI_PION][BLANC], 335);
  EXPECT_EQ(pions_de(h, 0).pions[TP_ROI_PION][BLANC], 0);
}

TEST(PassedPawns, KingProximityWithFewPieces) {
  // d5 passed, one rook each: target d5, 2 x 4 x (dist(h8, d5) - dist(d3, d5)).
  EMPILAGE e = record_racine("7k/8/8/3P4/8/3K4/8/R6r w - - 0 1");
  EXPECT_EQ(pions_de(e, 0).pions[TP_PROXIMITE][BLANC], 2 * 4 * (4 - 2));
  // Three pieces each: no proximity.
  EMPILAGE f = record_racine("rnb4k/8/8/3P4/8/3K4/8/RNB5 w - - 0 1");
  EXPECT_EQ(pions_de(f, 0).pions[TP_PROXIMITE][BLANC], 0);
}

class PawnCache : public ::testing::TestWithParam<const char*> {};

// A hit returns what the miss computed, for both sides to move, and the
// miss stored it in the side's own entry.
TEST_P(PawnCache, HitReturnsWhatTheMissComputed) {
  for (int side = 0; side < 2; ++side) {
    EMPILAGE e = record_racine(GetParam());
    efface_cache_pions();
    const int calcule = evalue_pions(test_eval::etat(), &e, side);
    const Entree en = lit(e, side);
    ASSERT_EQ(en.cle, e.cle_pions[1]);
    EXPECT_EQ(en.score, calcule);
    EXPECT_EQ(en.comptes, unsigned(e.nb_pieces_noires * 16 + e.nb_pieces_blanches));
    EXPECT_EQ(en.rois, unsigned(e.case_piece[0] | (e.case_piece[16] << 8)));
    EXPECT_EQ(evalue_pions(test_eval::etat(), &e, side), calcule) << side;
    // A planted score proves the second call read the entry.
    S_ENTREE_PIONS& w = entree(e, side);
    w.score = std::int16_t(calcule + 7);
    EXPECT_EQ(evalue_pions(test_eval::etat(), &e, side), calcule + 7) << side;
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, PawnCache,
                         ::testing::Values("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                                           "r1bq1rk1/pp3ppp/2n2n2/2b5/2B5/2N2N2/PP3PPP/R1BQ1RK1 w - - 0 1",
                                           "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 40",
                                           "8/8/8/4P3/8/4k3/8/R3K3 w - - 0 1",
                                           "4k3/ppp5/8/8/8/8/5PPP/4K3 w - - 0 1"));

TEST(PawnCache, PartnerEntryServesTheOtherSideWhileBothHavePieces) {
  EMPILAGE e = record_racine("8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 1");
  efface_cache_pions();
  const int blanc = evalue_pions(test_eval::etat(), &e, 0);
  entree(e, 0).score = std::int16_t(blanc + 3);
  EXPECT_EQ(evalue_pions(test_eval::etat(), &e, 1), blanc + 3);
  EXPECT_EQ(lit(e, 1).cle, 0u);  // nothing was computed for Black to move

  // Without Black pieces the side to move matters: no partner.
  EMPILAGE f = record_racine("8/5pk1/6p1/8/3R4/6P1/5PK1/8 w - - 0 1");
  efface_cache_pions();
  const int b = evalue_pions(test_eval::etat(), &f, 0);
  entree(f, 0).score = std::int16_t(b + 3);
  EXPECT_EQ(evalue_pions(test_eval::etat(), &f, 1), b);
  EXPECT_EQ(lit(f, 1).cle, f.cle_pions[1]);
}

TEST(PawnCache, KingsMatterOnlyWhenASideHasNoPieces) {
  // One rook each, a passed pawn: the proximity term moves with the kings,
  // yet the cached score serves both king placements.
  EMPILAGE a = record_racine("7k/8/8/3P4/8/3K4/8/R6r w - - 0 1");
  EMPILAGE b = record_racine("7k/8/8/3P4/8/8/8/R2K3r w - - 0 1");
  efface_cache_pions();
  const int frais_b = evalue_pions(test_eval::etat(), &b, 0);
  efface_cache_pions();
  const int frais_a = evalue_pions(test_eval::etat(), &a, 0);
  ASSERT_NE(frais_a, frais_b);
  EXPECT_EQ(evalue_pions(test_eval::etat(), &b, 0), frais_a);

  // No Black pieces: another king placement is a miss.
  EMPILAGE c = record_racine("7k/8/8/3P4/8/3K4/8/R7 w - - 0 1");
  EMPILAGE d = record_racine("7k/8/8/3P4/8/8/8/R2K4 w - - 0 1");
  efface_cache_pions();
  const int frais_d = evalue_pions(test_eval::etat(), &d, 0);
  efface_cache_pions();
  const int frais_c = evalue_pions(test_eval::etat(), &c, 0);
  ASSERT_NE(frais_c, frais_d);
  EXPECT_EQ(evalue_pions(test_eval::etat(), &d, 0), frais_d);
  EXPECT_EQ(evalue_pions(test_eval::etat(), &c, 0), frais_c);  // d took c's entry; c computes again
}

TEST(PawnCache, ScoreOutsideSixteenBitsComesBackTruncated) {
  // Eight White pawns moved by hand onto the eighth rank, the Black king far
  // behind: 8 x 600 x 7 and the run, more than 32767.
  EMPILAGE e = record_racine("8/PPPPPPPP/8/8/8/k7/8/4K3 w - - 0 1");
  for (int f = 0; f < 8; ++f) {
    const int s = e.plateau[48 + f];
    e.plateau[48 + f] = VIDE;
    e.plateau[56 + f] = s;
    e.case_piece[s] = 56 + f;
  }
  calcule_cles(&e);
  e.phase_jeu = 4;
  efface_cache_pions();
  const int complet = evalue_pions(test_eval::etat(), &e, 0);
  ASSERT_GT(complet, 32767);
  EXPECT_EQ(evalue_pions(test_eval::etat(), &e, 0), int(std::int16_t(complet)));
}

}  // namespace
