// The opening book reader: a book move for the position at the start of a
// search, drawn at random among the moves of its record.
#ifndef TAVORIX_OPENING_BOOK_H
#define TAVORIX_OPENING_BOOK_H

#include <cstdint>

#include "board/types.h"
#include "book/book_format.h"

// Called by the search driver with the root list and record (keys computed).
// 1: the book move stands at the head of list with its word from the list;
// 0: no book move. A miss spends one of essais_livre; at 0 the book is not
// read at all.
int coup_livre(Coup* list, EMPILAGE* record);

// The move drawn from the position's record for one probe value (0 or 2), or
// 0. Reads "Ombrel.bo1", opened anew each time: from the working folder, or
// the first of the program's data folders that has it (board/data_files.h).
Coup cherche_livre(int sonde, const EMPILAGE* record);

// One of the record's moves up to its first 0, drawn at random; 0 for none.
Coup choisit_coup_livre(const std::uint16_t coups[COUPS_PAR_ENREGISTREMENT]);

// The record the reader takes for a key and a probe value in a given file,
// and where it stands. The builder's check and the probe tool use it.
struct TrouvailleLivre {
  EnregistrementLivre enregistrement;
  std::uint32_t numero = 0;  // record number
  int region = 0;
};
// 1 when a record of the probe's two slots has the position's check word.
int lit_livre(const char* fichier, int sonde, const std::uint32_t cle[2], TrouvailleLivre* out);
Coup cherche_livre(const char* fichier, int sonde, const EMPILAGE* record);

#endif
