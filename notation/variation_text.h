// Moves in algebraic notation, scores and principal variations as text.
#ifndef TAVORIX_VARIATION_TEXT_H
#define TAVORIX_VARIATION_TEXT_H

#include "board/types.h"

// Appends the SAN of move and one blank to out (no check sign).
void ecrit_san(char* out, Coup move, int type, int capture, char hint);
// Appends the SAN of move as played in position, whose move list is list;
// nothing when the move is not in the list.
void coup_san(char* out, Coup move, const Coup* list, const EMPILAGE* position);
// Appends the published variation from index ply on, its first move played
// by side from position (legal list `list`).
void variante_san(char* out, int ply, int side, const Coup* list, const EMPILAGE* position);
// out = the published variation in coordinate text, one blank after each move.
void variante_ascii(char* out);
// out = score as pawns ("+0.25 "), mate distance ("+MAT3 "), "+INF " or " ".
void note_texte(char* out, int score);

#endif
