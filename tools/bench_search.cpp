// Search speed: nodes per second of fixed-depth searches from fresh tables.
#include <benchmark/benchmark.h>

#include "board/echiquier.h"
#include "search/search_flags.h"
#include "search/hash_tables.h"
#include "tools/fixed_search.h"

namespace {

void recherche_position(benchmark::State& state, const char* fen, int profondeur) {
  static CEchiquier board;
  // The board and the table outlive the call, so the table is allocated once and shared by the
  // benchmarks below.
  if (table_hash == nullptr) board.AlloueHashTable(20);
  unsigned long noeuds = 0;
  for (auto _ : state) {
    // Resetting is needed before each iteration, or entries from the previous search would shorten
    // the next one; the pause keeps its cost out of the speed.
    state.PauseTiming();
    if (!prepare_recherche_fixe(board, fen, profondeur)) {
      state.SkipWithError("unreadable FEN");
      return;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(board.Analyse());
    // Only the last count is kept, and the rate applies it to all iterations, which relies on each
    // search starting from the same state.
    noeuds = board.GetNodeCount();
  }
  state.counters["nodes"] = double(noeuds);
  state.counters["nps"] = benchmark::Counter(double(noeuds), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK_CAPTURE(recherche_position, initial_d8, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recherche_position, kiwipete_d6,
                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recherche_position, endgame_d12, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 12)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
