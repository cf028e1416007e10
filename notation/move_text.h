// Move text: coordinate and algebraic readers, the coordinate writer.
#ifndef TAVORIX_MOVE_TEXT_H
#define TAVORIX_MOVE_TEXT_H

#include "board/types.h"

// Longest text coup_ascii writes ("e7e8Q", "O-O-O") and its terminator.
constexpr int TAILLE_TEXTE_COUP = 6;

// Upper-cases the letters a to z in place; every other byte stays.
void majuscules(char* text);

// English piece letter to type code (K 0, Q 1, R 2, B 3, N 4); -1 otherwise.
int type_lettre(char letter);

// Coordinate text (e2e4, e7e8q, e7e8=Q, e5d6ep) or castling (O-O, 0-0-0) for
// `side` to a move word; 0 when the text is no move. Upper-cases text. The
// position is not consulted: Joue matches the squares against the legal list.
Coup lit_coup(char* text, int side);

// Algebraic text (Nf3, exd5, Nbd7, R1e2, e8=Q) matched against `moves`, a
// 0-terminated list of the position whose squares and types `position`
// holds. Illegal entries count for ambiguity. Upper-cases text; 0 when the
// text is no move, matches nothing or is ambiguous.
Coup lit_coup_san(char* text, int side, const Coup* moves, const EMPILAGE* position);

// Coordinate text of a move into out (TAILLE_TEXTE_COUP bytes): e2e4, O-O,
// O-O-O, or e7e8 and the promotion letter from lettres_pieces.
void coup_ascii(Coup move, char* out);

// Pure coordinates, as strict parsers read them: castling as the king's move
// (e1g1), promotions with a lower-case letter (e7e8q).
void coup_pur(Coup move, char* out);

#endif
