// Replies on standard output, each flushed at once.
#ifndef TAVORIX_MESSAGES_H
#define TAVORIX_MESSAGES_H

#include <cstdio>

// Where replies go: standard output, unless a test or a fuzzer points it
// elsewhere before any thread runs.
extern std::FILE* flux_sortie;

// One formatted reply, written by one call (so two threads' lines do not
// mix) and flushed.
void repond(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Beside Joue's codes (ResultatJoue), the search thread's for its
// resignation.
constexpr int CODE_ABANDON = 10;

// The message of a move result code, quoting text for the illegal moves;
// nothing for JOUE_FAIT and unknown codes.
void affiche_message(int code, const char* text);

#endif
