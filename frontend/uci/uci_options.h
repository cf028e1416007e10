// The options the UCI front end offers: what "uci" announces and what
// "setoption" changes.
#ifndef TAVORIX_UCI_OPTIONS_H
#define TAVORIX_UCI_OPTIONS_H

#include <string>

#include "frontend/uci/uci_settings.h"

// The "option name ..." lines, defaults as they stand.
void annonce_options();

// "setoption" with the text after the word. An unknown name, a missing or
// bad value is answered with "info string" and changes nothing.
void commande_setoption(const std::string& args);

#endif
