#include "frontend/shared/input_lines.h"

#include <array>
#include <cstring>
#include <string_view>

#include "frontend/xboard/protocol2.h"

namespace {

// Words whose line may pass LONGUEUR_COMMANDE characters, as prefixes of the
// upper-cased line.
constexpr std::array<std::string_view, 0> mots_longs{};
// Once protocol 2 is on, the words that carry a FEN text, a folder, a name
// or a game's end comment.
constexpr std::array<std::string_view, 5> mots_longs_protocole_2{"SETBOARD ", "EGTPATH ", "NAME ", "RESULT",
                                                                 "ICS "};

// What rend_entree gave back, and the input it was taken from.
std::FILE* flux_rendu = nullptr;
std::string octets_rendus;

// The line begun by the bytes given back, ended from in.
LectureLigne lit_avec_rendus(std::FILE* in, std::string& line) {
  const std::size_t fin = octets_rendus.find('\n');
  if (fin != std::string::npos) {
    line = octets_rendus.substr(0, fin);
    octets_rendus.erase(0, fin + 1);
    return LIGNE_LUE;
  }
  std::string debut;
  debut.swap(octets_rendus);
  LectureLigne l = lit_ligne_bornee(in, line, true);
  if (l == LIGNE_FIN) l = LIGNE_LUE;  // the bytes given back end the input
  line.insert(0, debut);
  if (line.size() > LONGUEUR_LIGNE_MAX) {
    line.resize(LONGUEUR_LIGNE_MAX);
    l = LIGNE_TROP_LONGUE;
  }
  return l;
}

}  // namespace

void rend_entree(std::FILE* in, const std::string& octets) {
  flux_rendu = in;
  octets_rendus = octets;
}

LectureLigne lit_commande(std::FILE* in, std::string& line) {
  const LectureLigne l = in == flux_rendu && !octets_rendus.empty() ? lit_avec_rendus(in, line)
                                                                    : lit_ligne_bornee(in, line, true);
  if (l == LIGNE_LUE && !line.empty() && line.back() == '\r') line.pop_back();
  return l;
}

bool ligne_acceptable(const char* line) {
  if (std::strlen(line) <= LONGUEUR_COMMANDE) return true;
  for (std::string_view mot : mots_longs)
    if (std::strncmp(line, mot.data(), mot.size()) == 0) return true;
  if (protocole_2())
    for (std::string_view mot : mots_longs_protocole_2)
      if (std::strncmp(line, mot.data(), mot.size()) == 0) return true;
  return false;
}
