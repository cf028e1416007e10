// One generator written once for both colours: Genere<Us> applies a move of
// Us and lists the replies of the other side.
#include "board/move_generator.h"

#include <cstring>

#include "board/move_tables.h"
#include "board/piece_moves.h"

namespace {

using Champ = std::int32_t EMPILAGE::*;

// Per-colour constants of the side whose move is applied.
template <int Us>
struct Camp;

template <>
struct Camp<BLANC> {
  static constexpr int roi = 0, roi_adverse = 16;
  static constexpr int premier_adverse = 16;
  static constexpr int tour_roi = 3, tour_dame = 2;
  static constexpr int tour_roi_adverse = 19, tour_dame_adverse = 18;
  static constexpr int pion = PION_BLANC, pion_adverse = PION_NOIR;
  static constexpr int signe = 1;    // captures and promotions move materiel up
  static constexpr int avance = 8;   // one step forward
  static constexpr int rangee_base = 0;
  static constexpr int couleur_bits = 0x00;  // s & 0x30 of our slots
  static constexpr Champ petit = &EMPILAGE::petit_roque_blanc;
  static constexpr Champ grand = &EMPILAGE::grand_roque_blanc;
  static constexpr Champ petit_adverse = &EMPILAGE::petit_roque_noir;
  static constexpr Champ grand_adverse = &EMPILAGE::grand_roque_noir;
  static constexpr Champ nb_pions = &EMPILAGE::nb_pions_blancs;
  static constexpr Champ nb_pieces = &EMPILAGE::nb_pieces_blanches;
  static constexpr Champ nb_pions_adverses = &EMPILAGE::nb_pions_noirs;
  static constexpr Champ nb_pieces_adverses = &EMPILAGE::nb_pieces_noires;
  static constexpr Coup roque_petit_adverse = ROQUE_NOIR_PETIT;
  static constexpr Coup roque_grand_adverse = ROQUE_NOIR_GRAND;
};

template <>
struct Camp<NOIR> {
  static constexpr int roi = 16, roi_adverse = 0;
  static constexpr int premier_adverse = 0;
  static constexpr int tour_roi = 19, tour_dame = 18;
  static constexpr int tour_roi_adverse = 3, tour_dame_adverse = 2;
  static constexpr int pion = PION_NOIR, pion_adverse = PION_BLANC;
  static constexpr int signe = -1;
  static constexpr int avance = -8;
  static constexpr int rangee_base = 56;
  static constexpr int couleur_bits = 0x10;
  static constexpr Champ petit = &EMPILAGE::petit_roque_noir;
  static constexpr Champ grand = &EMPILAGE::grand_roque_noir;
  static constexpr Champ petit_adverse = &EMPILAGE::petit_roque_blanc;
  static constexpr Champ grand_adverse = &EMPILAGE::grand_roque_blanc;
  static constexpr Champ nb_pions = &EMPILAGE::nb_pions_noirs;
  static constexpr Champ nb_pieces = &EMPILAGE::nb_pieces_noires;
  static constexpr Champ nb_pions_adverses = &EMPILAGE::nb_pions_blancs;
  static constexpr Champ nb_pieces_adverses = &EMPILAGE::nb_pieces_blanches;
  static constexpr Coup roque_petit_adverse = ROQUE_BLANC_PETIT;
  static constexpr Coup roque_grand_adverse = ROQUE_BLANC_GRAND;
};

// Is square k attacked by the side that did not move (the opponent of Us)?
// Squares and the square map come from the working position, types from
// the record (a promotion only changes a type of the side that moved).
template <int Us>
inline bool attaquee(const std::int32_t* cp, const std::int32_t* pl, const std::int32_t* tp, int k) {
  using C = Camp<Us>;
  for (int g = C::premier_adverse; g < C::premier_adverse + 16; ++g) {
    const int a = cp[g];
    if (a < 0) continue;
    const int dir = table_directions[a][k];
    if (dir == 0) continue;
    const int t = tp[g];
    switch (classe_direction[dir < 0 ? -dir : dir]) {
      case 3:
        if (t == CAVALIER) return true;
        break;
      case 1:
        if (t == DAME || t == TOUR) {
          int s = a + dir;
          while (s != k && pl[s] == VIDE) s += dir;
          if (s == k) return true;
        } else if (g == C::roi_adverse && a + dir == k) {
          return true;
        }
        break;
      case 2:
        if (t == DAME || t == FOU) {
          int s = a + dir;
          while (s != k && pl[s] == VIDE) s += dir;
          if (s == k) return true;
        } else if (t == C::pion_adverse) {
          // Their pawn attacks one step towards our side of the board.
          if (a + dir == k && (C::avance > 0 ? dir < 0 : dir > 0)) return true;
        } else if (g == C::roi_adverse && a + dir == k) {
          return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

// Moves the pieces of a move of Us on the squares; with Complet, also the
// counters, material, castling states and promotion type. Returns the
// captured slot (32 for none).
template <int Us, bool Complet>
inline int applique(EMPILAGE& w, Coup m) {
  using C = Camp<Us>;
  const int o = origine(m);
  const int d = destination(m);
  const int s = w.plateau[o];
  w.plateau[o] = VIDE;
  int x = w.plateau[d];
  w.plateau[d] = s;
  w.case_piece[s] = d;
  if (x != VIDE) {
    w.case_piece[x] = HORS_JEU;
    if constexpr (Complet) {
      w.materiel += C::signe * w.valeur_piece[x];
      if (w.type_piece[x] == C::pion_adverse)
        w.*C::nb_pions_adverses -= 1;
      else
        w.*C::nb_pieces_adverses -= 1;
      if (w.*C::petit_adverse == 0 && x == C::tour_roi_adverse)
        w.*C::petit_adverse = -1;
      else if (w.*C::grand_adverse == 0 && x == C::tour_dame_adverse)
        w.*C::grand_adverse = -1;
    }
  }
  switch (genre(m)) {
    case 0:
      if constexpr (Complet) {
        if (w.*C::petit == 0 || w.*C::grand == 0) {
          if (s == C::roi) {
            w.*C::petit = -1;
            w.*C::grand = -1;
          } else if (s == C::tour_roi && w.*C::petit == 0) {
            w.*C::petit = -1;
          } else if (s == C::tour_dame && w.*C::grand == 0) {
            w.*C::grand = -1;
          }
        }
      }
      break;
    case PETIT_ROQUE:
      w.plateau[C::rangee_base + 7] = VIDE;
      w.plateau[C::rangee_base + 5] = C::tour_roi;
      w.case_piece[C::tour_roi] = C::rangee_base + 5;
      if constexpr (Complet) {
        w.*C::petit = 1;
        w.*C::grand = -1;
      }
      break;
    case GRAND_ROQUE:
      w.plateau[C::rangee_base] = VIDE;
      w.plateau[C::rangee_base + 3] = C::tour_dame;
      w.case_piece[C::tour_dame] = C::rangee_base + 3;
      if constexpr (Complet) {
        w.*C::grand = 1;
        w.*C::petit = -1;
      }
      break;
    case EN_PASSANT: {
      const int v_case = d - C::avance;
      const int v = w.plateau[v_case];
      w.plateau[v_case] = VIDE;
      x = v;
      if (v != VIDE) {
        w.case_piece[v] = HORS_JEU;
        if constexpr (Complet) {
          w.materiel += C::signe * w.valeur_piece[v];
          if (w.type_piece[v] == C::pion_adverse)
            w.*C::nb_pions_adverses -= 1;
          else
            w.*C::nb_pieces_adverses -= 1;
        }
      }
      break;
    }
    default:  // promotions
      if constexpr (Complet) {
        const int nouveau = int(genre(m) >> 12) - 3;
        static constexpr int modele[5] = {0, 1, 2, 4, 6};  // initial slot of each type
        w.type_piece[s] = nouveau;
        const int v = w.valeur_piece[modele[nouveau]];
        w.materiel += C::signe * (v - w.valeur_piece[s]);
        w.*C::nb_pions -= 1;
        w.*C::nb_pieces += 1;
        w.valeur_piece[s] = v;
      }
      break;
  }
  return x;
}

template <int Us>
inline bool coup_met_en_echec(const EMPILAGE& w, const std::int32_t* tp, Coup m) {
  using C = Camp<Us>;
  const int k = w.case_piece[C::roi];
  if (attaquee<Us>(w.case_piece, w.plateau, tp, k)) return true;
  const Coup g = genre(m);
  if (g == PETIT_ROQUE || g == GRAND_ROQUE) {
    const int passage = g == PETIT_ROQUE ? k - 1 : k + 1;
    if (attaquee<Us>(w.case_piece, w.plateau, tp, passage)) return true;
    if (attaquee<Us>(w.case_piece, w.plateau, tp, origine(m))) return true;
  }
  return false;
}

template <int Us>
Coup genere(Coup* list, Coup m, EMPILAGE* record);

// Legality of a move of Us without a list: only the squares are copied.
template <int Us>
Coup verifie(Coup m, const EMPILAGE* record) {
  EMPILAGE w;
  std::memcpy(&w, record, offsetof(EMPILAGE, type_piece));
  if (m != 0) applique<Us, false>(w, m);
  return coup_met_en_echec<Us>(w, record->type_piece, m) ? (m | COUP_ILLEGAL) : m;
}

// Legality of a move of Us from a position where our king stands on k:
// gives the same answer as a full test. Out of check, a move of a piece
// other than the king can only be illegal by opening a line from a slider
// to the king through its origin square.
template <int Us>
inline bool legal_rapide(const EMPILAGE& w, Coup m, int k, bool en_echec) {
  const int o = origine(m);
  if (en_echec || o == k || genre(m) == EN_PASSANT) return !(verifie<Us>(m, &w) & COUP_ILLEGAL);
  const int dir = table_directions[k][o];
  if (dir == 0) return true;
  const int classe = classe_direction[dir < 0 ? -dir : dir];
  if (classe == 3) return true;
  const int d = destination(m);
  // Staying on the line keeps it closed (or takes the slider).
  if (table_directions[k][d] == dir && table_directions[d][k] == -dir) return true;
  int s = k + dir;
  while (s != o) {
    if (w.plateau[s] != VIDE) return true;  // another piece already shields the king
    s += dir;
  }
  for (;;) {
    if (!pas_valide(s, s + dir)) return true;
    s += dir;
    const int g = w.plateau[s];
    if (g == VIDE) continue;
    if ((g & 0x30) == Camp<Us>::couleur_bits) return true;  // our own piece
    const int t = w.type_piece[g];
    return !(t == DAME || (classe == 1 ? t == TOUR : t == FOU));
  }
}

// Appends the moves of the side `Lister` (the opponent of Us) to list.
template <int Us>
Coup* liste_repliques(Coup* l, const EMPILAGE& w, Coup m) {
  using C = Camp<Us>;
  constexpr int eux = C::premier_adverse;
  constexpr int nous_bits = C::couleur_bits;  // the lister's enemies are ours
  coups_des_pieces(w, eux, nous_bits, [&l](Coup c) { *l++ = c; });
  // En passant, only right after our double step.
  if (m != 0 && genre(m) == 0) {
    const int o = origine(m);
    const int d = destination(m);
    const int depart = C::avance > 0 ? 8 : 48;
    const int arrivee = C::avance > 0 ? 24 : 32;
    if (w.type_piece[w.plateau[d]] == C::pion && o >= depart && o < depart + 8 && d >= arrivee &&
        d < arrivee + 8) {
      const int passage = d - C::avance;
      if ((d & 7) != 0 && w.type_piece[w.plateau[d - 1]] == C::pion_adverse)
        *l++ = fait_coup(d - 1, passage, EN_PASSANT);
      if ((d & 7) != 7 && w.type_piece[w.plateau[d + 1]] == C::pion_adverse)
        *l++ = fait_coup(d + 1, passage, EN_PASSANT);
    }
  }
  // Castling; a state of 0 implies king and rook at home.
  constexpr int base = C::rangee_base ^ 56;  // their back rank
  if (w.*C::petit_adverse == 0 && w.plateau[base + 5] == VIDE && w.plateau[base + 6] == VIDE)
    *l++ = C::roque_petit_adverse;
  if (w.*C::grand_adverse == 0 && w.plateau[base + 3] == VIDE && w.plateau[base + 2] == VIDE &&
      w.plateau[base + 1] == VIDE)
    *l++ = C::roque_grand_adverse;
  return l;
}

template <int Us>
Coup genere(Coup* list, Coup m, EMPILAGE* record) {
  constexpr int Them = Us ^ 1;
  if (list == nullptr) return verifie<Us>(m, record);

  EMPILAGE w = *record;
  int prise = VIDE;
  if (m != 0) prise = applique<Us, true>(w, m);
  if (coup_met_en_echec<Us>(w, w.type_piece, m)) return m | COUP_ILLEGAL;
  w.dernier_coup_joue = std::int32_t((std::uint32_t(prise) << 16) | (m & 0xFFFF));

  Coup* fin = liste_repliques<Us>(list, w, m);
  const int k = w.case_piece[Camp<Them>::roi];
  const bool en_echec = attaquee<Them>(w.case_piece, w.plateau, w.type_piece, k);
  int legaux = 0;
  for (Coup* p = list; p != fin; ++p) {
    if (!legal_rapide<Them>(w, *p, k, en_echec)) *p |= COUP_ILLEGAL;
    if (!(*p & COUP_ILLEGAL)) ++legaux;
  }
  *fin = 0;
  *record = w;
  if (legaux != 0) return m;
  return en_echec ? RESULTAT_MAT : RESULTAT_PAT;
}

}  // namespace

Coup GenereNoirs(Coup* list, Coup move, EMPILAGE* record) { return genere<BLANC>(list, move, record); }
Coup GenereBlancs(Coup* list, Coup move, EMPILAGE* record) { return genere<NOIR>(list, move, record); }

int case_attaquee(const EMPILAGE* record, int attaquant, int k) {
  // The opponent of the attacker is the side whose king square we test.
  if (attaquant == NOIR)
    return attaquee<BLANC>(record->case_piece, record->plateau, record->type_piece, k) ? 1 : 0;
  return attaquee<NOIR>(record->case_piece, record->plateau, record->type_piece, k) ? 1 : 0;
}
