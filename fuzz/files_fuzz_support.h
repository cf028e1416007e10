// Shared by the file fuzz targets: one board and one folder for the whole
// run, and the checks every input must pass.
#ifndef TAVORIX_FILES_FUZZ_SUPPORT_H
#define TAVORIX_FILES_FUZZ_SUPPORT_H

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "board/echiquier.h"

namespace fuzz_fichiers {

inline CEchiquier& plateau_fuzz() {
  static CEchiquier* e = [] {
    auto* b = new CEchiquier;  // never destroyed: the global tables stay for the run
    b->AlloueHashTable(13);
    b->Coup1();
    return b;
  }();
  return *e;
}

// A fresh folder of the run's own under the temporary folder (TMPDIR when
// set), made the working directory.
inline std::string dossier_de_la_passe(const char* prefixe) {
  std::string modele = (std::filesystem::temp_directory_path() / (std::string(prefixe) + "XXXXXX")).string();
  if (mkdtemp(modele.data()) == nullptr || chdir(modele.c_str()) != 0) std::abort();
  return modele;
}

// The input as a file the readers can open.
inline std::FILE* fichier_memoire(const std::uint8_t* data, std::size_t size) {
  static std::vector<char> tampon;
  tampon.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  tampon.push_back('\0');
  return fmemopen(tampon.data(), size == 0 ? 1 : size, "r");
}

inline void verifie(bool ok, const char* quoi) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", quoi);
    std::abort();
  }
}

// A position the search may start from.
inline void cherchable(const CEchiquier& e) {
  const char* why = "";
  if (!e.Coherent(&why)) {
    std::fprintf(stderr, "board not coherent: %s\n", why);
    std::abort();
  }
  verifie(e.case_piece[0] >= 0 && e.case_piece[16] >= 0, "a king is missing");
}

// What a refused input must leave as it was.
struct Empreinte {
  int plateau[64];
  int case_piece[32];
  int trait;
  int indice_courant;
  int dernier;
  Coup liste[TAILLE_LISTE_COUPS];

  explicit Empreinte(const CEchiquier& e)
      : trait(e.trait), indice_courant(e.indice_courant), dernier(e.partie_jouee.LitIndex()) {
    std::memcpy(plateau, e.plateau, sizeof plateau);
    std::memcpy(case_piece, e.case_piece, sizeof case_piece);
    // Only the moves up to the 0 word: what lies beyond is left over from
    // earlier lists.
    std::memset(liste, 0, sizeof liste);
    for (int i = 0; i < TAILLE_LISTE_COUPS && e.liste_coups[i] != 0; ++i) liste[i] = e.liste_coups[i];
  }
  bool operator==(const Empreinte& o) const {
    return std::memcmp(plateau, o.plateau, sizeof plateau) == 0 &&
           std::memcmp(case_piece, o.case_piece, sizeof case_piece) == 0 && trait == o.trait &&
           indice_courant == o.indice_courant && dernier == o.dernier &&
           std::memcmp(liste, o.liste, sizeof liste) == 0;
  }
};

}  // namespace fuzz_fichiers

#endif
