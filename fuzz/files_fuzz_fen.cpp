// LitForsythe on arbitrary text: a refused text (a bad placement, or the side
// not to move in check) changes nothing, an accepted one gives a coherent
// position whose FEN reads back to itself.
#include <string>

#include "files_fuzz_support.h"

using namespace fuzz_fichiers;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CEchiquier& e = plateau_fuzz();
  e.Raz();
  e.Coup1();
  const std::string texte(reinterpret_cast<const char*>(data), size);  // stops at a NUL inside
  const Empreinte avant(e);
  const int r = e.LitForsythe(texte.c_str());
  verifie(r == 0 || r == -2 || r == 0x8000, "unknown result");
  if (r != 0) {
    verifie(Empreinte(e) == avant, "refused FEN changed the board");
    cherchable(e);
    return 0;
  }
  cherchable(e);
  char fen[CEchiquier::TAILLE_FEN];
  e.CreeForsythe(fen);
  verifie(std::strlen(fen) < sizeof fen, "FEN text too long");
  int plateau[64];
  std::memcpy(plateau, e.plateau, sizeof plateau);
  const int trait = e.trait;
  verifie(e.LitForsythe(fen) == 0, "written FEN reads back with another result");
  verifie(std::memcmp(plateau, e.plateau, sizeof plateau) == 0 && trait == e.trait,
          "written FEN reads back to another position");
  return 0;
}
