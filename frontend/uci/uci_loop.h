// The UCI command loop: the other protocol interfaces speak, over the same
// board, search, book and tablebases as the xboard loop.
#ifndef TAVORIX_UCI_LOOP_H
#define TAVORIX_UCI_LOOP_H

#include <cstdio>
#include <string>

#include "frontend/shared/input_lines.h"

// Acts on one UCI line; LIGNE_QUITTE for "quit".
SuiteLigne traite_ligne_uci(const std::string& line);

// The UCI session, its first line "uci" already read: the handshake, then
// lines until "quit" or the end of the input, then any search is stopped.
// The session's hooks (search body, info lines) are the xboard loop's again
// when it returns. Returns the program's exit code, 0.
int boucle_uci(std::FILE* in);

#endif
