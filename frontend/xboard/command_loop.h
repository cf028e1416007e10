// The command loop: protocol lines from the interface, the opponent's moves,
// and the start and stop of the search thread.
#ifndef TAVORIX_COMMAND_LOOP_H
#define TAVORIX_COMMAND_LOOP_H

#include <cstddef>
#include <cstdio>

#include "board/types.h"
#include "frontend/shared/input_lines.h"

// A protocol line: at most 63 characters and the terminator.
constexpr int TAILLE_LIGNE = int(LONGUEUR_COMMANDE) + 1;

// Force mode: the opponent's moves are played, no search starts.
extern int mode_force;
// The search thread stores the move it found here.
extern Coup coup_recherche;

// Body of the search thread, given the address of coup_recherche (the real
// search unless a test replaces it); recherche_active is lowered when it
// returns. While it is null, "GO" sets the time limits and starts nothing.
using CorpsRecherche = void (*)(Coup* resultat);
extern CorpsRecherche corps_recherche;

// Where the loop reads its lines; edit mode reads the following lines from it.
extern std::FILE* flux_entree;

// What traite_ligne asks of the loop.
enum SuiteLigne { LIGNE_FAITE = 0, LIGNE_QUITTE = 1 };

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
// Starts the search thread with the limits as they stand (the time and
// depth limits already set on the board).
void lance_fil_recherche();
// Stops a running search and returns once no search thread runs.
void arrete_recherche();
// Waits for the last search thread to return and releases it.
void ferme_recherche();

#endif
