// The search thread: one search on the global board, the move played and
// announced (or the resignation), the game end, then pondering.
#ifndef TAVORIX_SEARCH_THREAD_H
#define TAVORIX_SEARCH_THREAD_H

#include <atomic>

#include "board/types.h"

struct LigneReflexion;  // search/driver.h

// A thinking line as the session's protocol writes it: protocol 1 gives the
// time in whole seconds (times 100, at least 100), protocol 2 in real
// centiseconds. out holds TAILLE_LIGNE_REFLEXION bytes.
void texte_ligne_protocole(const LigneReflexion& l, char* out);

// Makes thread_recherche the search thread's body, its thinking lines going
// to the protocol's output.
void installe_recherche();
// Analysis mode also shows the first iterations, which a search for a move
// keeps quiet: a mate found there would otherwise go unsaid.
void installe_analyse();

// 0 from the start of a search for the engine's own move until its move (or
// resignation) has been said; 1 otherwise.
extern std::atomic<int> coup_annonce;

// The pause after a book move, in milliseconds: 300, but never more than a
// move planned in milliseconds (`prevue_ms` > 0) nor a tenth of the clock
// (`horloge_ms` > 0), either of which may be 0 for none.
int duree_pause_livre(int prevue_ms, int horloge_ms);
// The pause the last search thread chose after its move (0: none).
extern std::atomic<int> pause_faite_ms;

// Body of the search thread; result receives Analyse's word.
void thread_recherche(Coup* result);

#endif
