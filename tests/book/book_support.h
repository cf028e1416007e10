// Positions, their book slots and small book files written record by record.
#ifndef TAVORIX_TESTS_BOOK_SUPPORT_H
#define TAVORIX_TESTS_BOOK_SUPPORT_H

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "book/book_format.h"
#include "search/hash_tables.h"

namespace test_livre {

// A board set up from FEN with its record, keys computed.
struct Position {
  CEchiquier e;
  EMPILAGE r{};
  explicit Position(const char* fen = nullptr) {
    if (fen != nullptr) e.LitForsythe(fen);
    else e.Coup1();
    recalcule();
  }
  void recalcule() {
    e.CopieEmp(&r);
    calcule_cles(&r);
  }
  std::uint32_t slot(int k) const {
    return enregistrement_livre(r.cle_position, ORDRE_SONDES[k].region, ORDRE_SONDES[k].sonde);
  }
  std::uint16_t mot(int k) const { return controle_livre(r.cle_position, ORDRE_SONDES[k].region); }
  // The legal entry of the list with these squares, 0 for none.
  Coup entree(int o, int d) const {
    for (int i = 0; e.liste_coups[i] != 0; ++i)
      if (!(e.liste_coups[i] & COUP_ILLEGAL) && (e.liste_coups[i] & MASQUE_CASES) == fait_coup(o, d)) return e.liste_coups[i];
    return 0;
  }
};

inline EnregistrementLivre record(std::uint16_t controle, std::initializer_list<std::uint16_t> coups) {
  EnregistrementLivre e;
  e.controle = controle;
  int i = 0;
  for (std::uint16_t c : coups) e.coups[i++] = c;
  return e;
}

// A file of `taille` bytes (the complete size by default), zero but for the
// given records.
inline void ecrit_fichier(const std::string& nom, const std::map<std::uint32_t, EnregistrementLivre>& recs,
                          long taille = TAILLE_FICHIER_LIVRE) {
  std::vector<unsigned char> octets(static_cast<std::size_t>(taille), 0);
  for (const auto& [numero, e] : recs) {
    unsigned char t[TAILLE_ENREGISTREMENT_LIVRE];
    encode_enregistrement(e, t);
    for (int i = 0; i < TAILLE_ENREGISTREMENT_LIVRE; ++i) {
      const std::size_t o = std::size_t(numero) * TAILLE_ENREGISTREMENT_LIVRE + std::size_t(i);
      if (o < octets.size()) octets[o] = t[i];
    }
  }
  std::FILE* f = std::fopen(nom.c_str(), "wb");
  if (f == nullptr) return;
  if (!octets.empty()) std::fwrite(octets.data(), 1, octets.size(), f);
  std::fclose(f);
}

}  // namespace test_livre

#endif
