// Mobility of queens, rooks, bishops and knights.
#include "eval/colour_helpers.h"
#include "eval/evaluation.h"

namespace eval {
namespace {

// Free squares and enemy men the colour's pieces (slots 1 to 7) reach; a
// piece other than a rook with no free square at all is shut in.
template <int US>
int mobilite_couleur(const EMPILAGE* e) {
  using C = Camp<US>;
  constexpr int ADVERSE = US == BLANC ? 0x10 : 0x00;  // slot & 0x30 of an enemy
  int score = 0;
  for (int s = C::own(S_DAME); s <= C::own(S_CAVALIER_G); ++s) {
    const int sq = e->case_piece[s];
    if (sq < 0) continue;
    const int t = e->type_piece[s];
    if (unsigned(t) > unsigned(CAVALIER)) continue;
    const Deplacement* d = table_deplacements[t][sq];
    bool libre = false;
    while (d->cible >= 0) {
      const int occ = e->plateau[d->cible];
      if (occ == VIDE) {
        ++score;
        libre = true;
        ++d;
      } else {
        if ((occ & 0x30) == ADVERSE) ++score;
        d += d->saut;
      }
    }
    if (!libre && s != C::own(S_TOUR_A) && s != C::own(S_TOUR_H)) score -= 12;
  }
  return score;
}

}  // namespace

template <bool TRACE>
int mobilite_t(const EMPILAGE* e, TraceEvaluation* t) {
  const int b = 4 * mobilite_couleur<BLANC>(e);
  const int n = 4 * mobilite_couleur<NOIR>(e);
  if constexpr (TRACE) {
    t->mobilite_couleur[BLANC] = b;
    t->mobilite_couleur[NOIR] = n;
  }
  return b - n;
}

template int mobilite_t<false>(const EMPILAGE*, TraceEvaluation*);
template int mobilite_t<true>(const EMPILAGE*, TraceEvaluation*);

}  // namespace eval

int mobilite(const EMPILAGE* record) { return eval::mobilite_t<false>(record, nullptr); }
