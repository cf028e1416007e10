// Load (the engine's game files) on arbitrary files; what it loads saves and
// loads again to the same game.
#include "files_fuzz_support.h"
#include "notation/game_files.h"

using namespace fuzz_fichiers;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CEchiquier& e = plateau_fuzz();
  e.Raz();
  e.Coup1();
  e.Joue(fait_coup(12, 28));
  std::FILE* f = fichier_memoire(data, size);
  if (f == nullptr) return 0;
  const Empreinte avant(e);
  const int r = charge_partie(e, f);
  std::fclose(f);
  verifie(r == 0 || r == -10 || r == -1 || r == -2 || (r >= 1 && r <= 4), "unknown result");
  if (r == -10) verifie(Empreinte(e) == avant, "refused FEN line changed the board");
  cherchable(e);

  // Round trip through the writer, in memory.
  char* texte = nullptr;
  std::size_t taille = 0;
  std::FILE* w = open_memstream(&texte, &taille);
  if (w == nullptr) return 0;
  const bool append = size > 0 && (data[0] & 1);
  verifie(ecrit_partie(e, w, append) == 0, "writing to memory failed");
  std::fclose(w);
  const Empreinte charge(e);
  std::FILE* g = fmemopen(texte, taille == 0 ? 1 : taille, "r");
  if (g != nullptr) {
    const int r2 = charge_partie(e, g);
    std::fclose(g);
    // A game that ended in mate or stalemate reads back up to that move; a
    // repetition (4) stops the reading where it happens.
    if (r == 0 || r == 2 || r == 3)
      verifie(r2 == r && Empreinte(e) == charge, "saved game reads back differently");
  }
  std::free(texte);
  return 0;
}
