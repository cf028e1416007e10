// Move-path enumeration with the generator twins, for checking the rules.
#ifndef TAVORIX_PERFT_H
#define TAVORIX_PERFT_H

#include <cstdint>

#include "board/types.h"

// Leaves `depth` plies below the position of `record` with `list` its move
// list (as the generator left it) and `trait` the side to move.
std::uint64_t perft(const EMPILAGE& record, const Coup* list, int trait, int depth);

// Coordinate text with squares only and a lower-case promotion letter,
// the form perft listings are compared in ("e1g1", "e7e8q").
void texte_perft(Coup move, char out[6]);

#endif
