// The search's own move machinery, lighter than the board generator: play a
// move on a node's copy of the record keeping keys, material, counts and
// piece-square sum up to date, test attacks on a king, and list pseudo-legal
// moves (full width) or captures (quiescence). Written once for both colours,
// on the board's make-move, attack test and move lists.
#ifndef TAVORIX_SEARCH_MOVES_H
#define TAVORIX_SEARCH_MOVES_H

#include <cstdint>
#include <initializer_list>

#include "board/attacks.h"
#include "board/colour_traits.h"
#include "board/make_move.h"
#include "board/move_tables.h"
#include "board/piece_moves.h"
#include "board/position_keys.h"
#include "board/types.h"
#include "eval/evaluation.h"

namespace recherche {

using ::Camp;
using ::CoupJoue;

inline bool est_adverse(int occupant, int bits_adverses) { return (occupant & 0x30) == bits_adverses; }

// The search's make-move policy: the whole record, with the position and
// pawn keys and the piece-square sum (from the search's tables) kept up to
// date.
struct MajRecherche {
  static constexpr bool etat = true;
  const EtatEvaluation& tables;

  // The piece-square table of colour C's men, good for C.
  template <int C>
  TAVORIX_INLINE const int (&cases_de() const)[7][64] {
    return C == BLANC ? tables.table_cases_blanches : tables.table_cases_noires;
  }
  template <int C>
  TAVORIX_INLINE void ote(EMPILAGE& r, int slot, int type, int sq) const {
    r.score_positionnel -= Camp<C>::signe * cases_de<C>()[type][sq];
    xor_cle(r.cle_position, index_cle(slot, type, sq));
    if (type == Camp<C>::pion) xor_cle(r.cle_pions, index_cle(slot, type, sq));
  }
  template <int C>
  TAVORIX_INLINE void pose(EMPILAGE& r, int slot, int type, int sq) const {
    r.score_positionnel += Camp<C>::signe * cases_de<C>()[type][sq];
    xor_cle(r.cle_position, index_cle(slot, type, sq));
    if (type == Camp<C>::pion) xor_cle(r.cle_pions, index_cle(slot, type, sq));
  }
  static TAVORIX_INLINE void roque(EMPILAGE& r, int avant, int apres) {
    xor_cle(r.cle_position, avant);
    xor_cle(r.cle_position, apres);
  }
};

// Plays move (not 0) of Us on r, the piece-square sum read from the
// tables of `etat`.
template <int Us>
TAVORIX_INLINE CoupJoue joue_coup_recherche(EMPILAGE& r, Coup move, const EtatEvaluation& etat) {
  return joue_coup<Us, MajRecherche>(r, move, MajRecherche{etat});
}

// 1 when square k is attacked by a piece of colour A; the king of A counts
// only when `avec_roi` (legality does, the check test does not).
template <int A>
TAVORIX_INLINE bool roi_attaque(const EMPILAGE& r, int k, bool avec_roi) {
  return avec_roi ? attaquee<A, true>(r, k) : attaquee<A, false>(r, k);
}

// 1 when the first man met from square k through square o, on the line
// that joins them, is a queen, rook or bishop of colour A that moves along
// that line; 0 when o is not on a line from k.
template <int A>
TAVORIX_INLINE bool ligne_ouverte(const EMPILAGE& e, int k, int o) {
  const int dir = table_directions[k][o];
  if (dir == 0) return false;
  const int classe = classe_direction[dir < 0 ? -dir : dir];
  if (classe == 3) return false;
  int s = k + dir;
  while (e.plateau[s] == VIDE) {
    s += dir;
    if (s < 0 || s > 63 || table_directions[k][s] != dir) return false;  // off the board
  }
  const int g = e.plateau[s];
  if ((g < 16 ? BLANC : NOIR) != A) return false;
  const int t = e.type_piece[g];
  return t == DAME || t == (classe == 1 ? TOUR : FOU);
}

// Whether Us's move, played into e (from j.origine to j.destination), left
// Us's king attacked; r_en_echec says whether it was in check before. Out
// of check, a move other than the king's or an en-passant capture can only
// open the line from the king through its origin.
template <int Us>
TAVORIX_INLINE bool laisse_roi_attaque(const EMPILAGE& e, const CoupJoue& j, Coup m, bool en_echec) {
  constexpr int Them = Us ^ 1;
  const int k = e.case_piece[Camp<Us>::roi];
  if (en_echec || j.piece == Camp<Us>::roi || genre(m) == EN_PASSANT) return roi_attaque<Them>(e, k, true);
  return ligne_ouverte<Them>(e, k, j.origine);
}

// The squares where a man other than Us's king, in check in r, can meet
// the check: the checker's and, for a line piece, those between it and the
// king; none in double check.
template <int Us>
TAVORIX_INLINE std::uint64_t cases_parade(const EMPILAGE& r) {
  using T = Camp<Us ^ 1>;
  const int k = r.case_piece[Camp<Us>::roi];
  std::uint64_t cases = 0;
  bool vu = false;
  for (int g = T::premier + 1; g < T::premier + 16; ++g) {
    const int a = r.case_piece[g];
    if (a < 0 || !attaque_depuis<Us ^ 1>(r.plateau, r.type_piece[g], a, k)) continue;
    if (vu) return 0;
    vu = true;
    const int dir = table_directions[a][k];
    for (int s = a; s != k; s += dir) cases |= std::uint64_t(1) << s;
  }
  return vu ? cases : ~std::uint64_t(0);
}

// Whether Us's move, played into e, checks the enemy king: the man on the
// destination attacks it, or the line through the origin opened onto it.
// Castling and en passant move two men and take the full test.
template <int Us>
TAVORIX_INLINE bool donne_echec(const EMPILAGE& e, const CoupJoue& j, Coup m) {
  const int k = e.case_piece[Camp<Us>::roi_adverse];
  const Coup g = genre(m);
  if (g == PETIT_ROQUE || g == GRAND_ROQUE || g == EN_PASSANT) return roi_attaque<Us>(e, k, false);
  const int d = j.destination;
  return attaque_depuis<Us>(e.plateau, e.type_piece[e.plateau[d]], d, k) || ligne_ouverte<Us>(e, k, j.origine);
}

// The quiet moves of Us (no capture, no promotion) whose man checks the
// enemy king from its destination, in the order genere_coups_recherche lists
// them, appended at l up to `fin`; returns the new end. The king's lines are
// walked once, with the men as they stand: in a legal position the mover's
// own square never lies between its destination and the king on a clear line.
template <int Us>
inline Coup* echecs_calmes(const EMPILAGE& r, Coup* l, const Coup* fin) {
  using C = Camp<Us>;
  const int k = r.case_piece[C::roi_adverse];
  // Calls f(s) for each empty square s a man of this type on sq reaches.
  const auto libres = [&r](int type, int sq, auto&& f) {
    for (const Deplacement* e = table_deplacements[type][sq]; e->cible >= 0;) {
      if (r.plateau[e->cible] != VIDE) {
        e += e->saut;
        continue;
      }
      f(e->cible);
      ++e;
    }
  };
  // By type, the empty squares it checks from: the same moves from the king.
  std::uint64_t cases[PION_BLANC] = {};
  for (const int t : {TOUR, FOU, CAVALIER}) libres(t, k, [&](int s) { cases[t] |= std::uint64_t(1) << s; });
  cases[DAME] = cases[TOUR] | cases[FOU];
  // A pawn checks from the two squares diagonally behind the king.
  std::uint64_t pion = 0;
  const int arriere = k - C::avance;
  if (arriere >= 0 && arriere < 64) {
    if (colonne(k) > 0) pion |= std::uint64_t(1) << (arriere - 1);
    if (colonne(k) < 7) pion |= std::uint64_t(1) << (arriere + 1);
  }
  for (int g = C::premier; g < C::premier + 16 && l < fin; ++g) {
    const int a = r.case_piece[g];
    if (a < 0) continue;
    const int t = r.type_piece[g];
    if (t >= PION_BLANC) {
      if (pion == 0) continue;
      for (const DeplacementPion* e = table_pions[t - PION_BLANC][a]; e->cible >= 0;) {
        if (!(e->drapeaux & PION_POUSSEE)) {
          ++e;
          continue;
        }
        if (r.plateau[e->cible] != VIDE) {
          e += e->saut;
          continue;
        }
        if (!(e->drapeaux & PION_PROMOTION) && ((pion >> e->cible) & 1) && l < fin) *l++ = fait_coup(a, e->cible);
        ++e;
      }
      continue;
    }
    const std::uint64_t visees = cases[t];
    if (visees == 0) continue;
    libres(t, a, [&](int s) {
      if (((visees >> s) & 1) && l < fin) *l++ = fait_coup(a, s);
    });
  }
  return l;
}

// Pseudo-legal moves of Us, high halves 0, ended by 0; returns the count.
// `dernier` is the move that led to the position (en passant).
// The list needs TAILLE_LISTE_COUPS words.
template <int Us>
inline int genere_coups_recherche(const EMPILAGE& r, Coup dernier, Coup* list) {
  using C = Camp<Us>;
  Coup* l = list;
  coups_des_pieces(r, C::premier, C::bits_adverses, [&l](Coup c) { *l++ = c; });
  l = coups_speciaux<Us>(r, dernier, l);
  *l = 0;
  return int(l - list);
}

inline Coup avec_score(Coup move, int score) { return (move & 0xFFFF) | (Coup(std::uint16_t(score)) << 16); }

// Quiescence moves of Us, scored in the high halves, ended by 0: captures
// and queen promotions only. Returns the count.
template <int Us>
inline int genere_captures(const EMPILAGE& r, Coup* list) {
  using C = Camp<Us>;
  Coup* l = list;
  for (int s = C::premier; s < C::premier + 16; ++s) {
    const int q = r.case_piece[s];
    if (q < 0) continue;
    const int t = r.type_piece[s];
    const int valeur = r.valeur_piece[s];
    if (t >= PION_BLANC) {
      const DeplacementPion* e = table_pions[t - PION_BLANC][q];
      while (e->cible >= 0) {
        const int c = e->cible;
        const int occupant = r.plateau[c];
        if (e->drapeaux & PION_POUSSEE) {
          if (occupant != VIDE) {
            e += e->saut;
            continue;
          }
          if (e->drapeaux & PION_PROMOTION) *l++ = avec_score(fait_coup(q, c, PROMOTION_DAME), 103);
        } else if (est_adverse(occupant, C::bits_adverses)) {
          if (e->drapeaux & PION_PROMOTION)
            *l++ = avec_score(fait_coup(q, c, PROMOTION_DAME), 103);
          else
            *l++ = avec_score(fait_coup(q, c), (r.valeur_piece[occupant] - valeur) / 400 + 10);
        }
        ++e;
      }
    } else {
      const Deplacement* e = table_deplacements[t][q];
      while (e->cible >= 0) {
        const int occupant = r.plateau[e->cible];
        if (occupant == VIDE) {
          ++e;
          continue;
        }
        if (est_adverse(occupant, C::bits_adverses))
          *l++ = avec_score(fait_coup(q, e->cible), (r.valeur_piece[occupant] - valeur) / 400 + 10);
        e += e->saut;
      }
    }
  }
  *l = 0;
  return int(l - list);
}

// Colour chosen at run time, for the tests and the tools.
CoupJoue joue_coup_recherche(EMPILAGE* r, int side, Coup move, const EtatEvaluation& etat);
int roi_attaque(const EMPILAGE* r, int k, int attaquant, int avec_roi);
int genere_coups_recherche(const EMPILAGE* r, int side, Coup dernier, Coup* list);
int genere_captures(const EMPILAGE* r, int side, Coup* list);

}  // namespace recherche

#endif
