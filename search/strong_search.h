// The strong profile's node search: principal-variation search with late
// move reductions and the modern pruning rules, on the same record, move
// machinery, evaluation and transposition table as the specified search.
// Every rule is a named switch or constant at the top of strong_search.cpp,
// so that a match can turn it off.
#ifndef TAVORIX_STRONG_SEARCH_H
#define TAVORIX_STRONG_SEARCH_H

#include <cstdint>

#include "board/types.h"

class Recherche;

namespace forte {

constexpr int PLY_FORT = 64;              // deepest ply of the strong search
constexpr int INFINI = 32767;
constexpr int MAT = 32700;                // mated at ply n scores n - MAT
constexpr int SEUIL_GAIN = 32000;         // beyond it a score is a mate
constexpr int PIECES_CODEES = 14 * 64;    // colour, type and square of a man

// What a node keeps for its children: its static evaluation, the move that
// led to it and the man that moved there (as a continuation index).
struct Etage {
  int eval;
  Coup coup;
  int suite;        // colour * 7 + type, times 64, plus square; -1 for none
  bool echec;
};

// The whole state of one strong search: ordering tables, counters, the
// path, the principal variation. Allocated once, never while it searches.
class RechercheForte {
 public:
  RechercheForte();
  // Fresh ordering tables (a new game).
  void efface();
  // Halves the history between moves, so old lessons fade.
  void vieillit();

  // Searches `racine` (side to move `side`) to `depth` plies inside
  // (alpha, beta); the root moves are `coups` (legal, 0-ended), tried in
  // that order. Returns the score; the best move is coups[0] afterwards
  // when it raised alpha. `abandon` tells whether the search was stopped.
  int cherche_racine(int side, const EMPILAGE& racine, Coup* coups, int* scores, int depth, int alpha,
                     int beta);

  // The search whose node count, node limit, evaluation state and
  // repetition history this one uses (it works in the program's table).
  Recherche* hote = nullptr;
  bool abandon = false;
  int selectif = 0;              // deepest ply reached
  unsigned sondages = 0;         // tablebase answers
  int trait_racine = BLANC;
  Coup pv[PLY_FORT + 1][PLY_FORT + 1];
  int longueur_pv[PLY_FORT + 1];

  template <int Us>
  int noeud(EMPILAGE& r, int ply, int depth, int alpha, int beta, bool pv_node, bool cut);
  template <int Us>
  int quiescence(EMPILAGE& r, int ply, int qply, int alpha, int beta, bool pv_node);

 private:
  template <int Us>
  void ordonne(const EMPILAGE& r, int ply, Coup tt, Coup* list, int* scores, int n) const;
  template <int Us>
  void recompense(const EMPILAGE& r, int ply, int depth, Coup best, const Coup* essais, int nb_essais);
  int score_historique(int side, int ply, const EMPILAGE& r, Coup m) const;
  bool arret();
  int nul(int side) const;
  void copie_pv(int ply, Coup m);

  std::int16_t historique_[2][4096];
  std::int16_t suite_[PIECES_CODEES][PIECES_CODEES];
  Coup tueurs_[PLY_FORT + 2][2];
  Coup contre_[PIECES_CODEES];
  Etage pile_[PLY_FORT + 4];
  std::uint32_t chemin_[PLY_FORT + 4];  // key word 1 of each ply's position
};

}  // namespace forte

#endif
