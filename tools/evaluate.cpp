// evaluate "<FEN>": sets the position up, prepares the evaluation as a search
// from it would, and prints the terms of its static evaluation. The last
// line is the score from the side to move's point of view.
#include <cstdio>

#include "board/echiquier.h"
#include "eval/evaluation.h"
#include "search/hash_tables.h"
#include "search/search.h"

namespace {

void couleurs(const char* nom, int blanc, int noir) {
  std::printf("  %-24s white %6d  black %6d\n", nom, blanc, noir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: evaluate \"<FEN>\"\n");
    return 2;
  }
  static CEchiquier board;
  const int r = board.LitForsythe(argv[1]);
  if (r != 0) {
    std::fprintf(stderr, "evaluate: %s: \"%s\"\n",
                 r == 0x8000 ? "illegal position (the side not to move is in check)" : "unreadable FEN", argv[1]);
    return 2;
  }
  // The smallest tables: the pawn cache is there as in a search, and empty.
  if (alloue_tables(1) < 0) {
    std::fprintf(stderr, "evaluate: out of memory\n");
    return 1;
  }

  // As the search driver does: the board's record, its keys, the preparation.
  EMPILAGE e = *board.empilage;
  board.CopieEmp(&e);
  calcule_cles(&e);
  static Recherche recherche;
  recherche.prepare_racine(board.trait, &e);

  TraceEvaluation t;
  const int score = evalue_position_trace(recherche.evaluation, board.trait, &e, &t);

  std::printf("side to move: %s\n", board.trait == BLANC ? "white" : "black");
  std::printf("phase: %d\n", t.phase);
  if (t.phase == 5)
    std::printf("U (pawnless ending, replaces material %d): %d\n", t.materiel, t.U);
  else
    std::printf("U (material): %d\n", t.U);
  std::printf("V (piece-square sum): %d\n", t.V);
  std::printf("W (pattern terms): %d\n", t.W);
  for (int i = 0; i < NB_TERMES; ++i)
    if (t.applique[i]) couleurs(noms_termes[i], t.terme[i][BLANC], t.terme[i][NOIR]);
  std::printf("A (pawns): %d\n", t.A);
  if (t.phase != 5) {
    if (t.pion_seul) {
      std::printf("  king and pawn against king: the pawn runs home\n");
    } else if (t.pions_calcules) {
      for (int i = 0; i < NB_TERMES_PIONS; ++i)
        if (i != TP_ROI_PION || t.phase == 4) couleurs(noms_termes_pions[i], t.pions[i][BLANC], t.pions[i][NOIR]);
    }
    std::printf("  before scaling by phase: %d\n", t.pions_bruts);
  }
  std::printf("M (mobility): %d\n", t.M);
  if (t.phase <= 2) couleurs("mobility", t.mobilite_couleur[BLANC], t.mobilite_couleur[NOIR]);
  std::printf("U + (M + A + W + V) * 5 / 4: %d\n", t.avant_limites);
  if (t.apres_limites != t.avant_limites) std::printf("held at the draw: %d\n", t.apres_limites);
  std::printf("score: %d (%+.2f)\n", score, score * 0.0025);
  return 0;
}
