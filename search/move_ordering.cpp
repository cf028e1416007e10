// The move-ordering tables, their clearing and ageing.
#include "search/move_ordering.h"

#include <cstring>

namespace recherche {

void TablesOrdre::efface_ordre() {
  std::memset(historique_blancs, 0, sizeof historique_blancs);
  std::memset(historique_noirs, 0, sizeof historique_noirs);
  std::memset(refutations_blancs, 0, sizeof refutations_blancs);
  std::memset(refutations_noirs, 0, sizeof refutations_noirs);
  std::memset(meurtriers_blancs, 0, sizeof meurtriers_blancs);
  std::memset(meurtriers_noirs, 0, sizeof meurtriers_noirs);
}

// Both colours are scaled by one shift taken from their common maximum, which keeps their counters
// comparable. With a maximum of 40000 the shift is 3: 40000 becomes 5000 and a counter of 7
// becomes 0.
void TablesOrdre::vieillit_historique() {
  std::int32_t m = 0;
  for (int i = 0; i < 4096; ++i) {
    if (historique_blancs[i] > m) m = historique_blancs[i];
    if (historique_noirs[i] > m) m = historique_noirs[i];
  }
  const int decalage = m > 65535 ? 4 : (m > 32767 ? 3 : 0);
  // While the maximum is at most 32767, the counters keep their full values.
  if (decalage == 0) return;
  for (int i = 0; i < 4096; ++i) {
    historique_blancs[i] >>= decalage;
    historique_noirs[i] >>= decalage;
  }
}

void ordonne_coups(const TablesOrdre& t, int side, Coup* list, Coup hash_move, Coup precedent,
                   const EMPILAGE* r) {
  // Both branches dereference r, so it must not be null; a side other than BLANC is handled as
  // NOIR.
  if (side == BLANC)
    ordonne_coups<BLANC>(t, list, hash_move, precedent, *r);
  else
    ordonne_coups<NOIR>(t, list, hash_move, precedent, *r);
}

int selectionne_coups(const TablesOrdre& t, int side, Coup* list, Coup hash_move, Coup precedent,
                      int deux_demi_coups, const EMPILAGE* r) {
  // A nonzero deux_demi_coups also keeps quiet moves that score_approche rates 0 or more.
  return side == BLANC ? selectionne_coups<BLANC>(t, list, hash_move, precedent, deux_demi_coups != 0, *r)
                       : selectionne_coups<NOIR>(t, list, hash_move, precedent, deux_demi_coups != 0, *r);
}

}  // namespace recherche
