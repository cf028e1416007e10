// The transposition table, and the allocation of the tables the search
// uses: the transposition table, the pawn cache and the repetition tables.
#ifndef TAVORIX_HASH_TABLES_H
#define TAVORIX_HASH_TABLES_H

#include <cstddef>
#include <cstdint>

#include "board/position_keys.h"
#include "board/repetitions.h"
#include "board/types.h"
#include "eval/pawn_cache.h"

#pragma pack(push, 1)
struct S_ENTREE_HASH {
  std::uint32_t verif;      // word 1 of cle_position
  std::int16_t score;
  std::uint16_t coup;
  std::uint16_t drapeaux;   // bound 0-2, depth 3-8, ply 9-14, bit 15 kept
  std::uint8_t generation;
};
#pragma pack(pop)
static_assert(sizeof(S_ENTREE_HASH) == 11);

extern S_ENTREE_HASH* table_hash;
extern std::uint32_t nb_entrees_hash;
extern std::uint32_t masque_hash;
extern std::uint8_t generation_courante;

// Bounds held in bits 0-2 of S_ENTREE_HASH::drapeaux.
enum : int {
  BORNE_VIDE = 0, BORNE_INFERIEURE = 1, BORNE_SUPERIEURE = 2, BORNE_EXACTE = 3, BORNE_COUP = 4
};
constexpr int borne_entree(std::uint16_t d) { return d & 7; }
constexpr int profondeur_entree(std::uint16_t d) { return (d >> 3) & 0x3F; }
constexpr int niveau_entree(std::uint16_t d) { return (d >> 9) & 0x3F; }
// Depth and ply are held to 0..63; bit 15 of the old word is kept.
constexpr std::uint16_t fait_drapeaux(int borne, int profondeur, int niveau,
                                      std::uint16_t ancien = 0) {
  profondeur = profondeur < 0 ? 0 : (profondeur > 63 ? 63 : profondeur);
  niveau = niveau < 0 ? 0 : (niveau > 63 ? 63 : niveau);
  return std::uint16_t((ancien & 0x8000) | (niveau << 9) | (profondeur << 3) | (borne & 7));
}
// Mate scores are stored relative to the storing node's ply.
constexpr int score_lu(int stocke, int niveau_stocke, int niveau_lecteur) {
  if (stocke < -32000) return stocke + (niveau_lecteur - niveau_stocke);
  if (stocke > 32000) return stocke + (niveau_stocke - niveau_lecteur);
  return stocke;
}

// Allocator of the tables (malloc-like, released with std::free). Tests swap it
// to simulate a memory shortage.
using AllocationTables = void* (*)(std::size_t);
extern AllocationTables allocation_tables;

// The program's transposition table and pawn cache, sized 2^n (0: the
// default); they live until the program ends.
int alloue_tables(int n);
void libere_tables();
void efface_table_hash();
void nouvelle_generation();

#endif
