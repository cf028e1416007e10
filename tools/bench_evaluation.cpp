// Evaluation speed: static evaluations per second over fixed positions, each
// root prepared once and its records one legal move away evaluated as a
// search's leaves, with the pawn cache cold (every probe misses) and warm.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "board/echiquier.h"
#include "board/move_generator.h"
#include "eval/evaluation.h"
#include "search/hash_tables.h"
#include "search/search_flags.h"

namespace {

const char* const milieux[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbq1rk1/ppppppbp/5np1/8/2PP4/2N2NP1/PP2PPBP/R1BQK2R w KQ - 0 6",
    "r2q1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/R2Q1RK1 b - - 0 10",
    "2kr1bnr/pppq1ppp/2n5/3pp3/3PP1b1/2N2N2/PPPQBPPP/R3K2R w KQ - 0 8",
};

const char* const finales[] = {
    "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 40",
    "6k1/1R3ppp/8/8/8/8/5PPP/2r3K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/pp3k2/8/2P5/8/8/5PPK/4r2R b - - 0 1",
    "4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1",
    "8/p7/8/1P6/K1k3p1/6P1/7P/8 w - - 0 1",
    "8/8/3k4/8/3K4/8/4P3/8 b - - 0 1",
    "8/8/8/2k5/8/8/3r4/4K2Q w - - 0 1",
    "7k/8/5K2/8/8/8/8/1N3B2 w - - 0 1",
};

// One prepared root: the evaluation's state for it, and the leaves with the
// side to move there.
struct Racine {
  // Side to move at the root; the leaves have the other side to move.
  int trait;
  EtatEvaluation etat;
  int phase;
  std::vector<EMPILAGE> feuilles;
};

// Builds the roots outside the timed loop. The one static board is reloaded for each FEN, so
// whatever the benchmark needs later is copied into the Racine. A FEN that cannot be read is left
// out, which lowers the "positions" counter.
std::vector<Racine> racines(const char* const* fens, std::size_t n) {
  static CEchiquier board;
  // The first benchmark to run allocates the tables; the later ones find the pawn cache in place
  // and share it.
  if (cache_pions == nullptr) alloue_tables(0);
  std::vector<Racine> v;
  for (std::size_t i = 0; i < n; ++i) {
    if (board.LitForsythe(fens[i]) != 0) continue;
    EMPILAGE e = *board.empilage;
    board.CopieEmp(&e);
    calcule_cles(&e);
    Racine r;
    r.trait = board.trait;
    // The state must point at the cache and its mask before prepare_evaluation receives it.
    r.etat.cache_pions = cache_pions;
    r.etat.masque_pions = masque_pions;
    prepare_evaluation(r.etat, &e);
    r.etat.nulle = nulle_pour_blancs(r.trait, score_nulle);
    r.phase = e.phase_jeu;
    // The move list ends with a zero move, and entries flagged illegal are passed over, so the
    // leaves come from legal moves only.
    for (const Coup* p = board.liste_coups; *p != 0; ++p) {
      if (*p & COUP_ILLEGAL) continue;
      // Each leaf starts from a new copy of the root, so moves do not pile up. The generator
      // called is that of the side that replies: Black's after a White move.
      EMPILAGE f = e;
      (board.trait == BLANC ? GenereNoirs : GenereBlancs)(nullptr, *p, &f);
      // The keys must match the position after the move, because oublie finds the pawn entries
      // through cle_pions.
      calcule_cles(&f);
      r.feuilles.push_back(f);
    }
    v.push_back(r);
  }
  return v;
}

// Clears both entries of the pair a pawn key maps to, whichever holds the data. With a mask of
// 0xFF, a key ending in 0x37 gives index 0x36, and entries 0x36 and 0x37 are zeroed.
void oublie(const EMPILAGE& e) {
  const std::uint32_t idx = (e.cle_pions[0] & ~1u) & masque_pions;
  std::memset(&cache_pions[idx], 0, sizeof(S_ENTREE_PIONS));
  std::memset(&cache_pions[(idx ^ 1u) & masque_pions], 0, sizeof(S_ENTREE_PIONS));
}

void evaluations(benchmark::State& state, const char* const* fens, std::size_t n, bool froid) {
  std::vector<Racine> v = racines(fens, n);
  std::size_t total = 0;
  for (const Racine& r : v) total += r.feuilles.size();
  // Preparing the roots may have filled entries, so the cold and warm runs both start from an
  // empty cache.
  efface_cache_pions();
  int somme = 0;
  for (auto _ : state) {
    for (Racine& r : v) {
      const int side = r.trait ^ 1;
      for (EMPILAGE& f : r.feuilles) {
        // Done before each evaluation, not once per pass: leaves of one root often have the same
        // pawns, and an earlier one would have filled the entry.
        if (froid) oublie(f);
        f.phase_jeu = r.phase;  // as the leaf inherits it from its parent
        somme += evalue_position(r.etat, side, &f);
      }
    }
    benchmark::DoNotOptimize(somme);
  }
  state.counters["positions"] = double(total);
  // The library multiplies this by the iterations and divides by the time: 300 leaves over 1000
  // iterations in 0.5 s give 600,000 per second.
  state.counters["evals/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsIterationInvariantRate);
}

constexpr std::size_t N_MILIEUX = sizeof milieux / sizeof *milieux;
constexpr std::size_t N_FINALES = sizeof finales / sizeof *finales;

}  // namespace

BENCHMARK_CAPTURE(evaluations, middlegames_cold, milieux, N_MILIEUX, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(evaluations, middlegames_warm, milieux, N_MILIEUX, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(evaluations, endgames_cold, finales, N_FINALES, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(evaluations, endgames_warm, finales, N_FINALES, false)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
