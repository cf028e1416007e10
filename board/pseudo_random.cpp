// The program's pseudo-random generator (splitmix64): one atomic word of
// state, advanced by a single fetch_add, so concurrent draws and reseeds
// never tear it.
#include "board/pseudo_random.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

constexpr std::uint64_t PAS = 0x9E3779B97F4A7C15ull;
std::atomic<std::uint64_t> etat{PAS};

}  // namespace

void graine_aleatoire(unsigned graine) {
  // The seed goes through one mixing round so that neighbouring seeds start
  // far apart in the sequence.
  std::uint64_t z = std::uint64_t(graine) * PAS + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
  etat.store(z, std::memory_order_relaxed);
}

void graine_horloge() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  graine_aleatoire(static_cast<unsigned>(ms.count()));
}

int tirage_aleatoire() {
  std::uint64_t z = etat.fetch_add(PAS, std::memory_order_relaxed) + PAS;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return int(z >> 33);
}
