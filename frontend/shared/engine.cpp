// The one board of the run.
#include "frontend/shared/engine.h"

CEchiquier echiquier;
