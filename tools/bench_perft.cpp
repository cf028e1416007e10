// Move generator speed: perft nodes per second on fixed positions.
#include <benchmark/benchmark.h>

#include "board/echiquier.h"
#include "board/perft.h"

namespace {

void perft_position(benchmark::State& state, const char* fen, int depth) {
  CEchiquier board;
  if (board.LitForsythe(fen) != 0) {
    // The library needs the return after the error, so that the timed loop is not entered.
    state.SkipWithError("unreadable FEN");
    return;
  }
  std::uint64_t noeuds = 0;
  for (auto _ : state) {
    // The count is the same in each iteration, so the last one serves for the rate.
    noeuds = perft(*board.empilage, board.liste_coups, board.trait, depth);
    benchmark::DoNotOptimize(noeuds);
  }
  state.counters["nodes"] = double(noeuds);
  state.counters["nps"] = benchmark::Counter(double(noeuds), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// One iteration is already a long measurement: depth 6 from the starting position has 119,060,324
// leaf nodes.
BENCHMARK_CAPTURE(perft_position, initial_d6, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(perft_position, kiwipete_d5,
                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
