// A copy of everything a refused set-up or file may disturb, so that the board
// can be put back as it was.
#ifndef TAVORIX_BOARD_SNAPSHOT_H
#define TAVORIX_BOARD_SNAPSHOT_H

#include "board/echiquier.h"

class EtatEchiquier {
 public:
  explicit EtatEchiquier(const CEchiquier& echiquier);
  void restaure(CEchiquier& echiquier) const;

 private:
  CEchiquier copie_;  // board copies are deep, the game's repetition history included
  int essais_livre_;
};

#endif
