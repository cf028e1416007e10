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

// The first capture of an exchange: what it takes, the value it leaves on
// the square, the squares it empties and whose turn is next.
struct Premiere {
  int gain = 0;
  int sur_la_case = 0;
  std::uint64_t partis = 0;
  int trait = BLANC;
  int d = 0;
};

bool premiere_prise(const EMPILAGE& r, Coup move, Premiere& p) {
  const int o = origine(move);
  p.d = destination(move);
  const int g = r.plateau[o];
  if (g == VIDE) return false;
  const int side = g < 16 ? BLANC : NOIR;
  p.partis = 1ULL << o;
  p.trait = side ^ 1;
  const int victime = r.plateau[p.d];
  p.gain = victime != VIDE ? VALEUR_ECHANGE[r.type_piece[victime]] : 0;
  p.sur_la_case = VALEUR_ECHANGE[r.type_piece[g]];
  if (genre(move) == EN_PASSANT) {
    p.gain = VALEUR_ECHANGE[PION_BLANC];
    p.partis |= 1ULL << (side == BLANC ? p.d - 8 : p.d + 8);
  } else if (genre(move) & PROMOTION) {
    static constexpr int promue[4] = {DAME, TOUR, FOU, CAVALIER};
    const int t = promue[(genre(move) >> 12) - 4];
    p.gain += VALEUR_ECHANGE[t] - VALEUR_ECHANGE[PION_BLANC];
    p.sur_la_case = VALEUR_ECHANGE[t];
  }
  return true;
}

inline int moindre(const EMPILAGE& r, int trait, std::uint64_t partis, int d) {
  return trait == BLANC ? moindre_attaquant<BLANC>(r, partis, d) : moindre_attaquant<NOIR>(r, partis, d);
}

}  // namespace

int echange(const EMPILAGE& r, Coup move) {
  Premiere p;
  if (!premiere_prise(r, move, p)) return 0;
  int gains[34];
  int n = 0;
  gains[0] = p.gain;
  int sur_la_case = p.sur_la_case;
  std::uint64_t partis = p.partis;

  // Each side in turn takes with its least valuable man.
  int trait = p.trait;
  while (n < 32) {
    const int a = moindre(r, trait, partis, p.d);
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

bool echange_atteint(const EMPILAGE& r, Coup move, int seuil) {
  Premiere p;
  if (!premiere_prise(r, move, p)) return 0 >= seuil;

  // `marge` is how far the side that would take next stands from turning
  // the answer: stopping now, the mover is `gain - seuil` over the bar.
  int marge = p.gain - seuil;
  if (marge < 0) return false;
  marge = p.sur_la_case - marge;
  if (marge <= 0) return true;  // even losing the man on the square keeps us over

  // Each side in turn takes with its least valuable man; `atteint` is the
  // answer if the side to take now declines.
  bool atteint = true;
  std::uint64_t partis = p.partis;
  for (int trait = p.trait;; trait ^= 1) {
    const int a = moindre(r, trait, partis, p.d);
    if (a < 0) break;
    atteint = !atteint;
    // Taking turns the answer; it stays turned unless losing this man
    // turns it back. A king's value makes a defended man one it never takes.
    marge = VALEUR_ECHANGE[r.type_piece[a]] - marge;
    if (marge < (atteint ? 1 : 0)) break;
    partis |= 1ULL << r.case_piece[a];
  }
  return atteint;
}

}  // namespace forte
