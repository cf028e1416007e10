// Edit mode: the lines after "EDIT" place and remove pieces until ".".
#ifndef TAVORIX_EDIT_MODE_H
#define TAVORIX_EDIT_MODE_H

#include <cstdio>
#include <functional>

#include "board/echiquier.h"

// Fills ligne (taille bytes) with the next input line, without its newline;
// false at the end of the input.
using SourceLignes = std::function<bool(char* ligne, int taille)>;

// Reads edit lines from source until "." or the end of the input, then
// derives the castling states and recomputes the position for side, which
// stays the side to move. Returns RecalculePosition's result, or -2 when
// a king is missing: the board then holds the position it held at entry.
int mode_edition(CEchiquier& echiquier, int side, const SourceLignes& source);
// The same, reading the lines from a file (standard input for the console).
int mode_edition(CEchiquier& echiquier, int side, std::FILE* entree = stdin);

// Removes whatever stands on square; squares off the board are ignored.
void vide_case(CEchiquier& echiquier, int square);

#endif
