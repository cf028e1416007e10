/*
 * Cuts a command line into words and reads or compares them, with character tests written out for
 * ASCII so that no locale changes the result.
 */
#include "frontend/uci/uci_words.h"

#include <climits>

namespace {

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char minuscule(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::vector<MotUci> mots_uci(const std::string& line) {
  std::vector<MotUci> mots;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blanc(line[i])) ++i;
    const std::size_t debut = i;
    while (i < line.size() && !blanc(line[i])) ++i;
    // After trailing blanks debut is already the line's end, and no empty word is added.
    if (i > debut) mots.push_back({line.substr(debut, i - debut), debut, i});
  }
  return mots;
}

bool nombre_uci(const std::string& mot, long long* value) {
  std::size_t i = 0;
  const bool negatif = !mot.empty() && mot[0] == '-';
  if (!mot.empty() && (mot[0] == '+' || mot[0] == '-')) ++i;
  // Refuses an empty word or a lone sign; *value is written only on success.
  if (i == mot.size()) return false;
  long long v = 0;
  for (; i < mot.size(); ++i) {
    if (mot[i] < '0' || mot[i] > '9') return false;
    const int chiffre = mot[i] - '0';
    // Tested before multiplying, so v cannot overflow: 922337203685477580 then 8 gives LLONG_MAX,
    // and further digits leave it there.
    v = v > (LLONG_MAX - chiffre) / 10 ? LLONG_MAX : v * 10 + chiffre;
  }
  *value = negatif ? -v : v;
  return true;
}

bool egal_sans_casse(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (minuscule(a[i]) != minuscule(b[i])) return false;
  return true;
}
