// Protocol 2 of the chess interfaces, entered when the interface sends
// "protover N" with N of 2 or more: the feature handshake, ping, setboard,
// st, sd, memory, cores, egtpath and analysis mode, and moves in pure
// coordinates.
// A session that never sends it is answered as protocol 1 alone.
#ifndef TAVORIX_PROTOCOL2_H
#define TAVORIX_PROTOCOL2_H

#include "frontend/xboard/session.h"

// The features announced in reply to "protover".
extern const char* const ligne_features;

// Acts on a line (upper-cased; brute as it was read) when it is a protocol-2
// word, or "protover", or a word analysis mode answers itself. Returns false
// when the line is left to protocol 1 (some words, such as "new" and
// "level", are seen here first and still go on).
bool commande_protocole_2(char* line, const char* brute);

// The time and depth limits of "st" and "sd" over those of the control;
// called once the control has set them, before the search starts.
void limites_protocole_2();

// Starts the analysis of the board's position unless a search runs.
void lance_analyse();

// Back to protocol 1 with nothing of protocol 2 left set (tests and the fuzzer
// run many sessions in one process). No search may run.
void remet_protocole_1();

#endif
