// The initial position's record and reversible moves on it, for the tests
// of the keys and of the repetition tables.
#ifndef TAVORIX_TEST_RECORD_FIXTURES_H
#define TAVORIX_TEST_RECORD_FIXTURES_H

#include <cstring>

#include "board/types.h"

namespace fixtures_record {

inline EMPILAGE position_initiale() {
  EMPILAGE r;
  std::memset(&r, 0, sizeof r);
  for (int sq = 0; sq < 64; ++sq) r.plateau[sq] = VIDE;
  for (int s = 0; s < 32; ++s) {
    r.case_piece[s] = cases_initiales[s];
    r.type_piece[s] = types_initiaux[s];
    r.valeur_piece[s] = valeurs_initiales[s];
    r.plateau[cases_initiales[s]] = s;
  }
  r.type_piece[32] = -1;
  return r;
}

// A reversible move: no capture, no pawn, no castling.
inline void deplace(EMPILAGE& r, int from, int to) {
  const int s = r.plateau[from];
  r.plateau[to] = s;
  r.plateau[from] = VIDE;
  r.case_piece[s] = to;
}

constexpr int G1 = 6, F3 = 21, B1 = 1, C3 = 18, G8 = 62, F6 = 45, B8 = 57, C6 = 42;

}  // namespace fixtures_record

#endif
