// Lines from the interface, read alike for every protocol.
#ifndef TAVORIX_INPUT_LINES_H
#define TAVORIX_INPUT_LINES_H

#include <cstddef>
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

// Longest line of the protocol-1 words and moves: what is longer is acted on
// by no part of it.
constexpr std::size_t LONGUEUR_COMMANDE = 63;

// Whether an upper-cased line may be acted on: it is short, or its first word
// is one that carries long text.
bool ligne_acceptable(const char* line);

#endif
