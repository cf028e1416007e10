// The pawn cache: pawn scores by pawn key, sized with the transposition
// table by whoever allocates the tables.
#ifndef TAVORIX_PAWN_CACHE_H
#define TAVORIX_PAWN_CACHE_H

#include <cstdint>

#pragma pack(push, 1)
struct S_ENTREE_PIONS {
  std::uint32_t cle;        // word 1 of cle_pions
  std::int16_t score;
  std::uint16_t rois;       // White king square low byte, Black high byte
  std::uint8_t comptes;     // nb_pieces_noires * 16 + nb_pieces_blanches
};
#pragma pack(pop)
static_assert(sizeof(S_ENTREE_PIONS) == 9);

// Null until allocated: the evaluation then scores pawns without a cache.
extern S_ENTREE_PIONS* cache_pions;
extern std::uint32_t masque_pions;

void efface_cache_pions();

#endif
