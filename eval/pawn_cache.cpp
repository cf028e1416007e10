// The pawn cache.
#include "eval/pawn_cache.h"

#include <cstddef>
#include <cstring>

// Holds the pawn cache's pointer and mask, and zeroes its masque_pions + 1 entries once allocated.
S_ENTREE_PIONS* cache_pions = nullptr;
std::uint32_t masque_pions = 0;

void efface_cache_pions() {
  if (cache_pions != nullptr)
    std::memset(cache_pions, 0, (std::size_t(masque_pions) + 1) * sizeof(S_ENTREE_PIONS));
}
