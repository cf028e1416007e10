// Pawnless endings with few pieces: drive the weaker king to the edge, or to
// the right corner, and bring the stronger king close.
#include <algorithm>

#include "board/echiquier.h"
#include "eval/colour_helpers.h"
#include "eval/evaluation.h"

namespace eval {
namespace {

struct Forces {
  int dames_tours;
  int fous;
  int cavaliers;
};

int bord(int sq) {
  const int f = colonne(sq);
  const int r = rangee(sq);
  return std::min({f, 7 - f, r, 7 - r});
}

int coin(int sq) {
  return std::min({distance(sq, A1), distance(sq, H1), distance(sq, A8), distance(sq, H8)});
}

// The two corners of one square colour: h1 and a8 are light, a1 and h8 dark.
int coin_couleur(int sq, bool clair) {
  return clair ? std::min(distance(sq, H1), distance(sq, A8)) : std::min(distance(sq, A1), distance(sq, H8));
}

// The slot whose presence says the colour's bishop runs on light squares.
constexpr int fou_cases_claires[2] = {5, 20};

// Score when US is ahead in material m: the weak king's distance to where
// it gets mated, and with fewer than two heavy pieces the kings' distance.
template <int US>
int finale_gagnante(const EMPILAGE* e, const Forces& f, int m) {
  using C = Camp<US>;
  const int faible = e->case_piece[Camp<C::Them>::roi];
  const int k = distance(e->case_piece[0], e->case_piece[16]);
  int malus = 0;
  if (f.dames_tours >= 2)
    malus = 2 * bord(faible);
  else if (f.dames_tours == 1)
    malus = k + 2 * bord(faible);
  else if (f.fous == 2)
    malus = k + 2 * coin(faible);
  else if (f.fous == 1 && f.cavaliers >= 1)
    malus = coin_couleur(faible, e->case_piece[fou_cases_claires[US]] >= 0) + k;
  return m - C::signe * malus;
}

}  // namespace
}  // namespace eval

int evalue_sans_pions(const EtatEvaluation& etat, const EMPILAGE* e) {
  using namespace eval;
  Forces forces[2] = {};
  int pieces = 0;
  int mineures = 0;
  for (int s = 0; s < 32; ++s) {
    if (s == 0 || s == 16 || e->case_piece[s] < 0) continue;
    const int c = s >> 4;
    const int t = e->type_piece[s];
    if (t == PION_BLANC + c) continue;
    ++pieces;
    if (t == DAME || t == TOUR) ++forces[c].dames_tours;
    if (t == FOU) ++forces[c].fous;
    if (t == CAVALIER) ++forces[c].cavaliers;
    if (t == FOU || t == CAVALIER) ++mineures;
  }
  // A bare king, a lone minor piece, or two knights cannot mate.
  const int d = etat.nulle;
  if (pieces == 0) return d;
  if (pieces == 1 && mineures == 1) return d;
  if (pieces == 2 && (forces[BLANC].cavaliers == 2 || forces[NOIR].cavaliers == 2)) return d;
  const int m = e->materiel;
  if (m > 0) return finale_gagnante<BLANC>(e, forces[BLANC], m);
  if (m < 0) return finale_gagnante<NOIR>(e, forces[NOIR], m);
  return 0;
}
