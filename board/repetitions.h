// Repetition tables: the positions of a game since its last irreversible
// move; each search keeps its copy of them with the marks of its path
// (Recherche::repetitions).
#ifndef TAVORIX_REPETITIONS_H
#define TAVORIX_REPETITIONS_H

#include <cstdint>

#include "board/types.h"

#pragma pack(push, 1)
struct S_ENTREE_REPET {
  std::uint32_t verif;
  std::uint8_t compte;
  std::uint8_t niveau;      // 0 game position, ply of a path mark, 255 free
};
#pragma pack(pop)
static_assert(sizeof(S_ENTREE_REPET) == 6);

constexpr int TAILLE_REPETITIONS = 16384;
constexpr std::uint32_t MASQUE_REPETITIONS = 0x3FFF;

// A game table for callers without a board (tests, tools): every board keeps
// its own game's history (CEchiquier::positions_partie).
extern S_ENTREE_REPET* repetitions_partie;

void efface_repetitions(S_ENTREE_REPET* table);
// Enters the position of record (side to move `side`) in table after a move,
// irreversible or not: computes its keys and counts its half-moves. Returns
// its number of occurrences, or 100 on the hundredth reversible half-move.
int enregistre_position(S_ENTREE_REPET* table, int side, int irreversible, EMPILAGE* record);
// Takes the position of record (keys already computed) out of table: a
// position where en passant may be taken never comes back, as the capture is
// gone a move later, so it is not one of the positions that repeat.
void oublie_position(S_ENTREE_REPET* table, int side, const EMPILAGE* record);

#endif
