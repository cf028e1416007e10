// Legal move generation by copy-make, with check, mate and stalemate.
#ifndef TAVORIX_MOVE_GENERATOR_H
#define TAVORIX_MOVE_GENERATOR_H

#include "board/types.h"

// Applies a White move (0 for none) to the record, and, when a list is given,
// lists Black's replies with the illegal ones marked 0x8000. Result: the move,
// the move | 0x8000 when it was illegal, 0x10000 mate, 0x20000 stalemate.
// The list needs TAILLE_LISTE_COUPS words.
TAVORIX_API Coup GenereNoirs(Coup* list, Coup move, EMPILAGE* record);
// The same for a Black move and White's replies.
TAVORIX_API Coup GenereBlancs(Coup* list, Coup move, EMPILAGE* record);

// 1 when square k is attacked by the pieces of colour `attaquant`.
int case_attaquee(const EMPILAGE* record, int attaquant, int k);

#endif
