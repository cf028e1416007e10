// The make-move of the engine: a move of Us applied to a record, with a
// policy (Maj) saying what it keeps up to date besides the squares. The
// board's generator asks for the squares alone (its quick legality test) or
// for the whole state of the record; the search adds its keys and its
// piece-square sum through the policy's hooks. Everything is decided at
// compile time, so each policy gets a make-move of its own.
#ifndef TAVORIX_MAKE_MOVE_H
#define TAVORIX_MAKE_MOVE_H

#include "board/colour_traits.h"
#include "board/position_keys.h"
#include "board/types.h"

// What a make-move reports of the move it played.
struct CoupJoue {
  int piece;        // moved slot
  int prise;        // captured slot, 32 for none (the pawn taken en passant)
  int origine;
  int destination;
};

// The policy of the squares alone: the map and the slots' squares, no
// type, value, count or castling state (none of them is read either).
struct MajCases {
  static constexpr bool etat = false;
};

// The whole state of the record: counts, material, castling states, the
// type and value of a promoted pawn. The hooks are told each man that
// leaves or reaches a square and each change of a colour's castling key;
// this policy needs none of them.
struct MajEtat {
  static constexpr bool etat = true;
  template <int C>
  void ote(EMPILAGE&, int /*slot*/, int /*type*/, int /*square*/) const {}
  template <int C>
  void pose(EMPILAGE&, int /*slot*/, int /*type*/, int /*square*/) const {}
  void roque(EMPILAGE&, int /*key before*/, int /*key after*/) const {}
};

namespace coup_detail {

// The enemy man of slot x leaves square sq, taken by Us.
template <int Us, class Maj>
TAVORIX_INLINE void retire_prise(EMPILAGE& w, int x, int sq, const Maj& maj) {
  using C = Camp<Us>;
  const int tx = w.type_piece[x];
  w.materiel += C::signe * w.valeur_piece[x];
  if (tx == C::pion_adverse)
    w.*C::nb_pions_adverses -= 1;
  else
    w.*C::nb_pieces_adverses -= 1;
  maj.template ote<C::Them>(w, x, tx, sq);
}

// Man s of Us goes from square de to square a (a has been emptied of any
// capture already).
template <int Us, class Maj>
TAVORIX_INLINE void deplace(EMPILAGE& w, int s, int de, int a, const Maj& maj) {
  w.plateau[de] = VIDE;
  w.plateau[a] = s;
  w.case_piece[s] = a;
  if constexpr (Maj::etat) {
    const int t = w.type_piece[s];
    maj.template ote<Us>(w, s, t, de);
    maj.template pose<Us>(w, s, t, a);
  }
}

// Colour Cl's castling states become petit and grand.
template <int Cl, class Maj>
TAVORIX_INLINE void fixe_roques(EMPILAGE& w, int petit, int grand, const Maj& maj) {
  using C = Camp<Cl>;
  const int avant = indice_roque(Cl, w.*C::petit, w.*C::grand);
  w.*C::petit = petit;
  w.*C::grand = grand;
  maj.roque(w, avant, indice_roque(Cl, petit, grand));
}

}  // namespace coup_detail

// Plays move m (not 0) of Us on w; maj is told what moved.
template <int Us, class Maj>
TAVORIX_INLINE CoupJoue joue_coup(EMPILAGE& w, Coup m, const Maj& maj = Maj{}) {
  using C = Camp<Us>;
  using coup_detail::fixe_roques;
  using coup_detail::retire_prise;
  const int o = origine(m);
  const int d = destination(m);
  const Coup g = genre(m);
  const int s = w.plateau[o];
  int x = w.plateau[d];

  // The man itself.
  coup_detail::deplace<Us, Maj>(w, s, o, d, maj);

  // An ordinary capture, and the right its rook carried.
  if (x != VIDE) {
    w.case_piece[x] = HORS_JEU;
    if constexpr (Maj::etat) {
      retire_prise<Us, Maj>(w, x, d, maj);
      if (w.*C::petit_adverse == 0 && x == C::tour_roi_adverse)
        fixe_roques<C::Them, Maj>(w, -1, w.*C::grand_adverse, maj);
      else if (w.*C::grand_adverse == 0 && x == C::tour_dame_adverse)
        fixe_roques<C::Them, Maj>(w, w.*C::petit_adverse, -1, maj);
    }
  }

  switch (g) {
    case 0:
      if constexpr (Maj::etat) {
        if (w.*C::petit == 0 || w.*C::grand == 0) {
          if (s == C::roi)
            fixe_roques<Us, Maj>(w, -1, -1, maj);
          else if (s == C::tour_roi && w.*C::petit == 0)
            fixe_roques<Us, Maj>(w, -1, w.*C::grand, maj);
          else if (s == C::tour_dame && w.*C::grand == 0)
            fixe_roques<Us, Maj>(w, w.*C::petit, -1, maj);
        }
      }
      break;
    case PETIT_ROQUE:
    case GRAND_ROQUE: {
      const bool petit = g == PETIT_ROQUE;
      const int tour = petit ? C::tour_roi : C::tour_dame;
      const int depart = C::rangee_base + (petit ? 7 : 0);
      const int arrivee = C::rangee_base + (petit ? 5 : 3);
      coup_detail::deplace<Us, Maj>(w, tour, depart, arrivee, maj);
      if constexpr (Maj::etat) fixe_roques<Us, Maj>(w, petit ? 1 : -1, petit ? -1 : 1, maj);
      break;
    }
    case EN_PASSANT: {
      const int sq = d - C::avance;
      x = w.plateau[sq];
      if (x != VIDE) {
        w.plateau[sq] = VIDE;
        w.case_piece[x] = HORS_JEU;
        if constexpr (Maj::etat) retire_prise<Us, Maj>(w, x, sq, maj);
      }
      break;
    }
    default:  // promotions: queen, rook, bishop, knight
      if constexpr (Maj::etat) {
        static constexpr int modele[5] = {0, 1, 2, 4, 6};  // White slot of each type
        const int n = int(g >> 12) - 3;
        w.type_piece[s] = n;
        const int v = w.valeur_piece[modele[n]];
        w.materiel += C::signe * (v - w.valeur_piece[s]);
        w.valeur_piece[s] = v;
        w.*C::nb_pieces += 1;
        w.*C::nb_pions -= 1;
        maj.template ote<Us>(w, s, C::pion, d);
        maj.template pose<Us>(w, s, n, d);
      }
      break;
  }
  return CoupJoue{s, x, o, d};
}

#endif
