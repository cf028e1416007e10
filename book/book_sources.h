// What a book is made from: PGN game collections and weighted lines (one
// variation a line, the stored side's moves followed by "{39%}").
#ifndef TAVORIX_BOOK_SOURCES_H
#define TAVORIX_BOOK_SOURCES_H

#include <cstdio>
#include <functional>
#include <string>

#include "book/book_builder.h"

struct JournalLivre {
  // A game or a line cut short, said in one line of text.
  std::function<void(const std::string&)> message;
  // Every 10,000 games or lines: how many so far, and the positions met.
  std::function<void(long lus, std::size_t positions)> progres;
};

struct ComptesSource {
  long lus = 0;       // games, or lines holding moves
  long arretes = 0;   // cut short at an illegal or unreadable move
};

// Reads the games of f one after another; the moves of the first `plies`
// half-moves of each go into the collection, one game one count. A game
// stops at a move it cannot play, keeping the moves before it.
ComptesSource lit_pgn(std::FILE* f, const std::string& nom, int plies, CollecteLivre& collecte,
                      const JournalLivre& journal);

// Reads weighted lines: "<n>: 1. e4{39%} b6 2. d4{94%} ...". The side whose
// moves carry weights is the stored side (every move of a line without any
// weight is stored, each weighing the same); a move keeps the heaviest weight
// any line gives it. Lines that do not begin with a move number are passed by.
ComptesSource lit_lignes(std::FILE* f, const std::string& nom, int plies, CollecteLivre& collecte,
                         const JournalLivre& journal);

#endif
