// The transposition table, and the allocation of the search's tables.
#include "search/hash_tables.h"

#include <cstdlib>
#include <cstring>

S_ENTREE_HASH* table_hash = nullptr;
std::uint32_t nb_entrees_hash = 0;
std::uint32_t masque_hash = 0;
std::uint8_t generation_courante = 0;

namespace {

void* alloue_memoire(std::size_t octets) { return std::malloc(octets); }

constexpr int EXPOSANT_DEFAUT = 16;
constexpr int EXPOSANT_MIN = 13;
constexpr int EXPOSANT_MAX = 23;

void libere(void* p) { std::free(p); }

// The tables belong to the program, not to a board: freed at its end.
struct GardeTables {
  ~GardeTables() { libere_tables(); }
} garde_tables;

}  // namespace

AllocationTables allocation_tables = alloue_memoire;

int alloue_tables(int n) {
  constexpr std::size_t octets_repet = std::size_t(TAILLE_REPETITIONS) * sizeof(S_ENTREE_REPET);
  if (repetitions_partie == nullptr) {
    repetitions_partie = static_cast<S_ENTREE_REPET*>(allocation_tables(octets_repet));
    if (repetitions_partie == nullptr) return -1;
  }

  libere(table_hash);
  table_hash = nullptr;
  nb_entrees_hash = 0;
  masque_hash = 0;

  if (n == 0) n = EXPOSANT_DEFAUT;
  if (n > EXPOSANT_MAX) n = EXPOSANT_MAX;
  // Below 13 the pawn cache would be tiny or empty (none at all for 1 and 2).
  if (n < EXPOSANT_MIN) n = EXPOSANT_MIN;

  for (; n >= EXPOSANT_MIN; --n) {
    table_hash = static_cast<S_ENTREE_HASH*>(
        allocation_tables((std::size_t(1) << n) * sizeof(S_ENTREE_HASH)));
    if (table_hash != nullptr) break;
  }
  if (table_hash == nullptr) return -1;

  nb_entrees_hash = std::uint32_t(1) << n;
  masque_hash = nb_entrees_hash - 1;
  efface_table_hash();
  efface_repetitions(repetitions_partie);

  libere(cache_pions);
  masque_pions = 0;
  const std::size_t nb_pions = (std::size_t(1) << n) / 8;
  cache_pions = static_cast<S_ENTREE_PIONS*>(allocation_tables(nb_pions * sizeof(S_ENTREE_PIONS)));
  if (cache_pions == nullptr) return -1;
  masque_pions = std::uint32_t(nb_pions - 1);
  efface_cache_pions();
  return n;
}

void libere_tables() {
  libere(repetitions_partie);
  repetitions_partie = nullptr;
  libere(table_hash);
  table_hash = nullptr;
  nb_entrees_hash = 0;
  masque_hash = 0;
  libere(cache_pions);
  cache_pions = nullptr;
  masque_pions = 0;
}

void efface_table_hash() {
  generation_courante = 0;
  if (table_hash != nullptr) std::memset(table_hash, 0, std::size_t(nb_entrees_hash) * sizeof(S_ENTREE_HASH));
}

void nouvelle_generation() {
  // 0 is kept for the generation of a cleared table.
  ++generation_courante;
  if (generation_courante == 0) generation_courante = 1;
}

