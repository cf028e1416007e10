// Pawn structure, passed pawns, king and pawn against king, and the pawn
// cache.
#include <cstdint>
#include <cstdlib>

#include "eval/colour_helpers.h"
#include "eval/evaluation.h"
#include "eval/pawn_cache.h"

const char* const noms_termes_pions[NB_TERMES_PIONS] = {
    "structure", "passed pawns", "king and pawn", "king proximity"};

namespace eval {
namespace {

// Per file, as each colour sees its own pawns: tete is the relative rank of
// the most advanced pawn, queue 7 minus the relative rank of the rearmost
// (its distance to the last rank). 0 means no pawn of the colour there.
struct Colonnes {
  int tete[2][8];
  int queue[2][8];
  int nb[2];
};

template <int US>
void resume(const EMPILAGE* e, Colonnes& c) {
  using C = Camp<US>;
  for (int s = C::own(8); s <= C::own(15); ++s) {
    const int sq = e->case_piece[s];
    if (sq < 0 || e->type_piece[s] != C::pion) continue;
    ++c.nb[US];
    const int f = colonne(sq);
    const int r = C::rang(sq);
    if (r > c.tete[US][f]) c.tete[US][f] = r;
    if (7 - r > c.queue[US][f]) c.queue[US][f] = 7 - r;
  }
}

// Doubled, backward and isolated pawns and islands, as a penalty.
template <int US>
int defauts(const Colonnes& c) {
  const int* tete = c.tete[US];
  const int* queue = c.queue[US];
  int ilots = 0, isoles = 0, arrieres = 0, colonnes = 0;
  for (int f = 0; f < 8; ++f) {
    if (tete[f] == 0) continue;
    ++colonnes;
    const bool gauche = f > 0 && tete[f - 1] != 0;
    const bool droite = f < 7 && tete[f + 1] != 0;
    if (!droite) ++ilots;
    if (!gauche && !droite) {
      isoles += tete[f] + queue[f] != 7 ? 2 : 1;
    } else if (f == 7 || droite) {
      if ((f == 0 || queue[f] > queue[f - 1]) && (f == 7 || queue[f] > queue[f + 1])) ++arrieres;
    }
  }
  const int doubles = c.nb[US] - colonnes;
  return 30 * doubles + 15 * arrieres + 40 * isoles + 20 * ilots;
}

struct Passes {
  int score;  // good for the colour
  int cible;  // real square of the proximity target, -1 for none
  int rang;   // its rank as the colour sees it
};

// The colour's passed pawns with their connected runs; `adverse_au_trait`
// is 1 when the defending side is to move.
template <int US>
Passes passes(const EMPILAGE* e, const Colonnes& c, int adverse_au_trait) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  const int* tete = c.tete[US];
  const int* queue = c.queue[THEM];
  const int pieces_adverses = (e->*Camp<THEM>::nb_pieces);
  const int k = 40 - 5 * pieces_adverses;
  const int roi_adverse = e->case_piece[Camp<THEM>::roi];
  int score = 0, run = 0, meilleur = 0, dernier = -1;
  for (int f = 0; f < 8; ++f) {
    const int a = tete[f];
    const bool passe = a > queue[f] && (f == 0 || a >= queue[f - 1]) && (f == 7 || a >= queue[f + 1]);
    if (passe) {
      // Rule of the square, only against a lone king.
      const bool imprenable =
          pieces_adverses == 0 &&
          (C::rang(roi_adverse) < a - adverse_au_trait ||
           std::abs(colonne(roi_adverse) - f) > 7 - a + adverse_au_trait);
      score += imprenable ? 600 * a : k * a;
      ++run;
      if (a > meilleur) meilleur = a;
      dernier = f;
    } else {
      if (run >= 2) score += (tete[f - 1] + run) * k;
      run = 0;
    }
  }
  if (run >= 2) score += (tete[7] + run) * k;
  if (meilleur > 0) return {score, C::rel(dernier + 8 * meilleur), meilleur};
  return {score, -1, 0};
}

// King and one pawn against king, no pieces left. Returns true with the
// whole pawn score in *fin when the pawn runs home alone.
template <int US>
bool roi_pion(const EMPILAGE* e, int adverse_au_trait, int* fin, int* bonus) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  const int s = premier_pion<US>(e);
  if (s < 0) return false;
  const int r = C::rang(s);
  const int roi = e->case_piece[C::roi];
  const int roi_adverse = e->case_piece[Camp<THEM>::roi];
  if (C::rang(roi_adverse) < r - adverse_au_trait ||
      std::abs(colonne(roi_adverse) - colonne(s)) > 7 - r + adverse_au_trait) {
    *fin = C::signe * (2000 + 266 * r);
    return true;
  }
  const int rr = C::rang(roi);
  if (colonne(roi) == colonne(roi_adverse) && C::rang(roi_adverse) == rr + 2 &&
      (r == 5 ||
       (r == 4 && rr > 4) ||
       (r <= 3 && rr > r && adverse_au_trait)))
    *bonus = 335;
  return false;
}

template <int US>
int proximite(const EMPILAGE* e, const Passes& p) {
  if (p.cible < 0) return 0;
  const int roi = e->case_piece[Camp<US>::roi];
  const int roi_adverse = e->case_piece[Camp<Camp<US>::Them>::roi];
  return 2 * p.rang * (distance(roi_adverse, p.cible) - distance(roi, p.cible));
}

template <bool TRACE>
int calcule_pions(const EMPILAGE* e, int side, TraceEvaluation* t, bool* stocker) {
  Colonnes c{};
  resume<BLANC>(e, c);
  resume<NOIR>(e, c);
  const int defauts_blancs = defauts<BLANC>(c);
  const int defauts_noirs = defauts<NOIR>(c);
  const Passes pb = passes<BLANC>(e, c, side != BLANC);
  const Passes pn = passes<NOIR>(e, c, side != NOIR);
  int score = defauts_noirs - defauts_blancs + pb.score - pn.score;
  if constexpr (TRACE) {
    t->pions_calcules = 1;
    t->pions[TP_STRUCTURE][BLANC] = -defauts_blancs;
    t->pions[TP_STRUCTURE][NOIR] = -defauts_noirs;
    t->pions[TP_PASSES][BLANC] = pb.score;
    t->pions[TP_PASSES][NOIR] = pn.score;
  }
  if (e->phase_jeu == 4) {
    int fin = 0;
    int bonus[2] = {0, 0};
    bool seul = false;
    if (e->nb_pions_blancs == 1 && e->nb_pions_noirs == 0)
      seul = roi_pion<BLANC>(e, side != BLANC, &fin, &bonus[BLANC]);
    else if (e->nb_pions_noirs == 1 && e->nb_pions_blancs == 0)
      seul = roi_pion<NOIR>(e, side != NOIR, &fin, &bonus[NOIR]);
    if (seul) {
      if constexpr (TRACE) {
        t->pion_seul = 1;
        t->pions[TP_ROI_PION][fin > 0 ? BLANC : NOIR] = fin > 0 ? fin : -fin;
      }
      *stocker = false;
      return fin;
    }
    score += bonus[BLANC] - bonus[NOIR];
    if constexpr (TRACE) {
      t->pions[TP_ROI_PION][BLANC] = bonus[BLANC];
      t->pions[TP_ROI_PION][NOIR] = bonus[NOIR];
    }
  }
  if (e->nb_pieces_blanches <= 2 || e->nb_pieces_noires <= 2) {
    const int b = proximite<BLANC>(e, pb);
    const int n = proximite<NOIR>(e, pn);
    score += b - n;
    if constexpr (TRACE) {
      t->pions[TP_PROXIMITE][BLANC] = b;
      t->pions[TP_PROXIMITE][NOIR] = n;
    }
  }
  *stocker = true;
  return score;
}

}  // namespace

template <bool TRACE>
int evalue_pions_t(const EtatEvaluation& etat, EMPILAGE* e, int side, TraceEvaluation* t) {
  side = side != 0;
  const std::uint32_t cle = e->cle_pions[1];
  const std::uint8_t comptes = std::uint8_t(e->nb_pieces_noires * 16 + e->nb_pieces_blanches);
  const std::uint16_t rois = std::uint16_t(e->case_piece[0] | (e->case_piece[16] << 8));
  const bool pieces_des_deux = e->nb_pieces_blanches != 0 && e->nb_pieces_noires != 0;
  S_ENTREE_PIONS* entree = nullptr;
  if (etat.cache_pions != nullptr) {
    const std::uint32_t idx = ((e->cle_pions[0] & ~1u) | std::uint32_t(side)) & etat.masque_pions;
    entree = &etat.cache_pions[idx];
    if (entree->cle == cle && entree->comptes == comptes) {
      if (pieces_des_deux || entree->rois == rois) {
        if constexpr (TRACE) t->pions_calcules = 0;
        return entree->score;
      }
    } else if (pieces_des_deux) {
      // The entry of the other side to move serves as well while both
      // sides have pieces. Masked, so a one-entry cache stays in bounds.
      const S_ENTREE_PIONS& partenaire = etat.cache_pions[(idx ^ 1u) & etat.masque_pions];
      if (partenaire.cle == cle && partenaire.comptes == comptes) {
        if constexpr (TRACE) t->pions_calcules = 0;
        return partenaire.score;
      }
    }
  }
  bool stocker = false;
  const int score = calcule_pions<TRACE>(e, side, t, &stocker);
  if (stocker && entree != nullptr) {
    entree->cle = cle;
    entree->score = std::int16_t(score);  // a score outside 16 bits comes back truncated
    entree->rois = rois;
    entree->comptes = comptes;
  }
  return score;
}

template int evalue_pions_t<false>(const EtatEvaluation&, EMPILAGE*, int, TraceEvaluation*);
template int evalue_pions_t<true>(const EtatEvaluation&, EMPILAGE*, int, TraceEvaluation*);

}  // namespace eval

int evalue_pions(const EtatEvaluation& etat, EMPILAGE* record, int side) {
  return eval::evalue_pions_t<false>(etat, record, side, nullptr);
}
