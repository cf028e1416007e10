// The xboard command loop: protocol lines from the interface and the
// opponent's moves.
#ifndef TAVORIX_COMMAND_LOOP_H
#define TAVORIX_COMMAND_LOOP_H

#include <cstdio>

#include "frontend/shared/input_lines.h"
#include "frontend/shared/search_runner.h"
#include "frontend/xboard/command_lines.h"

// Where the loop reads its lines; edit mode reads the following lines from it.
extern std::FILE* flux_entree;

// Upper-cases one line and acts on it: a command word or the opponent's move.
// A line longer than its words take (ligne_acceptable), or one the reader
// could not take whole (entiere false), is answered "Error (unknown
// command)" with its first 63 characters, and no part of it is acted on.
SuiteLigne traite_ligne(char* line, bool entiere = true);

// Reads and handles lines until "QUIT" or the end of the input, then stops
// any search. Returns the program's exit code, 0.
int boucle_commandes(std::FILE* in);

// "GO": starts a search thread unless one runs, the game is over or the
// engine analyses.
void lance_recherche();

#endif
