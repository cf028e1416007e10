// What the UCI options hold, read by the searches; "setoption" changes them.
#ifndef TAVORIX_UCI_SETTINGS_H
#define TAVORIX_UCI_SETTINGS_H

// Read and written by the command loop only.
struct OptionsUci {
  bool ponder = false;   // "Ponder": the interface may send "go ponder"
  bool livre = true;     // "OwnBook": "Ombrel.bo1" in the working directory
  int marge_ms = 50;     // "Move Overhead": kept back from the clock
};
extern OptionsUci options_uci;

// The defaults of a new session (tests and the fuzzer run many in one process).
void remet_options_uci();

#endif
