// Precomputed piece moves, line directions and king distances.
#ifndef TAVORIX_MOVE_TABLES_H
#define TAVORIX_MOVE_TABLES_H

#include <cstdint>

// One target of a piece move; saut is the number of entries to the end of
// the ray, this one included, so that a blocked ray is left in one step.
struct Deplacement {
  std::int8_t cible;  // -1 ends the list
  std::int8_t saut;
};
// Pawn targets: drapeaux bit 1 marks a push (target must be empty), bit 2 a
// move onto the last rank (four promotions); no bit 1 means a capture.
struct DeplacementPion {
  std::int8_t cible;
  std::int8_t saut;
  std::int8_t drapeaux;
};

constexpr int PION_POUSSEE = 1;
constexpr int PION_PROMOTION = 2;

extern const int directions_roi[8];
extern const int directions_tour[4];
extern const int directions_fou[4];
extern const int sauts_cavalier[8];
extern const int classe_direction[18];

// [type 0..4][square][entry]
extern Deplacement table_deplacements[5][64][32];
// [type - 5][square][entry]
extern DeplacementPion table_pions[2][64][5];
// [from][to]: unit step along a line, knight offset, or 0
extern std::int8_t table_directions[64][64];
// [a][b]: king distance
extern std::int8_t table_distances[64][64];

int pas_valide(int from, int to);
// Builds the tables; they are built once per process however often it runs.
void construit_tables();

#endif
