// The strong profile's added evaluation terms. Weights, fitted to the
// results of the profile's games, are in units of 400 a pawn; "middlegame"
// and "ending" weights mix by the pieces left (kings and pawns aside), all
// of them at PIECES_MILIEU and more.
#include "eval/strong_terms.h"

#include <array>
#include <cstdint>

#include "eval/colour_helpers.h"

namespace eval {
namespace {

using Cases = std::uint64_t;

constexpr int PIECES_MILIEU = 14;

// Kinds of piece in the weight tables: queen, rook, bishop, knight.
constexpr int indice(int type) { return type - DAME; }
constexpr bool piece(int type) { return type >= DAME && type <= CAVALIER; }

// King danger: what each piece reaching the king's squares costs, by how
// many pieces reach them (2, 3, 4 or more); one alone or without a queen
// among them costs nothing.
constexpr int DANGER[3][4] = {{63, 71, 57, 75}, {0, 289, 180, 231}, {0, 196, 278, 208}};

// A piece an enemy pawn attacks, when its side is to move (it may step
// away) and when not (the pawn may take it; the fit's small bonus for an
// attacked queen there is taken as noise).
constexpr int MENACE_AU_TRAIT[4] = {78, 145, 114, 131};
constexpr int MENACE_HORS_TRAIT[4] = {0, 134, 218, 129};

// Passed pawns by rank as the owner sees it (second to seventh): a
// correction of the shared evaluation's own, which is why it need not grow
// with the rank. A pawn whose next square is taken loses BLOQUE. With
// PIECES_ROIS pieces or fewer the kings' distances to that square count, by
// the pawn's rank.
constexpr int PASSE_MILIEU[8] = {0, -104, -159, -87, 13, 368, 787, 0};
constexpr int PASSE_FINALE[8] = {0, 138, -28, -41, -44, 91, -83, 0};
constexpr int PASSE_BLOQUE[8] = {0, 56, 8, 18, 22, 77, 75, 0};
constexpr int PIECES_ROIS = 6;
constexpr int ROI_ADVERSE_LOIN = 22;  // a step of the enemy king, times the rank less one
constexpr int ROI_LOIN = 17;          // a step of ours

// A square a piece reaches (free, or holding an enemy man), at full weight
// once no piece is left; the shared evaluation counts mobility only with
// many pieces.
constexpr int MOBILITE_FINALE[4] = {19, 31, 26, 26};

// A rook on a file without a pawn of its own, with or without an enemy pawn.
constexpr int TOUR_SEMI_OUVERTE = 45;
constexpr int TOUR_OUVERTE = 13;

constexpr int TRAIT = 15;

constexpr bool sur_plateau(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

// What a queen, rook, bishop or knight on each square reaches on an empty
// board: a piece that does not reach a king's squares even so is skipped.
constexpr std::array<std::array<Cases, 64>, 5> portees() {
  std::array<std::array<Cases, 64>, 5> p{};
  constexpr int lignes[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  constexpr int sauts[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (int sq = 0; sq < 64; ++sq) {
    const int f = sq & 7, r = sq >> 3;
    for (int i = 0; i < 8; ++i)
      for (int k = 1; sur_plateau(f + k * lignes[i][0], r + k * lignes[i][1]); ++k) {
        const Cases b = Cases{1} << (8 * (r + k * lignes[i][1]) + f + k * lignes[i][0]);
        p[DAME][sq] |= b;
        p[i < 4 ? TOUR : FOU][sq] |= b;
      }
    for (const auto& s : sauts)
      if (sur_plateau(f + s[0], r + s[1])) p[CAVALIER][sq] |= Cases{1} << (8 * (r + s[1]) + f + s[0]);
  }
  return p;
}
constexpr auto PORTEES = portees();

// The king's square and its neighbours.
constexpr std::array<Cases, 64> zones_roi() {
  std::array<Cases, 64> z{};
  for (int sq = 0; sq < 64; ++sq)
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr)
        if (sur_plateau((sq & 7) + df, (sq >> 3) + dr)) z[sq] |= Cases{1} << (sq + 8 * dr + df);
  return z;
}
constexpr auto ZONES_ROI = zones_roi();

// Each colour's pawns by file, ranks as that colour sees them: its most
// advanced (0: none) and its least advanced (8: none).
struct Colonnes {
  int tete[2][8];
  int queue[2][8];
};

Colonnes colonnes(const EMPILAGE* e) {
  Colonnes c;
  for (int i = 0; i < 2; ++i)
    for (int f = 0; f < 8; ++f) {
      c.tete[i][f] = 0;
      c.queue[i][f] = 8;
    }
  for (int i = 0; i < 2; ++i)
    for (int s = 16 * i + 8; s < 16 * i + 16; ++s) {
      const int sq = e->case_piece[s];
      if (sq < 0 || e->type_piece[s] != PION_BLANC + i) continue;
      const int f = colonne(sq);
      const int r = i == BLANC ? rangee(sq) : 7 - rangee(sq);
      if (r > c.tete[i][f]) c.tete[i][f] = r;
      if (r < c.queue[i][f]) c.queue[i][f] = r;
    }
  return c;
}

// The squares the piece of type t on sq reaches, free or holding an enemy
// man, added to `cases`; whether one is in `zone`, when ZONE.
template <int US, bool ZONE>
bool parcours(const EMPILAGE* e, int t, int sq, Cases zone, int& cases) {
  bool atteint = false;
  const Deplacement* d = table_deplacements[t][sq];
  while (d->cible >= 0) {
    if constexpr (ZONE) atteint |= (zone >> d->cible) & 1;
    const int occ = e->plateau[d->cible];
    if (occ == VIDE) {
      ++cases;
      ++d;
    } else {
      if ((occ & 0x30) == Camp<US>::bits_adverses) ++cases;
      d += d->saut;
    }
  }
  return atteint;
}

// What the pieces of US do, in one pass over them: the danger they bring
// to the enemy king (when they have a queen and two reach its squares), the
// squares they reach, a rook's file, and an enemy pawn attacking one.
template <int US>
int pieces_de(const EMPILAGE* e, int side, int milieu, const TermesForts& quels, const Colonnes& c) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  const Cases zone = quels.danger_roi ? ZONES_ROI[e->case_piece[C::roi_adverse]] : 0;
  const bool mobilite = quels.mobilite_finale && milieu < PIECES_MILIEU;
  const int* menace = side == US ? MENACE_AU_TRAIT : MENACE_HORS_TRAIT;
  bool dame = false;
  int attaquants = 0;
  int par_type[4] = {0, 0, 0, 0};
  int cases[4] = {0, 0, 0, 0};
  int w = 0;
  for (int s = C::own(S_DAME); s <= C::own(15); ++s) {
    const int sq = e->case_piece[s];
    const int t = e->type_piece[s];
    if (sq < 0 || !piece(t)) continue;
    const int i = indice(t);
    dame |= t == DAME;
    if (quels.menaces_pions) {
      const int devant = sq + C::avance;
      const int f = colonne(sq);
      if (devant >= 0 && devant < 64 &&
          ((f > 0 && e->type_piece[e->plateau[devant - 1]] == C::pion_adverse) ||
           (f < 7 && e->type_piece[e->plateau[devant + 1]] == C::pion_adverse)))
        w -= menace[i];
    }
    if (t == TOUR && quels.colonnes_tours && c.tete[US][colonne(sq)] == 0)
      w += c.tete[THEM][colonne(sq)] == 0 ? TOUR_OUVERTE : TOUR_SEMI_OUVERTE;
    const bool vers_roi = (PORTEES[t][sq] & zone) != 0;
    if (!mobilite && !vers_roi) continue;
    if (vers_roi ? parcours<US, true>(e, t, sq, zone, cases[i]) : parcours<US, false>(e, t, sq, 0, cases[i])) {
      ++attaquants;
      ++par_type[i];
    }
  }
  if (mobilite) {
    int m = 0;
    for (int i = 0; i < 4; ++i) m += MOBILITE_FINALE[i] * cases[i];
    w += m * (PIECES_MILIEU - milieu) / PIECES_MILIEU;
  }
  if (dame && attaquants >= 2) {
    const int* poids = DANGER[attaquants == 2 ? 0 : attaquants == 3 ? 1 : 2];
    for (int i = 0; i < 4; ++i) w += poids[i] * par_type[i];
  }
  return w;
}

template <int US>
int pions_passes(const EMPILAGE* e, int milieu, const Colonnes& c) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  const int pieces = e->nb_pieces_blanches + e->nb_pieces_noires;
  const int roi = e->case_piece[C::roi];
  const int roi_adverse = e->case_piece[Camp<THEM>::roi];
  int w = 0;
  for (int f = 0; f < 8; ++f) {
    const int r = c.tete[US][f];
    if (r == 0) continue;
    // An enemy pawn ahead of ours, on its file or a neighbour, stands on a
    // rank below 7 - r as the enemy sees it.
    const int* queue = c.queue[THEM];
    if (queue[f] < 7 - r || (f > 0 && queue[f - 1] < 7 - r) || (f < 7 && queue[f + 1] < 7 - r)) continue;
    const int devant = C::rel(8 * (r + 1) + f);
    w += (PASSE_MILIEU[r] * milieu + PASSE_FINALE[r] * (PIECES_MILIEU - milieu)) / PIECES_MILIEU;
    if (e->plateau[devant] != VIDE) w -= PASSE_BLOQUE[r];
    if (pieces <= PIECES_ROIS)
      w += (r - 1) * (ROI_ADVERSE_LOIN * distance(roi_adverse, devant) - ROI_LOIN * distance(roi, devant));
  }
  return w;
}

}  // namespace
}  // namespace eval

int termes_forts(const EMPILAGE* e, int side, const TermesForts& quels) {
  using namespace eval;
  const int pieces = e->nb_pieces_blanches + e->nb_pieces_noires;
  const int milieu = pieces < PIECES_MILIEU ? pieces : PIECES_MILIEU;
  const Colonnes c = colonnes(e);
  int w = 0;
  if (quels.pions_passes) w += pions_passes<BLANC>(e, milieu, c) - pions_passes<NOIR>(e, milieu, c);
  if (quels.danger_roi || quels.menaces_pions || quels.mobilite_finale || quels.colonnes_tours)
    w += pieces_de<BLANC>(e, side, milieu, quels, c) - pieces_de<NOIR>(e, side, milieu, quels, c);
  if (quels.trait) w += side == BLANC ? TRAIT : -TRAIT;
  return w;
}
