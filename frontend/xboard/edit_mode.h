// Edit mode: the lines after "EDIT" place and remove pieces until ".".
#ifndef TAVORIX_EDIT_MODE_H
#define TAVORIX_EDIT_MODE_H

#include <cstdio>
#include <functional>
#include <string>

#include "board/echiquier.h"

// Gives the next input line, without its newline; false at the end of the
// input.
using SourceLignes = std::function<bool(std::string& ligne)>;

// Reads edit lines from source until "." or the end of the input, then
// derives the castling states and recomputes the position for side, which
// stays the side to move. A line longer than the loop's words
// (LONGUEUR_COMMANDE) does nothing. Returns 0, -2 when a king is missing or
// 0x8000 when the side not to move stands in check: the board then holds the
// position it held at entry.
int mode_edition(CEchiquier& echiquier, int side, const SourceLignes& source);
// The same, reading the lines from a file (standard input for the console)
// as the command loop reads them.
int mode_edition(CEchiquier& echiquier, int side, std::FILE* entree = stdin);

// Removes whatever stands on square; squares off the board are ignored.
void vide_case(CEchiquier& echiquier, int square);

#endif
