// The node search: fail-soft alpha-beta with null-window re-searches,
// fractional depth, extensions, null move, threat probe, internal iterative
// deepening, transposition table, repetition, tablebases and quiescence.
#ifndef TAVORIX_NODE_SEARCH_H
#define TAVORIX_NODE_SEARCH_H

#include <cstdint>

#include "board/types.h"

// Flags passed down the tree.
enum : int {
  VERIFIE_LEGAL = 0x2,     // pseudo-legal move: test the mover's king
  NOEUD_PV = 0x8,          // principal-variation node
  TEST_LEGAL = 0x10,       // only answer legal (0) or illegal (32760)
  DANS_NUL = 0x80,         // inside a null-move search
  MENACE_ETENDUE = 0x200,  // inside a line extended for a threat
  DANS_IID = 0x400,        // inside an internal iterative deepening search
  REDUIT_MATERIEL = 0x800, // the material reduction was applied on this line
  FLAGS_HERITES = 0xF80,
};

constexpr int SCORE_INFINI = 32767;
constexpr int SCORE_ILLEGAL = 32760;
constexpr int SCORE_MAT = 32700;  // mated at ply n scores n - 32700
constexpr int SEUIL_MAT = 32000;  // beyond it a score is a mate score
constexpr int PLY_MAX = 31;       // deepest ply a node may have

// Deepest ply at which the search may extend (the driver sets it).
extern int limite_extension;
// Deepest ply reached and tablebase answers, since the driver cleared them
// (search thread only; the thinking line carries them).
extern int profondeur_selective;
extern unsigned sondages_tables;
// The search stops (as if stopped by the front end) once it has counted this
// many nodes; the largest value means no limit.
extern std::uint32_t limite_noeuds;
// Set by the first node that finds the stop flag raised; every caller then
// returns at once without using the result. The driver clears it.
extern bool recherche_abandonnee;

// side plays move; the position after it is searched to `profondeur` plies.
int cherche_coup(int side, Coup move, int flags, int profondeur, int alpha, int beta,
                 const EMPILAGE* record);

// ChercheBlancs plays a Black move and searches with White to move;
// ChercheNoirs the reverse. depth in 1/256 ply.
int ChercheBlancs(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent);
int ChercheNoirs(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent);

#endif
