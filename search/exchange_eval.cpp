// Static exchange evaluation on the mailbox: the men are found through the
// piece list, their lines through the direction tables, and the men that
// have taken are lifted off a copy of the board, so x-rays open by
// themselves.
#include "search/exchange_eval.h"

#include <cstring>

#include "board/attacks.h"

namespace forte {

namespace {

// The slot of colour `side`'s least valuable man attacking d, -1 for none.
int moindre_attaquant(const EMPILAGE& r, const std::int32_t* pl, int side, int d) {
  int meilleur = -1;
  int valeur = 1 << 30;
  for (int g = 16 * side; g < 16 * side + 16; ++g) {
    const int a = r.case_piece[g];
    if (a < 0 || pl[a] != g) continue;
    const int v = VALEUR_ECHANGE[r.type_piece[g]];
    if (v >= valeur) continue;
    const int t = r.type_piece[g];
    if (side == BLANC ? attaque_depuis<BLANC>(pl, t, a, d) : attaque_depuis<NOIR>(pl, t, a, d)) {
      meilleur = g;
      valeur = v;
    }
  }
  return meilleur;
}

}  // namespace

int echange(const EMPILAGE& r, Coup move) {
  const int o = origine(move);
  const int d = destination(move);
  const int g = r.plateau[o];
  if (g == VIDE) return 0;
  const int side = g < 16 ? BLANC : NOIR;
  std::int32_t pl[64];
  std::memcpy(pl, r.plateau, sizeof pl);

  int gains[34];
  int n = 0;
  const int victime = r.plateau[d];
  gains[0] = victime != VIDE ? VALEUR_ECHANGE[r.type_piece[victime]] : 0;
  int sur_la_case = VALEUR_ECHANGE[r.type_piece[g]];
  if (genre(move) == EN_PASSANT) {
    gains[0] = VALEUR_ECHANGE[PION_BLANC];
    pl[side == BLANC ? d - 8 : d + 8] = VIDE;
  } else if (genre(move) & PROMOTION) {
    static constexpr int promue[4] = {DAME, TOUR, FOU, CAVALIER};
    const int t = promue[(genre(move) >> 12) - 4];
    gains[0] += VALEUR_ECHANGE[t] - VALEUR_ECHANGE[PION_BLANC];
    sur_la_case = VALEUR_ECHANGE[t];
  }
  pl[o] = VIDE;
  pl[d] = g;

  // Each side in turn takes with its least valuable man.
  int trait = side ^ 1;
  while (n < 32) {
    const int a = moindre_attaquant(r, pl, trait, d);
    if (a < 0) break;
    ++n;
    gains[n] = sur_la_case - gains[n - 1];
    sur_la_case = VALEUR_ECHANGE[r.type_piece[a]];
    pl[r.case_piece[a]] = VIDE;
    pl[d] = a;
    trait ^= 1;
  }
  // Back up the sequence: each side may decline to go on.
  while (n > 0) {
    if (-gains[n] < gains[n - 1]) gains[n - 1] = -gains[n];
    --n;
  }
  return gains[0];
}

}  // namespace forte
