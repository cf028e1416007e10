// bench [strong] [<depth>]: searches a fixed set of positions, each from fresh
// tables, to a fixed reported depth on one thread, and prints the nodes of
// each, then the total (the search's signature) and the speed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <cstring>

#include "board/echiquier.h"
#include "search/search_flags.h"
#include "notation/move_text.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "search/search_profile.h"
#include "search/strong_search.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "tools/fixed_search.h"

namespace {

// Openings, middlegames, endgames and tactical shots.
const char* const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqk2r/ppp1ppbp/3p1np1/8/2PPP3/2N5/PP3PPP/R1BQKBNR w KQkq - 0 5",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16",
    "2r3k1/pp3ppp/2n5/3p4/3P4/2N1P3/PP3PPP/2R3K1 w - - 0 20",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 14",
    "2kr3r/pp1q1ppp/5n2/1Nb5/2Pp1B2/7Q/P4PPP/1R3RK1 w - - 0 19",
    "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq - 0 13",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - - 6 22",
    "r1q2rk1/2p1bppp/2Pp4/p6b/Q1PNp3/4B3/PP1R1PPP/2K4R w - - 2 18",
    "4k2r/1pb2ppp/1p2p3/1R1p4/3P4/2r1PN2/P4PPP/1R4K1 b - - 3 22",
    "3q2k1/pb3p1p/4pbp1/2r5/PpN2N2/1P2P2P/5PP1/Q2R2K1 b - - 4 26",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
    "3b4/5kp1/1p1p1p1p/pP1PpP1P/P1P1P3/3KN3/8/8 w - - 0 1",
    "2K5/p7/7P/5pR1/8/5k2/r7/8 w - - 0 1",
    "8/6pk/1p6/8/PP3p1p/5P2/4KP1q/3Q4 w - - 0 1",
    "7k/3p2pp/4q3/8/4Q3/5Kp1/P6b/8 w - - 0 1",
    "8/2p5/8/2kPKp1p/2p4P/2P5/3P4/8 w - - 0 1",
    "8/1p3pp1/7p/5P1P/2k3P1/8/2K2P2/8 w - - 0 1",
    "8/pp2r1k1/2p1p3/3pP2p/1P1P1P1P/P5KR/8/8 w - - 0 1",
    "8/3p4/p1bk3p/Pp6/1Kp1PpPp/2P2P1P/2P5/5B2 b - - 0 1",
    "5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - 0 1",
    "6k1/6p1/P6p/r1N5/5p2/7P/1b3PP1/4R1K1 w - - 0 1",
    "1r3k2/4q3/2Pp3b/3Bp3/2Q2p2/1p1P2P1/1P2KP2/3N4 w - - 0 1",
    "6k1/4pp1p/3p2p1/P1pPb3/R7/1r2P1PP/3B1P2/6K1 w - - 0 1",
    "8/3p3B/5p2/5P2/p7/PP5b/k7/6K1 w - - 0 1",
    "8/8/8/8/5kp1/P7/8/1K1N4 w - - 0 1",
    "8/8/8/5N2/8/p7/8/2NK3k w - - 0 1",
    "8/3k4/8/8/8/4B3/4KB2/2B5 w - - 0 1",
    "8/8/1P6/5pr1/8/4R3/7k/2K5 w - - 0 1",
    "8/2p4P/8/kr6/6R1/8/8/1K6 w - - 0 1",
    "8/8/3P3k/8/1p6/8/1P6/1K3n2 b - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
};

// Depth used when the command line gives none. The node total depends on it, so totals compare
// only between runs at the same depth and profile.
constexpr int PROFONDEUR_DEFAUT = 6;
constexpr int PROFONDEUR_FORT = 10;

}  // namespace

// Returns 2 for bad arguments and 1 when the tables cannot be allocated or a position is refused,
// so a script can tell a wrong call from a failed run.
int main(int argc, char** argv) {
  int profondeur = PROFONDEUR_DEFAUT;
  // "strong" first chooses the strong profile, searched to its own depth.
  const bool fort = argc >= 2 && std::strcmp(argv[1], "strong") == 0;
  if (fort) {
    profil_recherche.store(PROFIL_FORT);
    profondeur = PROFONDEUR_FORT;
    // Dropping the word puts the depth in argv[1] for both forms; fort keeps the choice once the
    // word is gone.
    --argc;
    ++argv;
  }
  // The strong profile may search on several threads.
  int threads = 1;
  // The tests run left to right and fill in the values as they go, depth first, then threads,
  // which only the strong form accepts. After the shift, "strong 12 4" leaves argc at 3: depth 12
  // and 4 threads, refused if coeurs_machine() is below 4. atoi gives 0 for a word, so "bench
  // fast" ends in the usage line.
  if (argc > (fort ? 3 : 2) || (argc >= 2 && (profondeur = std::atoi(argv[1])) <= 0) ||
      (argc == 3 && ((threads = std::atoi(argv[2])) < 1 || threads > coeurs_machine()))) {
    std::fprintf(stderr, "usage: bench [<depth>] | bench strong [<depth> [<threads>]]\n");
    return 2;
  }
  threads_forte.store(threads);
  static CEchiquier board;
  board.Langage();
  if (board.AlloueHashTable(20) < 0) {
    std::fprintf(stderr, "bench: out of memory\n");
    return 1;
  }
  unsigned long long total = 0;
  std::vector<double> durees;
  int i = 0;
  for (const char* fen : positions) {
    ++i;
    // A refused position ends the run instead of being skipped, since a total lacking one position
    // could not be compared with a full one.
    if (!prepare_recherche_fixe(board, fen, profondeur)) {
      std::fprintf(stderr, "bench: refused FEN %s\n", fen);
      return 1;
    }
    // Ordering data and table entries left by one position could change the node count of the
    // next, so the strong search drops both here, before the clock starts.
    if (fort) {
      recherche_principale().forte().efface_ordre();
      forte::table_forte().efface(threads);
    }
    // Only Analyse lies between the two readings, and a steady clock is not disturbed by a change
    // of the system time.
    const auto depart = std::chrono::steady_clock::now();
    const unsigned long r = board.Analyse();
    durees.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - depart).count());
    const unsigned long n = board.GetNodeCount();
    total += n;
    char coup[8];
    // The low 16 bits of the result are the move; the score above them is not printed.
    coup_pur(Coup(r & 0xFFFF), coup);
    std::printf("Position %2d: %-6s %10lu nodes  %s\n", i, coup, n, fen);
  }
  // The searches' own time: clearing the tables between positions is not
  // searching.
  double secondes = 0;
  for (const double d : durees) secondes += d;
  std::printf("Nodes searched: %llu\n", total);
  // The tiny divisor stands in for a measured time of zero.
  std::printf("Nodes/second: %llu\n", (unsigned long long)(double(total) / (secondes > 0 ? secondes : 1e-9)));
  std::sort(durees.begin(), durees.end());
  // Once sorted, index 40 / 2 = 20 is the 21st shortest of the 40 times, the upper of the two
  // middle ones. A single slow position hardly moves it, while it can weigh heavily on the nodes
  // per second.
  std::printf("Time to depth %d: median %.0f ms (%d thread%s)\n", profondeur, 1000 * durees[durees.size() / 2],
              threads, threads > 1 ? "s" : "");
  return 0;
}
