// The one xboard session of the run.
#include "frontend/xboard/session.h"

SessionXboard session_xboard;
