// How long an xboard line may be: the protocol-1 words and moves are short,
// a few protocol-2 words carry long text.
#ifndef TAVORIX_COMMAND_LINES_H
#define TAVORIX_COMMAND_LINES_H

#include <cstddef>

// Longest line of the protocol-1 words and moves: what is longer is acted on
// by no part of it.
constexpr std::size_t LONGUEUR_COMMANDE = 63;
// A protocol line: at most 63 characters and the terminator.
constexpr int TAILLE_LIGNE = int(LONGUEUR_COMMANDE) + 1;

// Whether an upper-cased line may be acted on: it is short, or its first word
// is one that carries long text.
bool ligne_acceptable(const char* line);

#endif
