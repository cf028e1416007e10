// The one board of the run.
#include "frontend/engine.h"

CEchiquier echiquier;
