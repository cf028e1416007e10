// The protocol of a session, chosen by the first line the engine reads:
// exactly "uci" starts the UCI loop, anything else the xboard loop, which
// then reads that line as its own first.
#ifndef TAVORIX_SESSION_PROTOCOL_H
#define TAVORIX_SESSION_PROTOCOL_H

#include <cstdio>

// Reads the session from in; the program's exit code.
int boucle_programme(std::FILE* in);

#endif
