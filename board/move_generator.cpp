// One generator written once for both colours: Genere<Us> applies a move of
// Us and lists the replies of the other side.
#include "board/move_generator.h"

#include <cstring>

#include "board/attacks.h"
#include "board/colour_traits.h"
#include "board/make_move.h"
#include "board/move_tables.h"
#include "board/piece_moves.h"

namespace {

// Does the move of Us just applied to w leave our king attacked (castling:
// also the square passed over and the king's origin)? Types come from tp.
template <int Us>
TAVORIX_INLINE bool coup_met_en_echec(const EMPILAGE& w, const std::int32_t* tp, Coup m) {
  constexpr int Them = Us ^ 1;
  const int k = w.case_piece[Camp<Us>::roi];
  if (attaquee<Them>(w.case_piece, w.plateau, tp, k)) return true;
  const Coup g = genre(m);
  if (g == PETIT_ROQUE || g == GRAND_ROQUE) {
    const int passage = g == PETIT_ROQUE ? k - 1 : k + 1;
    if (attaquee<Them>(w.case_piece, w.plateau, tp, passage)) return true;
    if (attaquee<Them>(w.case_piece, w.plateau, tp, origine(m))) return true;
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
  if (m != 0) joue_coup<Us, MajCases>(w, m);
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
    if ((g & 0x30) == Camp<Us>::bits) return true;  // our own piece
    const int t = w.type_piece[g];
    return !(t == DAME || (classe == 1 ? t == TOUR : t == FOU));
  }
}

// Appends the moves of the opponent of Us, who has just played m, to l.
template <int Us>
inline Coup* liste_repliques(Coup* l, const EMPILAGE& w, Coup m) {
  using L = Camp<Us ^ 1>;  // the lister
  coups_des_pieces(w, L::premier, L::bits_adverses, [&l](Coup c) { *l++ = c; });
  return coups_speciaux<Us ^ 1>(w, m, l);
}

template <int Us>
Coup genere(Coup* list, Coup m, EMPILAGE* record) {
  constexpr int Them = Us ^ 1;
  if (list == nullptr) return verifie<Us>(m, record);

  EMPILAGE w = *record;
  int prise = VIDE;
  if (m != 0) prise = joue_coup<Us, MajEtat>(w, m).prise;
  if (coup_met_en_echec<Us>(w, w.type_piece, m)) return m | COUP_ILLEGAL;
  w.dernier_coup_joue = std::int32_t((std::uint32_t(prise) << 16) | (m & 0xFFFF));

  Coup* fin = liste_repliques<Us>(list, w, m);
  const int k = w.case_piece[Camp<Them>::roi];
  const bool en_echec = attaquee<Us>(w, k);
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
  return (attaquant == NOIR ? attaquee<NOIR>(*record, k) : attaquee<BLANC>(*record, k)) ? 1 : 0;
}
