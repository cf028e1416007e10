// Move tables, built once and read-only afterwards.
#include "board/move_tables.h"

#include <cstdlib>
#include <mutex>

#include "board/echiquier.h"

const int directions_roi[8] = {8, -8, 1, -1, 7, -7, 9, -9};
const int directions_tour[4] = {8, -8, 1, -1};
const int directions_fou[4] = {7, -7, 9, -9};
const int sauts_cavalier[8] = {10, -10, 17, -17, 15, -15, 6, -6};
// Indexed by the absolute step: 1 for ranks and files (1, 8), 2 for diagonals (7, 9), 3 for knight
// offsets (6, 10, 15, 17).
const int classe_direction[18] = {0, 1, 0, 0, 0, 0, 3, 2, 1, 2, 3, 0, 0, 0, 0, 3, 0, 3};

Deplacement table_deplacements[5][64][32];
DeplacementPion table_pions[2][64][5];
std::int8_t table_directions[64][64];
std::int8_t table_distances[64][64];

int pas_valide(int from, int to) {
  // The unsigned cast turns negative targets into large values, so one test covers both ends of
  // the board.
  if (static_cast<unsigned>(to) > 63u) return 0;
  // Rejects steps that wrap round the edge: 7 + 1 = 8 goes from file 7 to file 0. The limit is 2
  // because of the knight.
  return std::abs((from & 7) - (to & 7)) <= 2 ? 1 : 0;
}

namespace {

void pas_uniques(Deplacement* e, int i, const int* pas, int n) {
  for (int k = 0; k < n; ++k)
    if (pas_valide(i, i + pas[k])) *e++ = {std::int8_t(i + pas[k]), 1};
  e->cible = -1;
  e->saut = 0;
}

void rayons(Deplacement* e, int i, const int* pas, int n) {
  for (int k = 0; k < n; ++k) {
    const int d = pas[k];
    if (!pas_valide(i, i + d)) continue;
    Deplacement* debut = e;
    int t = i + d;
    for (;;) {
      *e++ = {std::int8_t(t), 0};
      if (!pas_valide(t, t + d)) break;
      t += d;
    }
    const int longueur = int(e - debut);
    // Counts down to 1 along the ray. With 7 targets, a man on the second has saut 6, and adding 6
    // lands on the next ray or on the end mark.
    for (int j = 0; j < longueur; ++j) debut[j].saut = std::int8_t(longueur - j);
  }
  e->cible = -1;
  e->saut = 0;
}

void pions(DeplacementPion* e, int i, int avance, int rang_depart, int rang_promotion) {
  const int r = i >> 3;
  const int f = i & 7;
  // rang_promotion is the rank the pawn leaves, one short of the last: 6 for White, 1 for Black.
  const std::int8_t promo = (r == rang_promotion) ? PION_PROMOTION : 0;
  DeplacementPion* poussee = e;
  *e++ = {std::int8_t(i + avance), 1, std::int8_t(PION_POUSSEE | promo)};
  if (r == rang_depart) {
    // A blocked single push must skip the double one too, so the double push has to come directly
    // after it.
    poussee->saut = 2;
    *e++ = {std::int8_t(i + 2 * avance), 1, PION_POUSSEE};
  }
  // Captures towards the a-file first.
  if (f != 0) *e++ = {std::int8_t(i + avance - 1), 1, promo};
  if (f != 7) *e++ = {std::int8_t(i + avance + 1), 1, promo};
  *e = {-1, 0, 0};
}

void construit() {
  for (int i = 0; i < 64; ++i) {
    pas_uniques(table_deplacements[0][i], i, directions_roi, 8);
    rayons(table_deplacements[1][i], i, directions_roi, 8);
    rayons(table_deplacements[2][i], i, directions_tour, 4);
    rayons(table_deplacements[3][i], i, directions_fou, 4);
    pas_uniques(table_deplacements[4][i], i, sauts_cavalier, 8);
    pions(table_pions[0][i], i, 8, 1, 6);
    pions(table_pions[1][i], i, -8, 6, 1);
    for (int j = 0; j < 64; ++j) {
      const int df = std::abs((i & 7) - (j & 7));
      const int dr = std::abs((i >> 3) - (j >> 3));
      // Equal squares and equal files are tested first, which keeps the divisions away from zero.
      // From 0 to 63 gives 63 / 7 = 9, from 0 to 17 the knight offset 17, and unaligned squares
      // keep 0.
      int pas = 0;
      if (j == i)
        pas = 0;
      else if (df == 0)
        pas = (j - i) / dr;
      else if (dr == 0 || df == dr)
        pas = (j - i) / df;
      else if ((df == 1 && dr == 2) || (df == 2 && dr == 1))
        pas = j - i;
      table_directions[i][j] = std::int8_t(pas);
    }
  }
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      const int df = std::abs((a & 7) - (b & 7));
      const int dr = std::abs((a >> 3) - (b >> 3));
      table_distances[a][b] = std::int8_t(df > dr ? df : dr);
    }
}

std::once_flag tables_construites;

}  // namespace

// Must run before moves are generated: until then the tables are all zeros and lack the -1 that
// ends a list. Concurrent callers wait until the build is complete.
void construit_tables() { std::call_once(tables_construites, construit); }

void CEchiquier::InitTdep() { construit_tables(); }
