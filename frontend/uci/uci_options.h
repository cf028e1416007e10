// The options the UCI front end offers: what "uci" announces and what
// "setoption" changes.
#ifndef TAVORIX_UCI_OPTIONS_H
#define TAVORIX_UCI_OPTIONS_H

#include <string>

// Read and written by the command loop only.
struct OptionsUci {
  bool ponder = false;   // "Ponder": the interface may send "go ponder"
  bool livre = true;     // "OwnBook": "Ombrel.bo1" in the working directory
  int marge_ms = 50;     // "Move Overhead": kept back from the clock
};
extern OptionsUci options_uci;

// The "option name ..." lines, defaults as they stand.
void annonce_options();

// "setoption" with the text after the word. An unknown name, a missing or
// bad value is answered with "info string" and changes nothing.
void commande_setoption(const std::string& args);

// The defaults of a new session (tests and the fuzzer run many in one process).
void remet_options_uci();

#endif
