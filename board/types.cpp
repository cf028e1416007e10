// Constant tables of the initial array and the piece letters.
#include "board/types.h"

// Gives each of the 32 slots its starting square, type and value, White's in 0-15 and Black's in
// 16-31, with piece letters indexed by type and the test for moves that end a run of reversible
// ones.
const int cases_initiales[32] = {4,  3,  0,  7,  2,  5,  1,  6,  8,  9,  10, 11, 12, 13, 14, 15,
                                 60, 59, 56, 63, 58, 61, 57, 62, 48, 49, 50, 51, 52, 53, 54, 55};
const int types_initiaux[32] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5,
                                0, 1, 2, 2, 3, 3, 4, 4, 6, 6, 6, 6, 6, 6, 6, 6};
const int valeurs_initiales[32] = {4400, 4000, 2200, 2200, 1300, 1300, 1200, 1200,
                                   400,  400,  400,  400,  400,  400,  400,  400,
                                   4400, 4000, 2200, 2200, 1300, 1300, 1200, 1200,
                                   400,  400,  400,  400,  400,  400,  400,  400};

const char lettres_francaises[8] = "RDTFCPP";
const char lettres_anglaises[8] = "KQRBNPP";
const char* lettres_pieces = lettres_francaises;

// Needs the record from before the move, with the mover still on its origin.
int coup_irreversible(Coup coup, const EMPILAGE* record) {
  const int o = origine(coup);
  const int d = destination(coup);
  const int s = record->plateau[o];
  // Both pawn types, 5 and 6, pass.
  if (s != VIDE && record->type_piece[s] >= PION_BLANC) return 1;
  if (record->plateau[d] != VIDE) return 1;
  return genre(coup) != 0 ? 1 : 0;
}
