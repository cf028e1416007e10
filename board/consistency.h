// Validators of a position record and of the board object, for tests and
// debug builds.
#ifndef TAVORIX_CONSISTENCY_H
#define TAVORIX_CONSISTENCY_H

#include "board/types.h"

enum : unsigned {
  VERIFIE_STRUCTURE = 0,       // squares, square map, types, kings, castling
  VERIFIE_COMPTEURS = 1u << 0, // piece and pawn counts, material
  VERIFIE_CLES = 1u << 1,      // position and pawn keys
};

// true when the record holds together; otherwise *why (if given) names the
// first fault found.
bool empilage_coherent(const EMPILAGE& e, unsigned options, const char** why = nullptr);

// Counts and material of a record computed from its pieces.
void calcule_compteurs(EMPILAGE* e);

#endif
