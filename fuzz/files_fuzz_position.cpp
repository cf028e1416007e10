// The position-file reader on arbitrary files.
#include "files_fuzz_support.h"
#include "notation/position_file.h"

using namespace fuzz_fichiers;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CEchiquier& e = plateau_fuzz();
  e.Raz();
  e.Coup1();
  // Squares count from a1 = 0 along the ranks, so 12 to 28 is e2e4: a refused file then has a
  // played move to preserve.
  e.Joue(fait_coup(12, 28));
  std::FILE* f = fichier_memoire(data, size);
  if (f == nullptr) return 0;
  const Empreinte avant(e);
  const int r = charge_position(e, f);
  std::fclose(f);
  verifie(r == 0 || r == -2, "unknown result");
  if (r == -2) verifie(Empreinte(e) == avant, "refused position file changed the board");
  cherchable(e);
  char texte[TAILLE_IMPRESSION];
  texte_echiquier(e, texte);
  // TAILLE_IMPRESSION counts the closing NUL, so the print must fill its buffer exactly.
  verifie(std::strlen(texte) == TAILLE_IMPRESSION - 1, "board print of the wrong length");
  return 0;
}
