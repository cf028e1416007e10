// The preparation before a search: counts, values by phase, open files and
// the piece-square tables.
#include <gtest/gtest.h>

#include "board/move_tables.h"
#include "eval_support.h"

namespace {

using test_eval::record_racine;
using test_eval::sq;

constexpr const char* INITIALE = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Rows as printed, rank 8 first, turned into a table indexed by square.
struct Grille {
  int v[64];
  explicit Grille(const int (&rangs)[8][8]) {
    for (int r = 0; r < 8; ++r)
      for (int f = 0; f < 8; ++f) v[8 * (7 - r) + f] = rangs[r][f];
  }
};

void attend_rangee(const int* rangee, const Grille& g, const char* quoi) {
  for (int s = 0; s < 64; ++s) EXPECT_EQ(rangee[s], g.v[s]) << quoi << " at square " << s;
}

const int cavaliers_roi_e8[8][8] = {
    {15, 20, 25, 30, 35, 30, 25, 20}, {15, 30, 35, 40, 40, 40, 35, 20},
    {15, 30, 45, 45, 45, 45, 35, 20}, {15, 30, 40, 50, 50, 40, 30, 20},
    {15, 25, 35, 45, 45, 35, 25, 15}, {10, 20, 30, 30, 30, 30, 20, 10},
    {5, 15, 15, 15, 15, 15, 15, 5},   {0, 0, 0, 0, 0, 0, 0, 0},
};

TEST(Preparation, KnightRowAgainstTheKingOnE8WithoutTheCornerCorrection) {
  // Phase 3: only the queen, rook and king rows are corrected.
  EMPILAGE e = record_racine("4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1");
  ASSERT_EQ(e.phase_jeu, 3);
  attend_rangee(test_eval::etat().table_cases_blanches[CAVALIER], Grille(cavaliers_roi_e8), "white knight");
}

TEST(Preparation, KnightRowAgainstTheKingOnE8WithTheCornerCorrection) {
  EMPILAGE e = record_racine(INITIALE);
  ASSERT_EQ(e.phase_jeu, 0);
  Grille g(cavaliers_roi_e8);
  g.v[sq("a1")] = -40;
  g.v[sq("h1")] = -40;
  g.v[sq("a8")] = -60;
  g.v[sq("h8")] = -55;
  attend_rangee(test_eval::etat().table_cases_blanches[CAVALIER], g, "white knight");
  // Kings on e1 and e8: Black's row is White's turned upside down.
  for (int s = 0; s < 64; ++s) EXPECT_EQ(test_eval::etat().table_cases_noires[CAVALIER][s ^ 56], g.v[s]) << s;
}

TEST(Preparation, CentreMeasureUnderTheBishopRow) {
  const int centre[8][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},      {0, 10, 10, 10, 10, 10, 10, 0}, {0, 10, 20, 20, 20, 20, 10, 0},
      {0, 10, 20, 30, 30, 20, 10, 0}, {0, 10, 20, 30, 30, 20, 10, 0}, {0, 10, 20, 20, 20, 20, 10, 0},
      {0, 10, 10, 10, 10, 10, 10, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
  };
  record_racine(INITIALE);
  const Grille g(centre);
  // Bishop value = centre + 3 x closeness to the enemy king at the root.
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(test_eval::etat().table_cases_blanches[FOU][s] - 3 * (7 - table_distances[s][sq("e8")]), g.v[s]) << s;
    EXPECT_EQ(test_eval::etat().table_cases_noires[FOU][s] - 3 * (7 - table_distances[s][sq("e1")]), g.v[s]) << s;
  }
}

TEST(Preparation, InitialPosition) {
  EMPILAGE e = record_racine(INITIALE);
  EXPECT_EQ(e.phase_jeu, 0);
  const int valeurs[16] = {4400, 4000, 2000, 2000, 1440, 1440, 1400, 1400,
                           400,  400,  400,  400,  400,  400,  400,  400};
  for (int s = 0; s < 32; ++s) EXPECT_EQ(e.valeur_piece[s], valeurs[s & 15]) << s;
  EXPECT_EQ(e.materiel, 0);
  EXPECT_EQ(e.score_positionnel, 0);
  EXPECT_EQ(e.nb_pieces_blanches, 7);
  EXPECT_EQ(e.nb_pieces_noires, 7);
  EXPECT_EQ(e.nb_pions_blancs, 8);
  EXPECT_EQ(e.nb_pions_noirs, 8);
  EXPECT_EQ(test_eval::etat().pieces_blanches_racine, 7);
  EXPECT_EQ(test_eval::etat().pions_noirs_racine, 8);
  EXPECT_EQ(test_eval::etat().roi_blanc_racine, sq("e1"));
  EXPECT_EQ(test_eval::etat().roi_noir_racine, sq("e8"));
  EXPECT_EQ(mobilite(&e), 0);
  for (int f = 0; f < 8; ++f) EXPECT_EQ(test_eval::etat().colonnes_ouvertes[f], 0);
  // Pawn rows from the fixed table, Black's mirrored.
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(test_eval::etat().table_cases_blanches[PION_BLANC][s], valeur_case_pion[s]);
    EXPECT_EQ(test_eval::etat().table_cases_noires[PION_NOIR][s], valeur_case_pion[s ^ 56]);
  }
}

TEST(Preparation, EndgameValuesAndAPromotedQueenCountsAsAPiece) {
  // Second queen in a pawn slot; phase 5 values.
  EMPILAGE e = record_racine("4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1");
  ASSERT_EQ(e.phase_jeu, 5);
  EXPECT_EQ(e.nb_pieces_blanches, 2);
  EXPECT_EQ(e.nb_pions_blancs, 0);
  EXPECT_EQ(test_eval::etat().pieces_blanches_racine, 2);
  EXPECT_EQ(e.materiel, 8800);
  // The same in the opening: 4000 by type wherever the queen stands.
  EMPILAGE o = record_racine("rnbqkbnr/pppppppp/8/8/8/8/1PPPPPPP/QNBQKBNR w Kkq - 0 1");
  ASSERT_EQ(o.phase_jeu, 0);
  // Seven pieces: the rook slot went with the a1 rook, the second queen
  // stands in a pawn slot and still counts.
  EXPECT_EQ(o.nb_pieces_blanches, 7);
  EXPECT_EQ(test_eval::etat().pieces_blanches_racine, 7);
  EXPECT_EQ(o.nb_pions_blancs, 7);
  const int dame = o.plateau[sq("d1")];  // a1 took the queen slot first
  ASSERT_GE(dame, 8);
  EXPECT_EQ(o.valeur_piece[dame], 4000);
  EXPECT_EQ(o.materiel, 4000 - 2000 - 400);  // a queen for the a1 rook, a pawn down
  // Phase 3 and above: rooks and queens gain.
  EMPILAGE f = record_racine("r3k3/8/8/8/8/8/4P3/Q3K3 w - - 0 1");
  ASSERT_EQ(f.phase_jeu, 3);
  EXPECT_EQ(f.valeur_piece[1], 4400);
  EXPECT_EQ(f.valeur_piece[18], 2200);
  EXPECT_EQ(f.materiel, 4400 + 400 - 2200);
}

// Difference of the queen and rook rows between two roots that differ only
// by the d-file pawns.
TEST(Preparation, OpenFilesRaiseRooksAndQueens) {
  record_racine("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  int dame[64], tour[64];
  for (int s = 0; s < 64; ++s) {
    dame[s] = test_eval::etat().table_cases_blanches[DAME][s];
    tour[s] = test_eval::etat().table_cases_blanches[TOUR][s];
  }
  record_racine("rnbqkbnr/ppp1pppp/8/8/8/8/PPP1PPPP/RNBQKBNR w KQkq - 0 1");
  for (int f = 0; f < 8; ++f) EXPECT_EQ(test_eval::etat().colonnes_ouvertes[f], f == 3 ? 40 : 0) << f;
  for (int s = 0; s < 64; ++s) {
    const bool d = colonne(s) == 3;
    EXPECT_EQ(test_eval::etat().table_cases_blanches[TOUR][s] - tour[s], d ? 40 : 0) << s;
    EXPECT_EQ(test_eval::etat().table_cases_blanches[DAME][s] - dame[s], d ? 20 : 0) << s;
  }
}

TEST(Preparation, OpenFilesCountForNothingWhenManyOrLate) {
  struct Cas {
    const char* fen;
    int phase;
  } cas[] = {
      {"rnbqkbnr/4pppp/8/8/8/8/4PPPP/RNBQKBNR w KQkq - 0 1", 0},  // four open files
      {"4k3/ppppppp1/8/8/8/8/PPPPPPP1/4K3 w - - 0 1", 4},         // no pieces
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine(c.fen);
    EXPECT_EQ(e.phase_jeu, c.phase) << c.fen;
    for (int f = 0; f < 8; ++f) EXPECT_EQ(test_eval::etat().colonnes_ouvertes[f], 0) << c.fen << " file " << f;
  }
  // One open file in phase 3 does count.
  record_racine("4k3/ppppppp1/8/8/8/8/PPPPPPP1/R3K3 w - - 0 1");
  EXPECT_EQ(test_eval::etat().colonnes_ouvertes[7], 40);
}

TEST(Preparation, KingRowsStayNearThePawnsInPhasesThreeAndFour) {
  EMPILAGE e = record_racine("4k3/4pppp/8/8/8/8/4PPPP/R3K3 w - - 0 1");
  ASSERT_EQ(e.phase_jeu, 3);
  for (int s = 0; s < 64; ++s) {
    const int f = colonne(s);
    if (f <= 2) {
      EXPECT_EQ(test_eval::etat().table_cases_blanches[ROI][s], -40) << s;
      EXPECT_EQ(test_eval::etat().table_cases_noires[ROI][s], -40) << s;
    } else {
      EXPECT_GT(test_eval::etat().table_cases_blanches[ROI][s], -40) << s;
    }
  }
  // The d-file keeps its computed value: closeness + centre / 4.
  EXPECT_EQ(test_eval::etat().table_cases_blanches[ROI][sq("d4")], 3 + 7);
  EXPECT_EQ(test_eval::etat().table_cases_noires[ROI][sq("d4")], 4 + 7);
  // Without pawns every king square is -40.
  EMPILAGE n = record_racine("r2k3r/8/8/8/8/8/8/RN1K2NR w - - 0 1");
  ASSERT_EQ(n.phase_jeu, 3);
  for (int s = 0; s < 64; ++s) {
    EXPECT_EQ(test_eval::etat().table_cases_blanches[ROI][s], -40);
    EXPECT_EQ(test_eval::etat().table_cases_noires[ROI][s], -40);
  }
}

TEST(Preparation, EarlyQueenSortieAndSeventhRank) {
  // Phase 0 with all minors home: the White queen row loses 7 per Black piece
  // from the third rank on; d2 keeps its value.
  EMPILAGE e = record_racine(INITIALE);
  EXPECT_EQ(test_eval::etat().table_cases_blanches[DAME][sq("d4")], (30 + 0) / 4 + 3 * 3 - 7 * 7);
  EXPECT_EQ(test_eval::etat().table_cases_blanches[DAME][sq("d2")], 10 / 4 + 3 * 1);
  EXPECT_EQ(test_eval::etat().table_cases_noires[DAME][sq("d5")], (30 + 0) / 4 + 3 * 3 - 7 * 7);
  EXPECT_EQ(test_eval::etat().table_cases_noires[DAME][sq("d7")], 10 / 4 + 3 * 1);
  (void)e;
  // Phase 3: rooks and queens gain 50 on the seventh rank (second for Black).
  record_racine("4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1");
  const int bonus = bonus_rangee[6];
  EXPECT_EQ(test_eval::etat().table_cases_blanches[TOUR][sq("a7")], bonus + 3 * (7 - 4) + 0 + 0 + 50);
  EXPECT_EQ(test_eval::etat().table_cases_noires[TOUR][sq("a2")], bonus + 3 * (7 - 4) + 0 + 50);
}

TEST(Preparation, PieceSquareSumMatchesTheTables) {
  EMPILAGE e = record_racine("r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  int v = 0;
  for (int s = 0; s < 32; ++s) {
    if (e.case_piece[s] < 0) continue;
    v += s < 16 ? test_eval::etat().table_cases_blanches[e.type_piece[s]][e.case_piece[s]]
                : -test_eval::etat().table_cases_noires[e.type_piece[s]][e.case_piece[s]];
  }
  EXPECT_EQ(e.score_positionnel, v);
  EXPECT_NE(v, 0);  // the d3 pawn and the c5 bishop break the symmetry
}

}  // namespace
