// Mobility of the pieces and the score of pawnless endings.
#include <gtest/gtest.h>

#include "eval_support.h"

namespace {

using test_eval::GardeNulle;
using test_eval::record_racine;

TEST(Mobility, InitialPositionShutsInQueenAndBishops) {
  EMPILAGE e = record_racine("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  TraceEvaluation t;
  evalue_position_trace(test_eval::etat(), 0, &e, &t);
  // Two free squares per knight, minus 12 for the queen and each bishop;
  // the rooks are exempt. Times 4.
  EXPECT_EQ(t.mobilite_couleur[BLANC], 4 * (4 - 3 * 12));
  EXPECT_EQ(t.mobilite_couleur[NOIR], 4 * (4 - 3 * 12));
  EXPECT_EQ(mobilite(&e), 0);
}

TEST(Mobility, FreeSquaresEnemyMenAndShutInPieces) {
  struct Cas {
    const char* fen;
    int score;
  } cas[] = {
      // Rook a1: a2-a8 and b1-d1.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 4 * 10},
      // The a4 knight stops the rook and counts for it; it reaches b6, c5,
      // c3 and b2 itself.
      {"4k3/8/8/8/n7/8/8/R3K3 w - - 0 1", 4 * ((2 + 1 + 3) - 4)},
      // A bishop behind its own pawn is shut in; a rook is not.
      {"4k3/8/8/8/8/8/1P6/B3K3 w - - 0 1", 4 * -12},
      {"4k3/8/8/8/8/8/P7/RN2K3 w - - 0 1", 4 * 3},
      // The second queen stands in a pawn slot and is not counted.
      {"4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", 4 * 14},
      // The king counts like any enemy man: e2-e7 and the king, a1-d1, f1.
      {"4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", 4 * 12},
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine(c.fen);
    EXPECT_EQ(mobilite(&e), c.score) << c.fen;
  }
}

TEST(PawnlessEndings, StrongerSideDrivesTheKing) {
  GardeNulle garde;
  test_eval::racine().score_nulle = 0;
  struct Cas {
    const char* fen;
    int materiel;
    int moins;  // subtracted from the material for the stronger side
  } cas[] = {
      // King and rook: distance of the kings + 2 x edge of the weak king.
      {"k7/8/K7/8/8/8/8/7R w - - 0 1", 2200, 2},
      {"8/8/3K4/8/3k4/8/8/7R w - - 0 1", 2200, 2 + 6},
      // Two heavy pieces: the edge alone.
      {"8/8/3K4/8/3k4/8/Q7/7R w - - 0 1", 4400 + 2200, 6},
      // Two bishops: the nearest corner.
      {"8/8/8/8/8/1k6/8/2B1KB2 w - - 0 1", 2 * 1440, 3 + 2 * 2},
      // Bishop and knight: the corners of the bishop's colour. The f1
      // bishop slot runs on light squares (h1, a8), the c1 slot on dark.
      {"7k/8/5K2/8/8/8/8/1N3B2 w - - 0 1", 1440 + 1400, 7 + 2},
      {"7k/8/5K2/8/8/8/8/1NB5 w - - 0 1", 1440 + 1400, 0 + 2},
      {"k7/8/2K5/8/8/8/8/1N3B2 w - - 0 1", 1440 + 1400, 0 + 2},
      // A queen against a rook: one heavy piece.
      {"8/8/8/2k5/8/8/3r4/4K2Q w - - 0 1", 4400 - 2200, 4 + 2 * 2},
  };
  for (const Cas& c : cas) {
    EMPILAGE e = record_racine(c.fen);
    ASSERT_EQ(e.phase_jeu, 5) << c.fen;
    ASSERT_EQ(e.materiel, c.materiel) << c.fen;
    EXPECT_EQ(evalue_sans_pions(test_eval::etat(), &e), c.materiel - c.moins) << c.fen;
  }
  // Black stronger: the same measures added. The c8 bishop slot is Black's
  // light-squared one (corners h1 and a8), the f8 slot the dark one.
  struct CasNoir {
    const char* fen;
    int materiel;
    int plus;
  } noirs[] = {
      {"k5r1/8/8/8/8/8/8/K7 b - - 0 1", -2200, 7 + 0},
      {"1nb5/8/8/8/8/8/5k2/7K b - - 0 1", -(1440 + 1400), 0 + 2},
      {"1n3b2/8/8/8/8/8/5k2/7K b - - 0 1", -(1440 + 1400), 7 + 2},
  };
  for (const CasNoir& c : noirs) {
    EMPILAGE e = record_racine(c.fen);
    ASSERT_EQ(e.phase_jeu, 5) << c.fen;
    ASSERT_EQ(e.materiel, c.materiel) << c.fen;
    EXPECT_EQ(evalue_sans_pions(test_eval::etat(), &e), c.materiel + c.plus) << c.fen;
  }
}

TEST(PawnlessEndings, NoMatingMaterialOrLevelMaterial) {
  GardeNulle garde;
  const char* nulles[] = {
      "8/8/4k3/8/8/4K3/8/8 w - - 0 1",     // bare kings
      "8/8/4k3/8/8/4K3/8/6N1 w - - 0 1",   // a knight
      "8/8/4k3/8/8/4K3/8/5B2 w - - 0 1",   // a bishop
      "8/8/4k1b1/8/8/4K3/8/8 w - - 0 1",   // a Black bishop
      "8/8/4k3/8/8/4K3/8/5NN1 w - - 0 1",  // two knights
  };
  for (const int trait : {0, 1}) {
    test_eval::racine().score_nulle = 200;
    for (const char* fen : nulles) {
      EMPILAGE e = test_eval::record_brut(fen);
      test_eval::racine().trait_racine = trait;
      prepare_evaluation(test_eval::racine().etat, &e);
      EXPECT_EQ(evalue_sans_pions(test_eval::etat(), &e), trait == 0 ? 200 : -200) << fen;
    }
  }
  // Rook against rook, and a bishop against a knight (not the same value):
  // level material scores 0, the minor pieces their difference.
  test_eval::racine().score_nulle = 200;
  test_eval::racine().trait_racine = 0;
  EMPILAGE r = record_racine("8/8/4k3/8/8/4K3/8/R6r w - - 0 1");
  EXPECT_EQ(evalue_sans_pions(test_eval::etat(), &r), 0);
  EMPILAGE m = record_racine("8/8/4k1n1/8/8/4K3/8/5B2 w - - 0 1");
  EXPECT_EQ(evalue_sans_pions(test_eval::etat(), &m), 40);
}

}  // namespace
