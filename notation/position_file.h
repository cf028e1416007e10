// Position files in the engine's French vocabulary, and the board print.
#ifndef TAVORIX_POSITION_FILE_H
#define TAVORIX_POSITION_FILE_H

#include <cstdio>

#include "board/echiquier.h"

// The board print: eight lines of eight characters and their newlines.
constexpr int TAILLE_IMPRESSION = 8 * 9 + 1;

// Square named by a file letter and a rank digit (either case); -1 when the
// two characters name no square.
int case_nommee(char colonne, char rang);

// Reads a position file from an open file; the member opens and closes it.
// On -2 (a piece that cannot stand, a king missing, the side not to move in
// check, a file past its bounds) the board is as it was before.
int charge_position(CEchiquier& echiquier, std::FILE* f);

// The board print into out (TAILLE_IMPRESSION bytes).
void texte_echiquier(const CEchiquier& echiquier, char* out);

// Command "POSITION ": name is the text after the word as the interface wrote
// it (case kept); a trailing carriage return is dropped. Returns the reply to
// print: "Quel Fichier?!\n", "Erreur\n" or the empty text.
const char* commande_position(CEchiquier& echiquier, const char* name);

#endif
