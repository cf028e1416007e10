// perft "<FEN>" <depth>: move counts below each root move, for testing the
// move generator against published figures and other engines.
#include <cstdio>
#include <cstdlib>

#include "board/echiquier.h"
#include "board/move_generator.h"
#include "board/perft.h"

// Sets up the position, walks its root move list and prints a leaf count for each move that is
// legal, then their sum. Bad arguments return 2, a refused FEN returns 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: perft \"<FEN>\" <depth>\n");
    return 2;
  }
  char* fin = nullptr;
  const long depth = std::strtol(argv[2], &fin, 10);
  if (fin == argv[2] || *fin != '\0' || depth < 1 || depth > 20) {
    std::fprintf(stderr, "perft: depth must be a number from 1 to 20\n");
    return 2;
  }
  static CEchiquier board;
  const int r = board.LitForsythe(argv[1]);
  if (r != 0) {
    std::fprintf(stderr, "perft: %s\n", r == 0x8000 ? "illegal position (side not to move in check)"
                                                     : "unreadable FEN");
    return 1;
  }
  std::uint64_t total = 0;
  Coup suite[TAILLE_LISTE_COUPS];
  for (const Coup* p = board.liste_coups; *p != 0; ++p) {
    if (*p & COUP_ILLEGAL) continue;
    // At depth 1 the move itself is the leaf, so nothing is generated.
    std::uint64_t n = 1;
    if (depth > 1) {
      // A fresh copy for each root move keeps one move's changes out of the next.
      EMPILAGE enfant = *board.empilage;
      // The opponent's replies are generated after the root move; with depth 3, perft then counts
      // 2 more plies from them. A COUP_ILLEGAL result makes the count 0, though the move is still
      // printed.
      const Coup g = board.trait == BLANC ? GenereNoirs(suite, *p, &enfant) : GenereBlancs(suite, *p, &enfant);
      n = (g & COUP_ILLEGAL) ? 0 : perft(enfant, suite, board.trait ^ 1, int(depth) - 1);
    }
    char texte[6];
    texte_perft(*p, texte);
    std::printf("%s: %llu\n", texte, static_cast<unsigned long long>(n));
    total += n;
  }
  std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(total));
  return 0;
}
