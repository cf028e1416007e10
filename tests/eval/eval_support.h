// Shared set-up for the evaluation tests: one board object for the whole
// runner (its destructor frees the tables), records from FEN prepared as a
// search would, and the colour-flipped mirror of a record.
#ifndef TAVORIX_TESTS_EVAL_SUPPORT_H
#define TAVORIX_TESTS_EVAL_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>

#include "board/echiquier.h"
#include "eval/evaluation.h"
#include "search/hash_tables.h"

namespace test_eval {

inline CEchiquier& plateau() {
  static CEchiquier* echiquier = [] {
    auto* e = new CEchiquier;  // kept for the whole run: its destructor frees the tables
    if (cache_pions == nullptr) alloue_tables(16);
    return e;
  }();
  return *echiquier;
}

// The evaluation's state of these tests, as a search keeps it: prepared by
// record_racine, its draw score following the root side and the engine's
// draw score the tests set, its pawn cache the runner's.
struct RacineTest {
  EtatEvaluation etat;
  int trait_racine = BLANC;
  int score_nulle = 0;
};
inline RacineTest& racine() {
  static RacineTest r;
  return r;
}
inline const EtatEvaluation& etat() {
  RacineTest& r = racine();
  r.etat.nulle = nulle_pour_blancs(r.trait_racine, r.score_nulle);
  r.etat.cache_pions = cache_pions;
  r.etat.masque_pions = masque_pions;
  return r.etat;
}

// Square from its name, "e4" -> 28.
constexpr int sq(const char* n) { return (n[0] - 'a') + 8 * (n[1] - '1'); }

// The record of a FEN position as the board leaves it (keys computed),
// without the preparation. Fails the test on a refused FEN.
inline EMPILAGE record_brut(const char* fen, int* side = nullptr) {
  CEchiquier& b = plateau();
  const int r = b.LitForsythe(fen);
  EXPECT_EQ(r, 0) << fen;
  EMPILAGE e;
  std::memcpy(&e, b.empilage, sizeof e);
  b.CopieEmp(&e);
  calcule_cles(&e);
  if (side) *side = b.trait;
  return e;
}

// The same, prepared as the root of a search with that side to move.
inline EMPILAGE record_racine(const char* fen, int* side = nullptr) {
  int s = 0;
  EMPILAGE e = record_brut(fen, &s);
  racine().trait_racine = s;
  etat();
  prepare_evaluation(racine().etat, &e);
  if (side) *side = s;
  return e;
}

// Colours exchanged and the board turned upside down: slot s becomes s ^ 16,
// square q becomes q ^ 56, the pawn types swap, and so do the castling words,
// counts and signs of the balances. Keys are recomputed.
inline EMPILAGE miroir(const EMPILAGE& a) {
  EMPILAGE b;
  std::memcpy(&b, &a, sizeof b);
  for (int q = 0; q < 64; ++q) {
    const int s = a.plateau[q];
    b.plateau[q ^ 56] = s == VIDE ? VIDE : s ^ 16;
  }
  for (int s = 0; s < 32; ++s) {
    const int q = a.case_piece[s];
    b.case_piece[s ^ 16] = q < 0 ? q : q ^ 56;
    const int t = a.type_piece[s];
    b.type_piece[s ^ 16] = t == PION_BLANC ? PION_NOIR : t == PION_NOIR ? PION_BLANC : t;
    b.valeur_piece[s ^ 16] = a.valeur_piece[s];
  }
  b.type_piece[32] = a.type_piece[32];
  b.petit_roque_blanc = a.petit_roque_noir;
  b.petit_roque_noir = a.petit_roque_blanc;
  b.grand_roque_blanc = a.grand_roque_noir;
  b.grand_roque_noir = a.grand_roque_blanc;
  b.nb_pieces_blanches = a.nb_pieces_noires;
  b.nb_pieces_noires = a.nb_pieces_blanches;
  b.nb_pions_blancs = a.nb_pions_noirs;
  b.nb_pions_noirs = a.nb_pions_blancs;
  b.materiel = -a.materiel;
  b.score_positionnel = -a.score_positionnel;
  calcule_cles(&b);
  return b;
}

// The root side and the draw score, saved and restored around a test that
// changes them.
struct GardeNulle {
  int trait = racine().trait_racine;
  int nulle = racine().score_nulle;
  ~GardeNulle() {
    racine().trait_racine = trait;
    racine().score_nulle = nulle;
  }
};

}  // namespace test_eval

#endif
