// Record accessors shared by the evaluation files. A term is written once
// for the colour US, with squares given as White sees them (Camp<US>::rel()
// turns them into real squares) and slots numbered as White's (own() and
// theirs() add the colour's slot base).
#ifndef TAVORIX_EVAL_COLOUR_HELPERS_H
#define TAVORIX_EVAL_COLOUR_HELPERS_H

#include "board/colour_traits.h"
#include "board/move_tables.h"
#include "board/types.h"
#include "eval/evaluation.h"

namespace eval {

// The root counts the preparation took, for the colour US.
template <int US>
inline int pieces_racine(const EtatEvaluation& r) {
  return US == BLANC ? r.pieces_blanches_racine : r.pieces_noires_racine;
}
template <int US>
inline int pions_racine(const EtatEvaluation& r) {
  return US == BLANC ? r.pions_blancs_racine : r.pions_noirs_racine;
}

// Slot tests on a square given as White sees it, for the colour that owns
// the slots named. Slot classes go by the slot, not by its current type.
template <int US>
inline int occupant(const EMPILAGE* e, int sq_rel) {
  return e->plateau[Camp<US>::rel(sq_rel)];
}
inline bool dans(int s, int premier, int dernier) {
  return unsigned(s - premier) <= unsigned(dernier - premier);
}
// Slot `slot` of colour C (numbered as White's) stands on the square.
template <int US, int C>
inline bool slot_sur(const EMPILAGE* e, int sq_rel, int slot) {
  return occupant<US>(e, sq_rel) == slot + 16 * C;
}
template <int US, int C>
inline bool pion_sur(const EMPILAGE* e, int sq_rel) {
  return dans(occupant<US>(e, sq_rel), 8 + 16 * C, 15 + 16 * C);
}
template <int US, int C>
inline bool cavalier_sur(const EMPILAGE* e, int sq_rel) {
  return dans(occupant<US>(e, sq_rel), 6 + 16 * C, 7 + 16 * C);
}
template <int US, int C>
inline bool fou_sur(const EMPILAGE* e, int sq_rel) {
  return dans(occupant<US>(e, sq_rel), 4 + 16 * C, 5 + 16 * C);
}
template <int US, int C>
inline bool tour_sur(const EMPILAGE* e, int sq_rel) {
  return dans(occupant<US>(e, sq_rel), 2 + 16 * C, 3 + 16 * C);
}
// By type: the type of an empty square reads -1 (type_piece[32]).
template <int US>
inline bool type_sur(const EMPILAGE* e, int sq_rel, int type) {
  return e->type_piece[occupant<US>(e, sq_rel)] == type;
}
template <int US>
inline bool occupee(const EMPILAGE* e, int sq_rel) {
  return occupant<US>(e, sq_rel) != VIDE;
}

inline int distance(int a, int b) { return table_distances[a][b]; }

// Square of the first slot of the colour's pawn slots that still holds a
// pawn, -1 when none does.
template <int US>
inline int premier_pion(const EMPILAGE* e) {
  for (int s = Camp<US>::own(8); s <= Camp<US>::own(15); ++s)
    if (e->case_piece[s] >= 0 && e->type_piece[s] == Camp<US>::pion) return e->case_piece[s];
  return -1;
}

// Squares named as White sees them.
enum : int {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8
};

// Slots numbered as White's.
enum : int {
  S_ROI = 0, S_DAME = 1, S_TOUR_A = 2, S_TOUR_H = 3, S_FOU_C = 4, S_FOU_F = 5,
  S_CAVALIER_B = 6, S_CAVALIER_G = 7, S_PION_A = 8, S_PION_B = 9, S_PION_C = 10,
  S_PION_D = 11, S_PION_E = 12, S_PION_F = 13, S_PION_G = 14, S_PION_H = 15
};

// Sub-scores with an optional trace (the evaluation tool's view of the terms).
template <bool TRACE>
int evalue_pions_t(const EtatEvaluation& etat, EMPILAGE* record, int side, TraceEvaluation* trace);
template <bool TRACE>
int mobilite_t(const EMPILAGE* record, TraceEvaluation* trace);

}  // namespace eval

#endif
