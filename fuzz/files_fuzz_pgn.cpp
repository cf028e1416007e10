// LoadPgn on arbitrary files; the first byte chooses the game.
#include "files_fuzz_support.h"
#include "notation/game_files.h"

using namespace fuzz_fichiers;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CEchiquier& e = plateau_fuzz();
  // charge_pgn counts games from 1, so 0 matches none and the file is only scanned; a first byte
  // of 5 gives 1, the first game.
  const int partie = data[0] % 4;
  std::FILE* f = fichier_memoire(data + 1, size - 1);
  if (f == nullptr) return 0;
  // No reset comes before this: whatever the previous input left is what a refusal must bring
  // back.
  const Empreinte avant(e);
  const int r = charge_pgn(e, f, partie);
  std::fclose(f);
  verifie(r == 0 || r == -1 || r == -2 || r == -10 || (r >= 1 && r <= 4), "unknown result");
  if (r == -10) verifie(Empreinte(e) == avant, "refused file changed the board");
  cherchable(e);
  return 0;
}
