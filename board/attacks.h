// The attack test of the engine: is a square attacked by a colour's men?
// The board's generator asks it for legality, the search for legality and
// check.
#ifndef TAVORIX_ATTACKS_H
#define TAVORIX_ATTACKS_H

#include <cstdint>

#include "board/colour_traits.h"
#include "board/move_tables.h"
#include "board/types.h"

// 1 when A's man of type t on square a attacks square k, the squares
// between them being empty where vide(s) says so.
template <int A, class Vide>
TAVORIX_INLINE bool attaque_depuis_si(Vide vide, int t, int a, int k) {
  using C = Camp<A>;
  const int dir = table_directions[a][k];
  if (dir == 0) return false;
  switch (classe_direction[dir < 0 ? -dir : dir]) {
    case 1:
      if (t == DAME || t == TOUR) {
        int s = a + dir;
        while (s != k && vide(s)) s += dir;
        return s == k;
      }
      return t == ROI && a + dir == k;
    case 2:
      if (t == DAME || t == FOU) {
        int s = a + dir;
        while (s != k && vide(s)) s += dir;
        return s == k;
      }
      // A pawn attacks one diagonal step forward.
      if (t == C::pion) return a + dir == k && (C::avance > 0 ? dir > 0 : dir < 0);
      return t == ROI && a + dir == k;
    case 3:
      return t == CAVALIER;
    default:
      return false;
  }
}

// The same on the map pl.
template <int A>
TAVORIX_INLINE bool attaque_depuis(const std::int32_t* pl, int t, int a, int k) {
  return attaque_depuis_si<A>([pl](int s) { return pl[s] == VIDE; }, t, a, k);
}

// 1 when square k is attacked by a man of colour A. Squares and the map
// come from case_piece and plateau, types from type_piece: the board's
// legality test moves the squares alone and keeps the types of the record
// (a promotion only changes a type of the side that moved). AvecRoi false
// leaves A's king out, for a check test after a legal move (a king never
// gives check).
template <int A, bool AvecRoi = true>
TAVORIX_INLINE bool attaquee(const std::int32_t* cp, const std::int32_t* pl, const std::int32_t* tp, int k) {
  using C = Camp<A>;
  for (int g = AvecRoi ? C::premier : C::premier + 1; g < C::premier + 16; ++g) {
    const int a = cp[g];
    if (a >= 0 && attaque_depuis<A>(pl, tp[g], a, k)) return true;
  }
  return false;
}

template <int A, bool AvecRoi = true>
TAVORIX_INLINE bool attaquee(const EMPILAGE& w, int k) {
  return attaquee<A, AvecRoi>(w.case_piece, w.plateau, w.type_piece, k);
}

#endif
