// The one board of the run, shared by the command loop and the search thread.
#ifndef TAVORIX_ENGINE_H
#define TAVORIX_ENGINE_H

#include "board/echiquier.h"

// Built by static initialisation before main, destroyed at exit (which also
// frees the tables and closes the tablebases).
extern CEchiquier echiquier;

#endif
