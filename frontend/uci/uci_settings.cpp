// The UCI session's option values.
#include "frontend/uci/uci_settings.h"

OptionsUci options_uci;

void remet_options_uci() { options_uci = OptionsUci{}; }
