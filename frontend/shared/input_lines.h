// Lines from the interface, read alike for every protocol.
#ifndef TAVORIX_INPUT_LINES_H
#define TAVORIX_INPUT_LINES_H

#include <cstdio>
#include <string>

#include "notation/text_lines.h"

// Reads the next line of in: whole up to LONGUEUR_LIGNE_MAX characters,
// without its newline and a carriage return before it. NUL bytes stay in it
// (its text as a C string ends at the first; its length is still the
// line's). A longer line gives LIGNE_TROP_LONGUE with its beginning, and the
// rest of it is read and thrown away. LIGNE_FIN at the end of the input.
LectureLigne lit_commande(std::FILE* in, std::string& line);

// Bytes already taken from in (to tell the protocol from the first line)
// that lit_commande hands back in front of the rest of in.
void rend_entree(std::FILE* in, const std::string& octets);

// What handling a line asks of the loop that read it.
enum SuiteLigne { LIGNE_FAITE = 0, LIGNE_QUITTE = 1 };

#endif
