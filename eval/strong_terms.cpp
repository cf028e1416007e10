// The strong profile's added evaluation terms. Weights, fitted to the
// results of the profile's games, are in units of 400 a pawn; "middlegame"
// and "ending" weights mix by the pieces left (kings and pawns aside), all
// of them at PIECES_MILIEU and more.
#include "eval/strong_terms.h"

#include <array>
#include <bit>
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

// Rays from each square on an empty board, by direction: the first four
// run towards higher squares, the last four towards lower ones.
constexpr int LIGNES[8][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}};

constexpr std::array<std::array<Cases, 64>, 8> rayons() {
  std::array<std::array<Cases, 64>, 8> r{};
  for (int sq = 0; sq < 64; ++sq)
    for (int i = 0; i < 8; ++i)
      for (int k = 1; sur_plateau((sq & 7) + k * LIGNES[i][0], (sq >> 3) + k * LIGNES[i][1]); ++k)
        r[i][sq] |= Cases{1} << (sq + k * (LIGNES[i][0] + 8 * LIGNES[i][1]));
  return r;
}
constexpr auto RAYONS = rayons();

constexpr std::array<Cases, 64> sauts_cavalier() {
  constexpr int sauts[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  std::array<Cases, 64> c{};
  for (int sq = 0; sq < 64; ++sq)
    for (const auto& s : sauts)
      if (sur_plateau((sq & 7) + s[0], (sq >> 3) + s[1])) c[sq] |= Cases{1} << (sq + s[0] + 8 * s[1]);
  return c;
}
constexpr auto SAUTS_CAVALIER = sauts_cavalier();

// What a queen, rook, bishop or knight on each square reaches on an empty
// board: when mobility is not counted, a piece that does not reach the
// king's squares even so is skipped.
constexpr std::array<std::array<Cases, 64>, 5> portees() {
  std::array<std::array<Cases, 64>, 5> p{};
  for (int sq = 0; sq < 64; ++sq) {
    p[TOUR][sq] = RAYONS[0][sq] | RAYONS[1][sq] | RAYONS[4][sq] | RAYONS[5][sq];
    p[FOU][sq] = RAYONS[2][sq] | RAYONS[3][sq] | RAYONS[6][sq] | RAYONS[7][sq];
    p[DAME][sq] = p[TOUR][sq] | p[FOU][sq];
    p[CAVALIER][sq] = SAUTS_CAVALIER[sq];
  }
  return p;
}
constexpr auto PORTEES = portees();

// The portable build has no popcount instruction, and the library's call
// for it costs more than this.
constexpr int compte(Cases b) {
  b = b - ((b >> 1) & 0x5555555555555555ULL);
  b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
  b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return int((b * 0x0101010101010101ULL) >> 56);
}

// The ray of direction D from sq, up to and with the first man on it.
template <int D>
Cases rayon(int sq, Cases occupees) {
  const Cases r = RAYONS[D][sq];
  const Cases hommes = r & occupees;
  if (hommes == 0) return r;
  const int premier = D < 4 ? std::countr_zero(hommes) : 63 - std::countl_zero(hommes);
  return r ^ RAYONS[D][premier];
}

// The squares a queen, rook, bishop or knight on sq attacks or defends.
inline Cases attaques(int type, int sq, Cases occupees) {
  switch (type) {
    case CAVALIER:
      return SAUTS_CAVALIER[sq];
    case FOU:
      return rayon<2>(sq, occupees) | rayon<3>(sq, occupees) | rayon<6>(sq, occupees) | rayon<7>(sq, occupees);
    case TOUR:
      return rayon<0>(sq, occupees) | rayon<1>(sq, occupees) | rayon<4>(sq, occupees) | rayon<5>(sq, occupees);
    default:
      return attaques(FOU, sq, occupees) | attaques(TOUR, sq, occupees);
  }
}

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

// One pass over the men: each colour's men, its pawns, and the squares
// they attack.
struct Releve {
  Cases hommes[2];
  Cases pions[2];
  Cases prises_pions[2];
};

constexpr Cases COLONNE_A = 0x0101010101010101ULL;
constexpr Cases COLONNE_H = COLONNE_A << 7;

constexpr Cases bit(int sq) { return sq >= 0 ? Cases{1} << sq : 0; }

Releve releve(const EMPILAGE* e) {
  Releve v;
  for (int i = 0; i < 2; ++i) {
    Cases hommes = 0, pions = 0;
    // Slots 0 to 7 hold no pawn; a promoted one keeps its pawn's slot.
    for (int s = 16 * i; s < 16 * i + 8; ++s) hommes |= bit(e->case_piece[s]);
    for (int s = 16 * i + 8; s < 16 * i + 16; ++s) {
      const Cases b = bit(e->case_piece[s]);
      hommes |= b;
      if (e->type_piece[s] == PION_BLANC + i) pions |= b;
    }
    v.hommes[i] = hommes;
    v.pions[i] = pions;
    const Cases a = pions & ~COLONNE_A, h = pions & ~COLONNE_H;
    v.prises_pions[i] = i == BLANC ? (a << 7) | (h << 9) : (a >> 9) | (h >> 7);
  }
  return v;
}

// The squares ahead of US's men on their files, as US moves, and those
// behind them.
template <int US>
constexpr Cases devant(Cases b) {
  if constexpr (US == BLANC) {
    b = b << 8;
    b |= b << 8;
    b |= b << 16;
    return b | b << 32;
  } else {
    b = b >> 8;
    b |= b >> 8;
    b |= b >> 16;
    return b | b >> 32;
  }
}
template <int US>
constexpr Cases derriere(Cases b) {
  return devant<Camp<US>::Them>(b);
}

// What the pieces of US do, in one pass over them: the danger they bring
// to the enemy king (when they have a queen and two reach its squares), the
// squares they reach (free or holding an enemy man), a rook's file, and an
// enemy pawn attacking one.
template <int US>
int pieces_de(const EMPILAGE* e, int side, int milieu, const TermesForts& quels, const Releve& v) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  const Cases zone = quels.danger_roi ? ZONES_ROI[e->case_piece[C::roi_adverse]] : 0;
  const bool mobilite = quels.mobilite_finale && milieu < PIECES_MILIEU;
  const int* menace = side == US ? MENACE_AU_TRAIT : MENACE_HORS_TRAIT;
  const Cases menacees = quels.menaces_pions ? v.prises_pions[THEM] : 0;
  const Cases occupees = v.hommes[BLANC] | v.hommes[NOIR];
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
    if ((menacees >> sq) & 1) w -= menace[i];
    if (t == TOUR && quels.colonnes_tours && (v.pions[US] & (COLONNE_A << colonne(sq))) == 0)
      w += (v.pions[THEM] & (COLONNE_A << colonne(sq))) == 0 ? TOUR_OUVERTE : TOUR_SEMI_OUVERTE;
    if (!mobilite && (PORTEES[t][sq] & zone) == 0) continue;
    const Cases a = attaques(t, sq, occupees);
    if (a & zone) {
      ++attaquants;
      ++par_type[i];
    }
    if (mobilite) cases[i] += compte(a & ~v.hommes[US]);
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
int pions_passes(const EMPILAGE* e, int milieu, const Releve& v) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  const int pieces = e->nb_pieces_blanches + e->nb_pieces_noires;
  const int roi = e->case_piece[C::roi];
  const int roi_adverse = e->case_piece[Camp<THEM>::roi];
  // The most advanced of our pawns on each file, when no enemy pawn stands
  // ahead of it there or on a neighbouring file.
  const Cases tetes = v.pions[US] & ~derriere<US>(v.pions[US]);
  const Cases routes = devant<THEM>(v.pions[THEM]);
  const Cases gardees = routes | ((routes & ~COLONNE_H) << 1) | ((routes & ~COLONNE_A) >> 1);
  int w = 0;
  for (Cases passes = tetes & ~gardees; passes != 0; passes &= passes - 1) {
    const int sq = std::countr_zero(passes);
    const int r = C::rang(sq);
    const int suivante = sq + C::avance;
    w += (PASSE_MILIEU[r] * milieu + PASSE_FINALE[r] * (PIECES_MILIEU - milieu)) / PIECES_MILIEU;
    if (e->plateau[suivante] != VIDE) w -= PASSE_BLOQUE[r];
    if (pieces <= PIECES_ROIS)
      w += (r - 1) * (ROI_ADVERSE_LOIN * distance(roi_adverse, suivante) - ROI_LOIN * distance(roi, suivante));
  }
  return w;
}

}  // namespace
}  // namespace eval

int termes_forts(const EMPILAGE* e, int side, const TermesForts& quels) {
  using namespace eval;
  const int pieces = e->nb_pieces_blanches + e->nb_pieces_noires;
  const int milieu = pieces < PIECES_MILIEU ? pieces : PIECES_MILIEU;
  const Releve c = releve(e);
  int w = 0;
  if (quels.pions_passes) w += pions_passes<BLANC>(e, milieu, c) - pions_passes<NOIR>(e, milieu, c);
  if (quels.danger_roi || quels.menaces_pions || quels.mobilite_finale || quels.colonnes_tours)
    w += pieces_de<BLANC>(e, side, milieu, quels, c) - pieces_de<NOIR>(e, side, milieu, quels, c);
  if (quels.trait) w += side == BLANC ? TRAIT : -TRAIT;
  return w;
}
