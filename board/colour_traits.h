// Per-colour constants: every colour twin of the board's generator, the
// search and the evaluation names its side's facts through this one table.
// Squares and slots given "as White sees them" turn into the colour's real
// ones with rel() and own().
#ifndef TAVORIX_COLOUR_TRAITS_H
#define TAVORIX_COLOUR_TRAITS_H

#include <cstdint>

#include "board/types.h"

#if defined(__GNUC__)
#define TAVORIX_INLINE inline __attribute__((always_inline))
#else
#define TAVORIX_INLINE inline
#endif

using Champ = std::int32_t EMPILAGE::*;

template <int Us>
struct Camp {
  static_assert(Us == BLANC || Us == NOIR);
  static constexpr int Them = Us ^ 1;

  // Slots: ours premier..premier+15, king first, rooks on +2 (a-file) and
  // +3 (h-file).
  static constexpr int premier = 16 * Us;
  static constexpr int premier_adverse = 16 * Them;
  static constexpr int roi = premier, roi_adverse = premier_adverse;
  static constexpr int tour_roi = premier + 3, tour_dame = premier + 2;
  static constexpr int tour_roi_adverse = premier_adverse + 3;
  static constexpr int tour_dame_adverse = premier_adverse + 2;
  // slot & 0x30 of our men and of the enemy's.
  static constexpr int bits = Us == BLANC ? 0x00 : 0x10;
  static constexpr int bits_adverses = Us == BLANC ? 0x10 : 0x00;
  static constexpr int pion = PION_BLANC + Us, pion_adverse = PION_BLANC + Them;

  // materiel and the piece-square sum count for White.
  static constexpr int signe = Us == BLANC ? 1 : -1;
  static constexpr int avance = 8 * signe;  // one step forward
  static constexpr int miroir = Us == BLANC ? 0 : 56;
  static constexpr int rangee_base = miroir;         // first square of our back rank
  static constexpr int deuxieme = miroir ^ 8;        // of our second rank
  static constexpr int quatrieme = miroir ^ 24;      // of the rank our double step reaches
  static constexpr int septieme = miroir ^ 48;       // of our seventh rank

  static constexpr Champ petit = Us == BLANC ? &EMPILAGE::petit_roque_blanc : &EMPILAGE::petit_roque_noir;
  static constexpr Champ grand = Us == BLANC ? &EMPILAGE::grand_roque_blanc : &EMPILAGE::grand_roque_noir;
  static constexpr Champ petit_adverse = Us == BLANC ? &EMPILAGE::petit_roque_noir : &EMPILAGE::petit_roque_blanc;
  static constexpr Champ grand_adverse = Us == BLANC ? &EMPILAGE::grand_roque_noir : &EMPILAGE::grand_roque_blanc;
  static constexpr Champ nb_pions = Us == BLANC ? &EMPILAGE::nb_pions_blancs : &EMPILAGE::nb_pions_noirs;
  static constexpr Champ nb_pieces = Us == BLANC ? &EMPILAGE::nb_pieces_blanches : &EMPILAGE::nb_pieces_noires;
  static constexpr Champ nb_pions_adverses = Us == BLANC ? &EMPILAGE::nb_pions_noirs : &EMPILAGE::nb_pions_blancs;
  static constexpr Champ nb_pieces_adverses =
      Us == BLANC ? &EMPILAGE::nb_pieces_noires : &EMPILAGE::nb_pieces_blanches;
  static constexpr Coup roque_petit = Us == BLANC ? ROQUE_BLANC_PETIT : ROQUE_NOIR_PETIT;
  static constexpr Coup roque_grand = Us == BLANC ? ROQUE_BLANC_GRAND : ROQUE_NOIR_GRAND;

  // A square as this colour sees it (a1 is its own corner) and back.
  static constexpr int rel(int sq) { return sq ^ miroir; }
  static constexpr int rang(int sq) { return (sq ^ miroir) >> 3; }
  // Slots numbered as White's (0 king ... 8-15 pawns).
  static constexpr int own(int s) { return s + premier; }
  static constexpr int theirs(int s) { return s + premier_adverse; }
};

#endif
