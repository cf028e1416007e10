// The UCI front end's searches: "go" and its limits, the search thread's
// body with its info lines and "bestmove", "stop" and "ponderhit".
#ifndef TAVORIX_UCI_SEARCH_H
#define TAVORIX_UCI_SEARCH_H

#include <string>
#include <vector>

#include "board/types.h"
#include "frontend/shared/search_runner.h"
#include "search/driver.h"

// What "go" asks. Times in milliseconds; -1 where not given.
struct ParametresGo {
  long long temps[2] = {-1, -1};  // wtime, btime
  long long increments[2] = {0, 0};
  long long coups_a_jouer = 0;  // movestogo, 0 for the whole game
  long long temps_fixe = -1;    // movetime
  long long profondeur = 0;
  long long noeuds = 0;
  long long mat = 0;
  bool infini = false;
  bool anticipe = false;  // ponder
  std::vector<Coup> coups_cherches;  // searchmoves, moves of the position
};

// Reads the words after "go" for the board's position. A word it cannot take
// (unknown, a missing or bad number, a move not legal here) is reported with
// "info string" and passed over.
ParametresGo lit_go(const std::string& args);

// Limits of one move on the clock, as the time control gives them to the
// xboard front end (fast-control rule included).
struct LimitesUci {
  int prevu_s, max_s;    // whole seconds
  int prevue_ms, max_ms; // milliseconds, 0 for none
};
// `temps_ms` the side's clock, `increment_ms` its increment, `coups` the
// moves to the next control (0: the whole game), `base_s` the clock the game
// started with, `indice` the game index, `marge_ms` kept back for the
// interface's delays.
LimitesUci limites_horloge(long long temps_ms, long long increment_ms, long long coups, long long base_s,
                           int indice, int marge_ms);

// "go": starts the search, or answers "bestmove 0000" at once without a
// legal move.
void commande_go(const std::string& args);
// "stop": the search ends and gives its "bestmove".
void commande_stop();
// "ponderhit": the pondering search goes on as the move's search, its time
// counted from now.
void commande_ponderhit();
// Stops any search, including one waiting for "stop"; its "bestmove" is
// given before this returns.
void arrete_uci();
// "ucinewgame": the next clock seen is the new game's base time.
void nouvelle_partie_horloge();
// A new session: nothing announced, no base time, and the node bound as it
// stands (none in the program) is the one of searches without "nodes".
void debut_session_uci();

// The last move "bestmove" announced (0 for none since the start).
Coup coup_annonce_uci();

// Body of the UCI search thread; tests may set it to null to watch the loop
// alone.
void thread_uci(Coup* resultat);
extern CorpsRecherche corps_uci;

// The info line of a search's report (iteration end or new best move).
std::string texte_info(const LigneReflexion& ligne);
void ligne_info(const LigneReflexion& ligne);
// "cp <centipawns>" or "mate <moves>" (negative when the engine is mated)
// for a score in search units, the side to move's view.
std::string texte_score(int score);
// Permille of the first thousand transposition-table entries in use.
int remplissage_table();

#endif
