// The xboard session's flags, set by the loop's words and read by the
// search thread.
#ifndef TAVORIX_XBOARD_SESSION_H
#define TAVORIX_XBOARD_SESSION_H

#include <atomic>

struct SessionXboard {
  // Force mode: the opponent's moves are played, no search starts.
  int mode_force = 0;
  // 1 until "protover N" with N >= 2 has come, then 2. Read by the search
  // thread for its move text.
  std::atomic<int> version_protocole{1};
  // Analysis mode: a search runs on the board's position without a time
  // limit and never plays. Changed by the loop only while no search runs;
  // the search thread reads it when it starts.
  std::atomic<int> mode_analyse{0};
  // "sd": deepest reported depth of the following searches, 0 for none,
  // until "new". "st": seconds for every move, 0 for none, until "level".
  int profondeur_sd = 0;
  int secondes_st = 0;
};

extern SessionXboard session_xboard;

inline bool protocole_2() { return session_xboard.version_protocole.load(std::memory_order_relaxed) >= 2; }

#endif
