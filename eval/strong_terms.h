// Terms the strong profile adds to the shared evaluation, their weights
// fitted to the results of its games: pieces gathered on the squares around
// a king, men an enemy pawn attacks, passed pawns, mobility as pieces come
// off, rooks on files without their own pawns, and the move.
#ifndef TAVORIX_EVAL_STRONG_TERMS_H
#define TAVORIX_EVAL_STRONG_TERMS_H

#include "board/types.h"

struct TermesForts {
  bool danger_roi = true;       // attackers of the king's squares, when they have a queen
  bool menaces_pions = true;    // a piece an enemy pawn attacks
  bool pions_passes = true;     // passed pawns by rank, path and kings
  bool mobilite_finale = true;  // mobility by kind of piece, as pieces come off
  bool colonnes_tours = true;   // a rook on a file without a pawn of its own
  bool trait = true;            // the side to move's move
};

// The terms of `quels` for `record` with `side` to move, from White's point
// of view, in the evaluation's units (400 a pawn). Reads the record's counts,
// which a search keeps and the evaluation's preparation makes.
int termes_forts(const EMPILAGE* record, int side, const TermesForts& quels);

#endif
