// Move ordering: the scores a node gives its moves, and the history,
// counter-move and killer tables behind them, one set per colour.
#ifndef TAVORIX_MOVE_ORDERING_H
#define TAVORIX_MOVE_ORDERING_H

#include <cstdint>

#include "board/colour_traits.h"
#include "board/move_tables.h"
#include "board/types.h"

namespace recherche {

// History counters stop growing here, below the killers' scores.
constexpr int PLAFOND_HISTORIQUE = 65000;

// The six tables: one history, counter-move and killer table per colour,
// for the moves of that colour.
struct TablesOrdre {
  // History counters by move & 0xFFF.
  std::int32_t historique_blancs[4096];
  std::int32_t historique_noirs[4096];
  // The last move that refuted the opponent's previous move (index & 0xFFF).
  std::uint16_t refutations_blancs[4096];
  std::uint16_t refutations_noirs[4096];
  // Two killers per ply: the newest in the low half.
  std::uint32_t meurtriers_blancs[32];
  std::uint32_t meurtriers_noirs[32];

  template <int Us>
  std::int32_t* historique() {
    return Us == BLANC ? historique_blancs : historique_noirs;
  }
  template <int Us>
  const std::int32_t* historique() const {
    return Us == BLANC ? historique_blancs : historique_noirs;
  }
  template <int Us>
  std::uint16_t* refutations() {
    return Us == BLANC ? refutations_blancs : refutations_noirs;
  }
  template <int Us>
  const std::uint16_t* refutations() const {
    return Us == BLANC ? refutations_blancs : refutations_noirs;
  }
  template <int Us>
  std::uint32_t* meurtriers() {
    return Us == BLANC ? meurtriers_blancs : meurtriers_noirs;
  }
  template <int Us>
  const std::uint32_t* meurtriers() const {
    return Us == BLANC ? meurtriers_blancs : meurtriers_noirs;
  }

  // A cut-off by m of Us at ply n of effective depth eff, reached by
  // `precedent`.
  template <int Us>
  void coupure(Coup m, Coup precedent, int n, int eff) {
    renforce<Us>(m, eff);
    refutations<Us>()[precedent & 0xFFF] = std::uint16_t(m & 0xFFFF);
    meurtriers<Us>()[n] = (m & 0xFFFF) | (meurtriers<Us>()[n] << 16);
  }
  template <int Us>
  void renforce(Coup m, int eff) {
    std::int32_t& h = historique<Us>()[m & 0xFFF];
    if (h < PLAFOND_HISTORIQUE) h += eff >> 8;
  }

  // Sets the six tables to zero (a fresh search).
  void efface_ordre();
  // Ages both history tables after a finished iteration.
  void vieillit_historique();
};

inline Coup score_haut(Coup move, unsigned score) { return (move & 0xFFFF) | (Coup(score & 0xFFFF) << 16); }

// Scores every move of a full-width node of Us at ply record.niveau_recherche.
template <int Us>
inline void ordonne_coups(const TablesOrdre& t, Coup* list, Coup hash_move, Coup precedent, const EMPILAGE& r) {
  const Coup cm = precedent != 0 ? t.refutations<Us>()[precedent & 0xFFF] : 0;
  const std::uint32_t k = t.meurtriers<Us>()[r.niveau_recherche];
  const Coup tueur1 = k & 0xFFFF, tueur2 = k >> 16;
  const std::int32_t* h = t.historique<Us>();
  for (Coup* p = list; *p != 0; ++p) {
    const Coup m = *p;
    const int victime = r.plateau[destination(m)];
    unsigned s;
    if (m == hash_move)
      s = 65535;
    else if (m & PROMOTION)
      s = 65530 - (genre(m) >> 12);
    else if (victime != VIDE)
      s = unsigned(65520 + (r.valeur_piece[victime] - r.valeur_piece[r.plateau[origine(m)]]) / 400);
    else if (m == cm)
      s = 65511;
    else if (m == tueur1)
      s = 65509;
    else if (m == tueur2)
      s = 65508;
    else
      s = unsigned(h[m & 0xFFF]);
    *p = score_haut(m, s);
  }
}

// From square d, is the enemy king on k seen along step dir, over empty
// squares, or through one enemy piece (an x-ray)?
template <int Us>
inline bool ligne_vers_roi(const EMPILAGE& r, int d, int k, int dir) {
  int s = d + dir;
  while (s != k && r.plateau[s] == VIDE) s += dir;
  if (s == k) return true;
  const int g = r.plateau[s];
  if ((g & 0x30) != Camp<Us>::bits_adverses) return false;
  s += dir;
  while (s != k && r.plateau[s] == VIDE) s += dir;
  return s == k;
}

// At exactly two plies, the score of a quiet move of Us from o to d that
// attacks or approaches the enemy king on k; -1 for any other.
template <int Us>
inline int score_approche(const EMPILAGE& r, int o, int d, int k) {
  const int dist = table_distances[d][k];
  // A line piece checks or x-rays the king from d along a line it does not
  // already move on.
  auto ligne = [&](int classe_voulue) {
    const int dir = table_directions[d][k];
    if (dir == 0) return false;
    const int c = classe_direction[dir < 0 ? -dir : dir];
    if (c != classe_voulue && !(classe_voulue == 0 && (c == 1 || c == 2))) return false;
    const int pas = table_directions[o][d];
    if ((pas < 0 ? -pas : pas) == (dir < 0 ? -dir : dir)) return false;
    return ligne_vers_roi<Us>(r, d, k, dir);
  };
  switch (r.type_piece[r.plateau[o]]) {
    case ROI:
      return dist == 2 ? 15 : -1;
    case DAME:
      if (dist < 2) return 302;
      return ligne(0) ? 202 : -1;
    case TOUR:
      if (dist < 2) return 101;
      return ligne(1) ? 201 : -1;
    case FOU:
      if (dist < 2) return 99;
      return ligne(2) ? 200 : -1;
    case CAVALIER:
      return dist < 3 ? 100 : -1;
    case Camp<Us>::pion: {
      constexpr int septieme = Camp<Us>::septieme;
      if (dist < 2) return 20;
      return d >= septieme && d < septieme + 8 ? 30 : -1;
    }
    default:
      return -1;
  }
}

// Keeps and scores the few moves a shallow node of Us tries; returns the
// number kept (the list is ended by 0 after them).
template <int Us>
inline int selectionne_coups(const TablesOrdre& t, Coup* list, Coup hash_move, Coup precedent,
                             bool deux_demi_coups, const EMPILAGE& r) {
  const int k = r.case_piece[Camp<Us>::roi_adverse];
  Coup h = hash_move;
  if (h == 0) {
    if (precedent != 0) h = t.refutations<Us>()[precedent & 0xFFF];
    const std::uint32_t tueurs = t.meurtriers<Us>()[r.niveau_recherche];
    if (h == 0) h = tueurs & 0xFFFF;
    if (h == 0) h = tueurs >> 16;
  }
  Coup* ecrit = list;
  for (Coup* lu = list; *lu != 0; ++lu) {
    const Coup m = *lu;
    const int o = origine(m), d = destination(m);
    const int victime = r.plateau[d];
    int s = -1;
    if (genre(m) == PROMOTION_DAME)
      s = 2996;
    else if (victime != VIDE)
      s = 900 + (r.valeur_piece[victime] - r.valeur_piece[r.plateau[o]]) / 400;
    else if (genre(m) == EN_PASSANT)
      s = 900;
    else if (deux_demi_coups)
      s = score_approche<Us>(r, o, d, k);
    if (s < 0) continue;
    if ((m & 0xFFFF) == h) s += 2000;
    *lu = *ecrit;
    *ecrit++ = score_haut(m, unsigned(s));
  }
  *ecrit = 0;
  return int(ecrit - list);
}

// Takes the untried move with the greatest score (high halves compared
// unsigned, the earliest winning a tie) and puts it at position i.
TAVORIX_INLINE Coup prend_meilleur(Coup* list, int i) {
  int best = i;
  Coup sb = list[i] >> 16;
  for (int j = i + 1; list[j] != 0; ++j) {
    if ((list[j] >> 16) > sb) {
      sb = list[j] >> 16;
      best = j;
    }
  }
  const Coup m = list[best];
  list[best] = list[i];
  list[i] = m;
  return m;
}

// Colour chosen at run time, for the tests.
void ordonne_coups(const TablesOrdre& t, int side, Coup* list, Coup hash_move, Coup precedent,
                   const EMPILAGE* r);
int selectionne_coups(const TablesOrdre& t, int side, Coup* list, Coup hash_move, Coup precedent,
                      int deux_demi_coups, const EMPILAGE* r);

}  // namespace recherche

#endif
