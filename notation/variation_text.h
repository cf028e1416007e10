// Moves in algebraic notation, scores and principal variations as text.
#ifndef TAVORIX_VARIATION_TEXT_H
#define TAVORIX_VARIATION_TEXT_H

#include "board/types.h"

// Longest score text note_texte writes ("+MAT12 ", "-80.00 ") and its
// terminator, with room to spare.
constexpr int TAILLE_NOTE = 20;
// Most moves a variation text holds: a line is written up to its first 0
// word or this many moves.
constexpr int COUPS_VARIANTE_MAX = 31;

// Appends the SAN of move and one blank to out (no check sign).
void ecrit_san(char* out, Coup move, int type, int capture, char hint);
// Appends the SAN of move as played in position, whose move list is list;
// nothing when the move is not in the list.
void coup_san(char* out, Coup move, const Coup* list, const EMPILAGE* position);
// Appends the line `ligne` from index ply on, its move ply played by side
// from position (legal list `list`); stops at a move that is not a legal
// entry of the list of the position it reaches.
void variante_san(char* out, const Coup* ligne, int ply, int side, const Coup* list, const EMPILAGE* position);
// out = the line `ligne` in coordinate text, one blank after each move.
void variante_ascii(char* out, const Coup* ligne);
// out (TAILLE_NOTE bytes) = score as pawns ("+0.25 "), mate distance
// ("+MAT3 "), "+INF " or, for a book move, " ".
void note_texte(char* out, int score);

#endif
