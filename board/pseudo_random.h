// The program's pseudo-random generator: the opening book draws its choice
// from it. Reseeded by Raz and before every search; safe to seed and draw
// from any thread.
#ifndef TAVORIX_PSEUDO_RANDOM_H
#define TAVORIX_PSEUDO_RANDOM_H

#include "board/types.h"

// Starts the sequence again from a seed (tests seed it to fix the draws).
TAVORIX_API void graine_aleatoire(unsigned graine);
// Seeds it with the millisecond tick count.
TAVORIX_API void graine_horloge();
// Next number of the sequence, 0 to 2^31 - 1.
TAVORIX_API int tirage_aleatoire();

#endif
