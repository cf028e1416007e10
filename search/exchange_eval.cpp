// Static exchange evaluation on the mailbox: the men are found through the
// piece list, their lines through the direction tables, and the squares of
// the men that have taken are marked empty, so x-rays open by themselves.
#include "search/exchange_eval.h"

#include <cstdint>

#include "board/attacks.h"
#include "board/colour_traits.h"

namespace forte {

namespace {

// The slot of colour S's least valuable man attacking d, -1 for none; of
// two alike, the first slot. `partis` marks the squares left empty since r.
template <int S>
int moindre_attaquant(const EMPILAGE& r, std::uint64_t partis, int d) {
  using C = Camp<S>;
  const auto vide = [&](int s) { return r.plateau[s] == VIDE || ((partis >> s) & 1) != 0; };
  // A pawn is the cheapest man, and it can only stand on the two squares
  // diagonally behind d.
  int pion = -1;
  const int arriere = d - C::avance;
  if (arriere >= 0 && arriere < 64) {
    const int cotes[2] = {colonne(d) > 0 ? arriere - 1 : -1, colonne(d) < 7 ? arriere + 1 : -1};
    for (const int a : cotes) {
      if (a < 0 || vide(a)) continue;
      const int g = r.plateau[a];
      if (g >= C::premier && g < C::premier + 16 && r.type_piece[g] == C::pion && (pion < 0 || g < pion)) pion = g;
    }
  }
  if (pion >= 0) return pion;
  int meilleur = -1;
  int valeur = 1 << 30;
  for (int g = C::premier; g < C::premier + 16; ++g) {
    const int a = r.case_piece[g];
    if (a < 0 || a == d || ((partis >> a) & 1) != 0) continue;
    const int t = r.type_piece[g];
    if (t == C::pion) continue;
    const int v = VALEUR_ECHANGE[t];
    if (v >= valeur) continue;
    if (attaque_depuis_si<S>(vide, t, a, d)) {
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
  std::uint64_t partis = 1ULL << o;

  int gains[34];
  int n = 0;
  const int victime = r.plateau[d];
  gains[0] = victime != VIDE ? VALEUR_ECHANGE[r.type_piece[victime]] : 0;
  int sur_la_case = VALEUR_ECHANGE[r.type_piece[g]];
  if (genre(move) == EN_PASSANT) {
    gains[0] = VALEUR_ECHANGE[PION_BLANC];
    partis |= 1ULL << (side == BLANC ? d - 8 : d + 8);
  } else if (genre(move) & PROMOTION) {
    static constexpr int promue[4] = {DAME, TOUR, FOU, CAVALIER};
    const int t = promue[(genre(move) >> 12) - 4];
    gains[0] += VALEUR_ECHANGE[t] - VALEUR_ECHANGE[PION_BLANC];
    sur_la_case = VALEUR_ECHANGE[t];
  }

  // Each side in turn takes with its least valuable man.
  int trait = side ^ 1;
  while (n < 32) {
    const int a = trait == BLANC ? moindre_attaquant<BLANC>(r, partis, d) : moindre_attaquant<NOIR>(r, partis, d);
    if (a < 0) break;
    ++n;
    gains[n] = sur_la_case - gains[n - 1];
    sur_la_case = VALEUR_ECHANGE[r.type_piece[a]];
    partis |= 1ULL << r.case_piece[a];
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
