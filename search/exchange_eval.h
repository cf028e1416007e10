// Static exchange evaluation: what a capture wins on its square once both
// sides have taken back with their least valuable men, each side free to
// stop. Used by the strong search to order captures and prune losing ones.
#ifndef TAVORIX_EXCHANGE_EVAL_H
#define TAVORIX_EXCHANGE_EVAL_H

#include "board/types.h"

namespace forte {

// Fixed values of the exchange, by type, in search units (400 a pawn).
constexpr int VALEUR_ECHANGE[7] = {40000, 4000, 2200, 1300, 1200, 400, 400};

// What `move` of the man on its origin wins (negative: loses) in units.
int echange(const EMPILAGE& r, Coup move);

// echange(r, move) >= seuil, found without playing the exchange out: it
// stops as soon as one side's next capture cannot change the answer.
bool echange_atteint(const EMPILAGE& r, Coup move, int seuil);

// true when the exchange of `move` is worth at least `seuil` units. Most
// answers need no exchange: a side never wins more than it takes, and never
// loses more than the man it puts on the square.
inline bool echange_au_moins(const EMPILAGE& r, Coup move, int seuil) {
  const int victime = r.plateau[destination(move)];
  int prise = victime != VIDE ? VALEUR_ECHANGE[r.type_piece[victime]] : 0;
  if (genre(move) == EN_PASSANT) prise = VALEUR_ECHANGE[PION_BLANC];
  if (genre(move) & PROMOTION) return echange_atteint(r, move, seuil);
  if (prise < seuil) return false;
  if (prise - VALEUR_ECHANGE[r.type_piece[r.plateau[origine(move)]]] >= seuil) return true;
  return echange_atteint(r, move, seuil);
}

}  // namespace forte

#endif
