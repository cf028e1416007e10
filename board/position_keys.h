// Position keys: the fixed key generator, the key tables and the keys of a
// record. The generator's sequence belongs to the book file format.
#ifndef TAVORIX_POSITION_KEYS_H
#define TAVORIX_POSITION_KEYS_H

#include <cstdint>

#include "board/types.h"

extern std::uint32_t cles_index[1024];
extern std::uint32_t cles_controle[1024];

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

// Next number of the fixed key generator.
std::uint32_t aleatoire();
// Fills the key tables; runs once per process however often it is called.
void init_cles();

// Key of a man: slot colour, type and square.
constexpr int index_cle(int slot, int type, int square) {
  return type * 64 + (slot > 15 ? 512 : 0) + square;
}
// Key of a colour's castling combination, past the keys of its men: each
// right still available adds its bit; a castled or lost right counts the same.
constexpr int indice_roque(int couleur, int petit, int grand) {
  return (couleur == BLANC ? 448 : 960) + 2 * (petit == 0 ? 1 : 0) + (grand == 0 ? 1 : 0);
}

inline void xor_cle(std::uint32_t* cle, int i) {
  cle[0] ^= cles_index[i];
  cle[1] ^= cles_controle[i];
}

// Slot of a position in any of the tables: key word 0 with the side to move in
// bit 0, so both sides of one position sit in an even/odd pair.
constexpr std::uint32_t indice_table(std::uint32_t cle0, int side, std::uint32_t masque) {
  return ((cle0 & ~std::uint32_t(1)) | (side != 0 ? 1u : 0u)) & masque;
}

// Position and pawn keys of a record, from scratch.
void calcule_cles(EMPILAGE* record);

#endif
