// Replies on standard output, each flushed at once.
#include "frontend/shared/messages.h"

#include <cstdarg>

#include "frontend/shared/engine.h"

std::FILE* flux_sortie = stdout;

void repond(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(flux_sortie, format, args);
  va_end(args);
  // Standard output into a pipe is normally buffered in full, so without the flush an interface
  // could wait for a reply still held here.
  std::fflush(flux_sortie);
}

void affiche_message(int code, const char* text) {
  switch (code) {
    case JOUE_REFUSE: repond("Illegal move (error): %s\n", text); break;
    case JOUE_ABSENT: repond("Illegal move: %s\n", text); break;
    case JOUE_PROMOTION: repond("Illegal move (promote?): %s\n", text); break;
    // The side to move is the one mated, so the board must already hold the mating move when this
    // runs.
    case JOUE_MAT: repond("%s\n", echiquier.trait == NOIR ? "1-0 {White mates}" : "0-1 {Black mates}"); break;
    case JOUE_PAT: repond("1/2-1/2 {Stalemate}\n"); break;
    case JOUE_NULLE: repond("1/2-1/2 {Draw by repetition}\n"); break;
    case CODE_ABANDON: repond("resign\n"); break;
    default: break;
  }
}
