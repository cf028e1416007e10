// Sets a board up for a search that depends on nothing but the search: the
// position from FEN, fresh tables, no book, no time limit, a fixed depth.
// The bench tools measure such searches.
#ifndef TAVORIX_TOOLS_FIXED_SEARCH_H
#define TAVORIX_TOOLS_FIXED_SEARCH_H

#include "board/echiquier.h"
#include "search/search_flags.h"
#include "search/hash_tables.h"

// false for a refused FEN. depth is a reported depth (iteration - 2).
inline bool prepare_recherche_fixe(CEchiquier& board, const char* fen, int depth) {
  constexpr int trente_jours = 2592000;
  board.Raz();
  if (board.LitForsythe(fen) != 0) return false;
  efface_table_hash();
  efface_cache_pions();
  essais_livre.store(0);
  stop_recherche.store(0);
  board.SetTempsLimite(trente_jours, trente_jours);
  board.SetProfondeur(depth + 2);
  return true;
}

#endif
