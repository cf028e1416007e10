// Properties over many positions: the colour-flipped mirror scores the same
// for the other side to move, and every result is a multiple of 3. Each root
// is checked together with the records one legal move away, which carry the
// root's phase, counts and piece-square sum the way a search's children do.
#include <gtest/gtest.h>

#include <vector>

#include "board/move_generator.h"
#include "eval_support.h"

namespace {

using test_eval::GardeNulle;
using test_eval::miroir;
using test_eval::plateau;
using test_eval::record_brut;

const char* const positions[] = {
    // Openings (phase 0).
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkbnr/pppppppp/8/8/8/2P2P2/PP1PP1PP/RNBQKBNR b KQkq - 0 1",
    "rnb1kbnr/pppp1ppp/8/4p1q1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 3",
    "rnbqkbnr/pppppp1B/6p1/8/8/8/PPPPPPPP/RNBQK1NR b KQkq - 0 1",
    "rnbqkbnr/p1pppppp/1p6/8/N7/2P5/PP1PPPPP/R1BQKBNR w KQkq - 0 1",
    // Middlegames (phases 1 and 2).
    "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2kr1bnr/pppq1ppp/2n5/3pp3/3PP1b1/2N2N2/PPPQBPPP/R3K2R w KQ - 0 8",
    "rnbq1rk1/ppppppbp/5np1/8/2PP4/2N2NP1/PP2PPBP/R1BQK2R w KQ - 0 6",
    "r2q1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/R2Q1RK1 b - - 0 10",
    "r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/QQ2K2R w Kkq - 0 1",
    "r2q1rk1/pp3pbR/2n3pp/8/8/2N5/PP2QPPP/4R1K1 w - - 0 1",
    "r1bqk2r/pppp1Npp/2n2n2/2b1p3/2B1P3/8/PPPP1PPP/RNBQK2R b KQkq - 0 5",
    // Few pieces (phase 3).
    "4k3/8/8/8/8/P7/rB6/4K3 b - - 0 1",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 40",
    "6k1/1R3ppp/8/8/8/8/5PPP/2r3K1 w - - 0 1",
    "8/8/8/3k4/8/8/4P3/R3K1n1 b - - 0 1",
    "4k3/8/8/8/6p1/8/8/4KB2 w - - 0 1",
    "8/pp3k2/8/2P5/8/8/5PPK/4r2R b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/1P6/8/8/8/2k5/8/4K2q w - - 0 1",
    // Pawn endings (phase 4).
    "4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1",
    "8/8/8/4P3/8/4k3/8/4K3 w - - 0 1",
    "3k4/8/3KP3/8/8/8/8/8 w - - 0 1",
    "8/8/3k4/8/3K4/8/4P3/8 b - - 0 1",
    "8/8/8/8/3p4/8/8/k6K b - - 0 1",
    "8/p7/8/1P6/K1k3p1/6P1/7P/8 w - - 0 1",
    "8/k1P5/8/1K6/8/8/8/8 w - - 0 1",
    "K1k5/8/P7/8/8/8/8/8 w - - 0 1",
    // Pawnless endings (phase 5).
    "k7/8/K7/8/8/8/8/7R w - - 0 1",
    "8/8/8/3k4/8/3K4/8/7R b - - 0 1",
    "7k/8/5K2/8/8/8/8/1N3B2 w - - 0 1",
    "7k/8/5K2/8/8/8/8/1NB5 w - - 0 1",
    "8/8/8/4k3/8/8/8/2B1KB2 w - - 0 1",
    "8/8/4k3/8/8/4K3/8/R6r w - - 0 1",
    "8/8/4k3/8/8/4K3/8/8 w - - 0 1",
    "8/8/4k3/8/8/4K3/8/5NN1 w - - 0 1",
    "8/8/8/2k5/8/8/3r4/4K2Q w - - 0 1",
    "8/8/8/8/4k3/8/2q5/K7 b - - 0 1",
};

// A root as the search sees it, with the records its legal moves lead to.
struct Famille {
  EMPILAGE racine;
  int trait;
  std::vector<EMPILAGE> enfants;
};

// Prepares the root for a search by `trait` and plays every move of `coups`
// on a copy of it.
void prepare(Famille& f, const std::vector<Coup>& coups) {
  test_eval::racine().trait_racine = f.trait;
  prepare_evaluation(test_eval::racine().etat, &f.racine);
  f.enfants.clear();
  for (Coup c : coups) {
    EMPILAGE e = f.racine;
    const Coup r = (f.trait == BLANC ? GenereNoirs : GenereBlancs)(nullptr, c, &e);
    ASSERT_FALSE(r & COUP_ILLEGAL);
    calcule_cles(&e);
    f.enfants.push_back(e);
  }
}

std::vector<Coup> coups_legaux(const char* fen, EMPILAGE* racine, int* trait) {
  *racine = record_brut(fen, trait);
  std::vector<Coup> v;
  for (const Coup* p = plateau().liste_coups; *p != 0; ++p)
    if (!(*p & COUP_ILLEGAL)) v.push_back(*p);
  return v;
}

// The move seen in the mirror: squares turned upside down, kind kept.
Coup coup_miroir(Coup c) { return fait_coup(origine(c) ^ 56, destination(c) ^ 56, genre(c)); }

int evalue_a_froid(int side, EMPILAGE e) {
  efface_cache_pions();  // each score computed afresh: no cache history
  return evalue_position(test_eval::etat(), side, &e);
}

TEST(Symmetry, MirrorScoresTheSameForTheOtherSideToMove) {
  GardeNulle garde;
  test_eval::racine().score_nulle = 40;  // a draw limit that changes sign with the root side
  int comptes = 0;
  for (const char* fen : positions) {
    Famille a;
    const std::vector<Coup> coups = coups_legaux(fen, &a.racine, &a.trait);
    Famille b;
    b.racine = miroir(a.racine);
    b.trait = 1 - a.trait;
    std::vector<Coup> coups_b;
    for (Coup c : coups) coups_b.push_back(coup_miroir(c));

    // The original first: the preparation's globals belong to its root.
    prepare(a, coups);
    std::vector<int> scores[2];
    for (int side = 0; side < 2; ++side) {
      scores[side].push_back(evalue_a_froid(side, a.racine));
      for (const EMPILAGE& e : a.enfants) scores[side].push_back(evalue_a_froid(side, e));
    }
    const EMPILAGE racine_a = a.racine;

    prepare(b, coups_b);
    EXPECT_EQ(b.racine.phase_jeu, racine_a.phase_jeu) << fen;
    EXPECT_EQ(b.racine.materiel, -racine_a.materiel) << fen;
    EXPECT_EQ(b.racine.score_positionnel, -racine_a.score_positionnel) << fen;
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(evalue_a_froid(1 - side, b.racine), scores[side][0]) << fen << " side " << side;
      for (std::size_t i = 0; i < b.enfants.size(); ++i) {
        EXPECT_EQ(evalue_a_froid(1 - side, b.enfants[i]), scores[side][i + 1])
            << fen << " after move " << i << " side " << side;
        ++comptes;
      }
    }
  }
  EXPECT_GT(comptes, 1000);  // the children really were generated
}

// The mirror itself flips slot for slot: a check on the test's own tool.
TEST(Symmetry, MirrorOfTheMirrorIsTheRecord) {
  for (const char* fen : positions) {
    const EMPILAGE e = record_brut(fen);
    const EMPILAGE m = miroir(e);
    const EMPILAGE mm = miroir(m);
    EXPECT_EQ(std::memcmp(&mm, &e, sizeof e), 0) << fen;
    EXPECT_EQ(m.case_piece[16], e.case_piece[0] ^ 56) << fen;
  }
}

TEST(Symmetry, EveryResultIsAMultipleOfThree) {
  GardeNulle garde;
  int comptes = 0;
  for (const int nulle : {0, 1, -2, 200}) {
    test_eval::racine().score_nulle = nulle;
    for (const char* fen : positions) {
      Famille a;
      const std::vector<Coup> coups = coups_legaux(fen, &a.racine, &a.trait);
      prepare(a, coups);
      efface_cache_pions();  // here the cache is shared as in a search
      for (int side = 0; side < 2; ++side) {
        EMPILAGE r = a.racine;
        EXPECT_EQ(evalue_position(test_eval::etat(), side, &r) % 3, 0) << fen << " nulle " << nulle;
        for (EMPILAGE e : a.enfants) {
          EXPECT_EQ(evalue_position(test_eval::etat(), side, &e) % 3, 0) << fen << " nulle " << nulle;
          ++comptes;
        }
      }
    }
  }
  EXPECT_GT(comptes, 4000);
}

}  // namespace
