// The words of a UCI line: blank-separated, each kept with its place in the
// line (an option's value or a path may hold blanks).
#ifndef TAVORIX_UCI_WORDS_H
#define TAVORIX_UCI_WORDS_H

#include <cstddef>
#include <string>
#include <vector>

struct MotUci {
  std::string texte;
  std::size_t debut;  // offset of its first character in the line
  std::size_t fin;    // offset just past it
};

// The words of line, split at blanks (space, tab and the other white space).
std::vector<MotUci> mots_uci(const std::string& line);

// Whether the word is a whole decimal number (an optional sign, then digits
// only); *value saturates at the bounds of long long.
bool nombre_uci(const std::string& mot, long long* value);

// The two texts equal with the letters compared without regard to case.
bool egal_sans_casse(const std::string& a, const std::string& b);

#endif
