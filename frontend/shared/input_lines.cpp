#include "frontend/shared/input_lines.h"

#include <string>

namespace {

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
