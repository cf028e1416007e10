// Small helpers shared by the board tests.
#ifndef TAVORIX_TEST_BOARD_FIXTURES_H
#define TAVORIX_TEST_BOARD_FIXTURES_H

#include <string>
#include <vector>

#include "board/echiquier.h"
#include "board/move_generator.h"

// File plus eight times rank, so a1 is 0, h8 is 63 and "e4" gives 4 + 8 * 3 = 28.
inline int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }
inline Coup mv(const char* from, const char* to, Coup kind = 0) { return fait_coup(sq(from), sq(to), kind); }

// Unmarked entries of a move list.
inline std::vector<Coup> legaux(const Coup* list) {
  std::vector<Coup> v;
  for (const Coup* p = list; *p != 0; ++p)
    if (!(*p & COUP_ILLEGAL)) v.push_back(*p);
  return v;
}

// Marked entries are kept too, flag included, up to the zero that ends the list.
inline std::vector<Coup> tous(const Coup* list) {
  std::vector<Coup> v;
  for (const Coup* p = list; *p != 0; ++p) v.push_back(*p);
  return v;
}

// The first entry equal to m in its low 15 bits decides; an absent move gives false whatever
// marque is.
inline bool contient(const Coup* list, Coup m, bool marque) {
  for (const Coup* p = list; *p != 0; ++p)
    if ((*p & 0x7FFF) == m) return bool(*p & COUP_ILLEGAL) == marque;
  return false;
}

// Only the two squares are written: 28 gives 'e' from 28 & 7 = 4 and '4' from 28 >> 3 = 3.
inline std::string texte(Coup m) {
  std::string s;
  s += char('a' + (origine(m) & 7));
  s += char('1' + (origine(m) >> 3));
  s += char('a' + (destination(m) & 7));
  s += char('1' + (destination(m) >> 3));
  return s;
}

#endif
