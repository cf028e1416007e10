// Position keys, the transposition table, the pawn cache and the repetition
// tables.
#ifndef TAVORIX_HASH_TABLES_H
#define TAVORIX_HASH_TABLES_H

#include <cstddef>
#include <cstdint>

#include "board/types.h"

#pragma pack(push, 1)
struct S_ENTREE_HASH {
  std::uint32_t verif;      // word 1 of cle_position
  std::int16_t score;
  std::uint16_t coup;
  std::uint16_t drapeaux;   // bound 0-2, depth 3-8, ply 9-14, bit 15 kept
  std::uint8_t generation;
};
struct S_ENTREE_PIONS {
  std::uint32_t cle;        // word 1 of cle_pions
  std::int16_t score;
  std::uint16_t rois;       // White king square low byte, Black high byte
  std::uint8_t comptes;     // nb_pieces_noires * 16 + nb_pieces_blanches
};
struct S_ENTREE_REPET {
  std::uint32_t verif;
  std::uint8_t compte;
  std::uint8_t niveau;      // 0 game position, ply of a path mark, 255 free
};
#pragma pack(pop)
static_assert(sizeof(S_ENTREE_HASH) == 11);
static_assert(sizeof(S_ENTREE_PIONS) == 9);
static_assert(sizeof(S_ENTREE_REPET) == 6);

constexpr int TAILLE_REPETITIONS = 16384;
constexpr std::uint32_t MASQUE_REPETITIONS = 0x3FFF;

extern std::uint32_t cles_index[1024];
extern std::uint32_t cles_controle[1024];

extern S_ENTREE_HASH* table_hash;
extern std::uint32_t nb_entrees_hash;
extern std::uint32_t masque_hash;
extern std::uint8_t generation_courante;

extern S_ENTREE_PIONS* cache_pions;
extern std::uint32_t masque_pions;

// A game table for callers without a board (tests, tools): every board keeps
// its own game's history (CEchiquier::positions_partie).
extern S_ENTREE_REPET* repetitions_partie;
// The search's copy of the game's history, with the marks of its path: one for
// the program, as there is one search at a time.
extern S_ENTREE_REPET* repetitions_recherche;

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

// Slot of a position in any of the tables: key word 0 with the side to move in
// bit 0, so both sides of one position sit in an even/odd pair.
constexpr std::uint32_t indice_table(std::uint32_t cle0, int side, std::uint32_t masque) {
  return ((cle0 & ~std::uint32_t(1)) | (side != 0 ? 1u : 0u)) & masque;
}

// Additive lagged Fibonacci generator (lags 24 and 55) over a fixed seed.
class GenerateurCles {
 public:
  GenerateurCles();
  std::uint32_t suivant();

 private:
  std::uint32_t etat_[55];
  int j_;
  int k_;
};

// Next number of the fixed key generator (its sequence is part of the book
// file format).
std::uint32_t aleatoire();
// Fills the key tables; runs once per process however often it is called.
void init_cles();
constexpr int index_cle(int slot, int type, int square) {
  return type * 64 + (slot > 15 ? 512 : 0) + square;
}
void calcule_cles(EMPILAGE* record);

// Allocator of the tables (malloc-like, released with std::free). Tests swap it
// to simulate a memory shortage.
using AllocationTables = void* (*)(std::size_t);
extern AllocationTables allocation_tables;

int alloue_tables(int n);
void libere_tables();
void efface_table_hash();
void nouvelle_generation();
void efface_cache_pions();
void efface_repetitions(S_ENTREE_REPET* table);
// Copies repetitions_partie into repetitions_recherche. A search of a board's
// position starts from that board's history: CEchiquier::copie_repetitions.
void copie_repetitions();
int enregistre_position(S_ENTREE_REPET* table, int side, int irreversible, EMPILAGE* record);

#endif
