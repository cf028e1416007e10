// The static evaluation: phase, pattern terms, draw limits and rounding.
#include <gtest/gtest.h>

#include "eval_support.h"

namespace {

using test_eval::GardeNulle;
using test_eval::record_racine;
using test_eval::sq;

constexpr const char* INITIALE = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TraceEvaluation trace_de(EMPILAGE& e, int side) {
  TraceEvaluation t;
  efface_cache_pions();
  const int r = evalue_position_trace(test_eval::etat(), side, &e, &t);
  EXPECT_EQ(r, t.resultat);
  return t;
}

TEST(Phase, FromCastlingMinorsAndCounts) {
  struct Cas {
    const char* fen;
    int phase;
  } cas[] = {
      {INITIALE, 0},
      // Opening count 5 (two castling words, a knight at home): still 0.
      {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/1N2K3 w kq - 0 1", 0},
      // Count 4 is not enough; two pieces make it phase 3.
      {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/4K3 w kq - 0 1", 3},
      {"r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQ1RK1 w - - 0 1", 1},
      {"r1bq1rk1/pp3ppp/2n2n2/2b5/2B5/2N2N2/PP3PPP/R1BQ1RK1 w - - 0 1", 2},   // 10 pawns
      {"r1bq1rk1/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/R1BQ1RK1 w - - 0 1", 2},       // 8 pieces
      {"r2q1rk1/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/R2Q1RK1 w - - 0 1", 3},         // 6 pieces
      {"4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1", 4},
      {"r2k3r/8/8/8/8/8/8/RN1K3R w - - 0 1", 3},  // no pawns, five pieces
      {"8/8/4k3/8/8/4K3/8/R6r w - - 0 1", 5},
      {"8/8/4k3/8/8/4K3/8/8 w - - 0 1", 5},
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine(c.fen);
    EXPECT_EQ(e.phase_jeu, c.phase) << c.fen;
    EXPECT_EQ(calcule_phase(&e), c.phase) << c.fen;
  }
  // Once a line has left phase 0 it does not come back.
  EMPILAGE e = record_racine(INITIALE);
  e.phase_jeu = 1;
  EXPECT_EQ(calcule_phase(&e), 1);
  EXPECT_EQ(e.phase_jeu, 1);
}

TEST(Evaluation, InitialPositionCancelsOut) {
  for (int side = 0; side < 2; ++side) {
    EMPILAGE e = record_racine(INITIALE);
    const TraceEvaluation t = trace_de(e, side);
    EXPECT_EQ(t.phase, 0);
    EXPECT_EQ(t.U, 0);
    EXPECT_EQ(t.V, 0);
    EXPECT_EQ(t.W, 0);
    EXPECT_EQ(t.A, 0);
    EXPECT_EQ(t.M, 0);
    EXPECT_EQ(t.resultat, 0);
    EXPECT_EQ(evalue_position(test_eval::etat(), side, &e), 0);
  }
}

TEST(Evaluation, CastlingTermsPerColour) {
  struct Cas {
    int petit, grand, w;
  } cas[] = {
      {0, 0, 0}, {1, -1, 150}, {1, 0, 150}, {-1, 1, 90}, {-1, -1, -120}, {-1, 0, -75}, {0, -1, -45},
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine("r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQ1RK1 w - - 0 1");
    ASSERT_EQ(e.phase_jeu, 1);
    e.petit_roque_blanc = e.petit_roque_noir = c.petit;
    e.grand_roque_blanc = e.grand_roque_noir = c.grand;
    const TraceEvaluation t = trace_de(e, 0);
    EXPECT_EQ(t.terme[T_ROQUE][BLANC], c.w) << c.petit << "," << c.grand;
    EXPECT_EQ(t.terme[T_ROQUE][NOIR], c.w) << c.petit << "," << c.grand;
  }
}

TEST(Evaluation, PatternTermsThatFire) {
  struct Cas {
    const char* fen;
    int terme;
    int blanc;
    int noir;
  } cas[] = {
      // c1 bishop behind d2 with d3 taken; b1 knight behind a c3 pawn.
      {"rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR w KQkq - 0 1", T_DEVELOPPEMENT, -70, 0},
      {"rnbqkbnr/pppppppp/8/8/8/2P5/PP1PPPPP/RNBQKBNR w KQkq - 0 1", T_DEVELOPPEMENT, -50, 0},
      // Bishop on h7 behind g6 and the f7 pawn, or with a knight on e7.
      {"rnbqkbnr/pppppp1B/6p1/8/8/8/PPPPPPPP/RNBQK1NR w KQkq - 0 1", T_PIECES_PRISONNIERES, -400, 0},
      {"rnbqkb1r/ppppn2B/6p1/8/8/8/PPPPPPPP/RNBQK1NR w KQkq - 0 1", T_PIECES_PRISONNIERES, -400, 0},
      {"rnbqkb1r/ppppp1pN/5p2/8/8/8/PPPPPPPP/RNBQKB1R w KQkq - 0 1", T_PIECES_PRISONNIERES, -400, 0},
      {"rnbqkbnr/p1pppppp/1p6/8/N7/2P5/PP1PPPPP/R1BQKBNR w KQkq - 0 1", T_PIECES_PRISONNIERES, -100, 0},
      // Rooks on one rank with nothing between, and on one file.
      {"4k3/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 w - - 0 1", T_TOURS_LIEES, 40, 0},
      {"4k3/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w - - 0 1", T_TOURS_LIEES, 0, 0},
      {"r3k3/1ppppppp/8/8/8/8/1PPPPPPK/r7 w - - 0 1", T_TOURS_LIEES, 0, 40},
      {"2b1kb2/pppppppp/8/8/8/8/PPPPPPPP/2B1K3 w - - 0 1", T_PAIRE_FOUS, 0, 40},
      // A rook that took the h7 pawn behind g7 and h6.
      {"4k3/6bR/7p/8/8/8/PPPPPPPP/4K3 w - - 0 1", T_TOURS_FIANCHETTO, -200, 0},
      // Castled king behind f2, g3 (with the bishop on g2) and h2: 2 + 1 - 2;
      // Black's king at home: 4.
      {"r2qk2r/pppppppp/2n2n2/8/8/2N3P1/PPPPPPBP/R2Q1RK1 w kq - 0 1", T_ABRI_ROI, -16 * 1, -16 * 4},
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine(c.fen);
    const TraceEvaluation t = trace_de(e, 0);
    EXPECT_TRUE(t.applique[c.terme]) << c.fen;
    EXPECT_EQ(t.terme[c.terme][BLANC], c.blanc) << c.fen << " " << noms_termes[c.terme];
    EXPECT_EQ(t.terme[c.terme][NOIR], c.noir) << c.fen << " " << noms_termes[c.terme];
  }
}

TEST(Evaluation, TermsOutsideTheirPhaseDoNotRun) {
  EMPILAGE e = record_racine("4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1");
  ASSERT_EQ(e.phase_jeu, 4);
  const TraceEvaluation t = trace_de(e, 0);
  for (int i = 0; i < NB_TERMES; ++i)
    EXPECT_EQ(t.applique[i], i == T_ECHANGES ? 1 : 0) << noms_termes[i];
  EXPECT_EQ(t.M, 0);
  EMPILAGE f = record_racine("k7/8/K7/8/8/8/8/7R w - - 0 1");
  ASSERT_EQ(f.phase_jeu, 5);
  const TraceEvaluation u = trace_de(f, 0);
  for (int i = 0; i < NB_TERMES; ++i) EXPECT_EQ(u.applique[i], 0) << noms_termes[i];
}

// Captures since the root, made by hand on the prepared record.
void retire(EMPILAGE& e, const char* ou) {
  const int q = sq(ou);
  const int s = e.plateau[q];
  ASSERT_NE(s, VIDE) << ou;
  const bool blanc = s < 16;
  const bool pion = e.type_piece[s] >= PION_BLANC;
  e.materiel += blanc ? -e.valeur_piece[s] : e.valeur_piece[s];
  if (pion)
    --(blanc ? e.nb_pions_blancs : e.nb_pions_noirs);
  else
    --(blanc ? e.nb_pieces_blanches : e.nb_pieces_noires);
  e.case_piece[s] = -1;
  e.plateau[q] = VIDE;
}

TEST(Evaluation, TradingDownWhenAhead) {
  struct Cas {
    const char* pris[2];
    int blanc, noir;
  } cas[] = {
      {{"b8", nullptr}, 40, 0},  // a Black piece traded off, White 1400 up
      {{"b8", "a2"}, 10, 0},     // and a White pawn lost since the root
      {{"b8", "b1"}, 0, 0},      // level material: nothing
      {{"b1", nullptr}, 0, 40},  // Black ahead after a White piece went
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine("rn2k3/pppp4/8/8/8/8/PPPP4/RN2K3 w - - 0 1");
    ASSERT_EQ(e.materiel, 0);
    for (const char* p : c.pris)
      if (p) retire(e, p);
    const TraceEvaluation t = trace_de(e, 0);
    EXPECT_EQ(t.terme[T_ECHANGES][BLANC], c.blanc) << c.pris[0];
    EXPECT_EQ(t.terme[T_ECHANGES][NOIR], c.noir) << c.pris[0];
  }
}

TEST(Evaluation, KingRaceMeasuresToThePawnNotToAPromotedPiece) {
  // The h7 pawn holds slot 15; the b1 queen took pawn slot 14.
  EMPILAGE e = record_racine("8/7P/8/8/8/8/6k1/QQ2K3 w - - 0 1");
  ASSERT_EQ(e.phase_jeu, 3);
  ASSERT_EQ(e.type_piece[e.plateau[sq("b1")]], DAME);
  ASSERT_LT(e.plateau[sq("b1")], e.plateau[sq("h7")]);
  const TraceEvaluation t = trace_de(e, 0);
  // 16 x (distance g2-h7 - distance e1-h7) = 16 x (5 - 6).
  EXPECT_EQ(t.terme[T_COURSE_ROIS][BLANC], -16);
}

TEST(Evaluation, DrawLimitsAndBareKings) {
  GardeNulle garde;
  struct Cas {
    const char* fen;
    int nulle, trait, side, resultat;
  } cas[] = {
      // Bare kings: the draw seen from the side asked for, toward zero to a
      // multiple of 3.
      {"8/8/4k3/8/8/4K3/8/8 w - - 0 1", 200, 0, 0, 198},
      {"8/8/4k3/8/8/4K3/8/8 w - - 0 1", 200, 0, 1, -198},
      {"8/8/4k3/8/8/4K3/8/8 b - - 0 1", 200, 1, 0, -198},
      // Two knights, a lone bishop against a pawn: never above the draw.
      {"8/8/4k3/8/8/4K3/8/5NN1 w - - 0 1", 0, 0, 0, 0},
      {"8/8/4k3/8/8/4K3/8/5NN1 w - - 0 1", 200, 1, 0, -198},
      {"4k3/4p3/8/8/8/8/8/4KB2 w - - 0 1", 0, 0, 0, 0},
      {"4k3/4p3/8/8/8/8/8/4KB2 w - - 0 1", -40, 0, 0, -39},
      {"4k3/4p3/8/8/8/8/8/4KB2 w - - 0 1", -40, 0, 1, 39},
      // Black's lone knight against a pawn: never below it.
      {"4k3/8/8/8/8/8/4P3/4K1n1 w - - 0 1", 0, 0, 0, 0},
      // King and rook win: m - k - 2 x edge, 2198, toward zero.
      {"k7/8/K7/8/8/8/8/7R w - - 0 1", 0, 0, 0, 2196},
      {"k7/8/K7/8/8/8/8/7R w - - 0 1", 0, 0, 1, -2196},
  };
  for (const Cas& c : cas) {
    test_eval::racine().score_nulle = c.nulle;
    int side = 0;
    EMPILAGE e = record_racine(c.fen, &side);
    test_eval::racine().trait_racine = c.trait;
    efface_cache_pions();
    EXPECT_EQ(evalue_position(test_eval::etat(), c.side, &e), c.resultat) << c.fen << " nulle " << c.nulle;
  }
  // The lone bishop really was ahead before the limit.
  test_eval::racine().score_nulle = 0;
  test_eval::racine().trait_racine = 0;
  EMPILAGE e = record_racine("4k3/4p3/8/8/8/8/8/4KB2 w - - 0 1");
  const TraceEvaluation t = trace_de(e, 0);
  EXPECT_GT(t.avant_limites, 0);
  EXPECT_EQ(t.apres_limites, 0);
}

TEST(Evaluation, OtherSideIsTheNegationWhileBothSidesHavePieces) {
  const char* fens[] = {
      "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 40",
      "6k1/1R3ppp/8/8/8/8/5PPP/2r3K1 w - - 0 1",
  };
  for (const char* fen : fens) {
    EMPILAGE e = record_racine(fen);
    efface_cache_pions();
    const int blanc = evalue_position(test_eval::etat(), 0, &e);
    efface_cache_pions();
    EXPECT_EQ(evalue_position(test_eval::etat(), 1, &e), -blanc) << fen;
  }
}

TEST(Evaluation, WritesOnlyThePhase) {
  EMPILAGE e = record_racine("r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  EMPILAGE avant = e;
  e.phase_jeu = 0;
  avant.phase_jeu = calcule_phase(&avant);
  evalue_position(test_eval::etat(), 0, &e);
  EXPECT_EQ(std::memcmp(&e, &avant, sizeof e), 0);
}

}  // namespace
