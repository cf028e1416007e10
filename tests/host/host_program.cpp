// A host program as the README shows it: installed header, -ltavorix.
#include <tavorix/echiquier.h>

#include <cstdio>

int main() {
  CEchiquier board;
  board.Coup1();
  const int r = board.Joue(12 | (28 << 6));  // e2-e4
  char fen[CEchiquier::TAILLE_FEN];
  board.CreeForsythe(fen);
  std::printf("%d %s\n", r, fen);
  // The result codes are named in the installed header.
  return r == JOUE_FAIT ? 0 : 1;
}
