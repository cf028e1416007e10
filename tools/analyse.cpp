// analyse [strong] "<FEN>" <depth> [<seconds>]: searches (with the strong
// profile when asked) the position with the
// thinking lines on, to that reported depth (and within that many seconds
// when given), then prints "bestmove <move> score <units>", the move in pure
// coordinates and the score from the side to move's point of view (MAT<n> or
// -MAT<n> for a mate in n moves).
#include <cstdio>
#include <cstdlib>

#include "board/echiquier.h"
#include "search/search_flags.h"
#include "notation/move_text.h"
#include "search/search_profile.h"

#include <cstring>

namespace {

constexpr int TRENTE_JOURS = 2592000;

int nombre(const char* texte, int* out) {
  char* fin = nullptr;
  const long v = std::strtol(texte, &fin, 10);
  if (fin == texte || *fin != '\0' || v < 0 || v > 1000000) return 0;
  *out = int(v);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int profondeur = 0, secondes = TRENTE_JOURS;
  if (argc >= 2 && std::strcmp(argv[1], "strong") == 0) {
    profil_recherche.store(PROFIL_FORT);
    --argc;
    ++argv;
  }
  if (argc < 3 || argc > 4 || !nombre(argv[2], &profondeur) || (argc == 4 && !nombre(argv[3], &secondes)) ||
      secondes == 0) {
    std::fprintf(stderr, "usage: analyse [strong] \"<FEN>\" <depth> [<seconds>]\n");
    return 2;
  }
  static CEchiquier board;
  board.Langage();
  const int r = board.LitForsythe(argv[1]);
  if (r != 0) {
    std::fprintf(stderr, "analyse: %s: \"%s\"\n",
                 r == 0x8000 ? "illegal position" : "unreadable FEN", argv[1]);
    return 2;
  }
  if (board.AlloueHashTable(20) < 0) {
    std::fprintf(stderr, "analyse: out of memory\n");
    return 1;
  }
  if (board.partie_finie) {
    std::fprintf(stderr, "analyse: no legal move in this position\n");
    return 2;
  }
  // A position to analyse, not a game to open: no book.
  essais_livre.store(0);
  affiche_reflexion.store(1);
  board.SetTempsLimite(secondes, secondes);
  board.SetProfondeur(profondeur + 2);  // reported depths are iterations - 2
  const unsigned long resultat = board.Analyse();
  char coup[8];
  coup_pur(Coup(resultat & 0xFFFF), coup);
  const int score = std::int16_t(resultat >> 16);
  const int absolu = score < 0 ? -score : score;
  if (absolu > 32000 && absolu <= 32700) {
    const int plies = 32700 - absolu;
    std::printf("bestmove %s score %sMAT%d\n", coup, score < 0 ? "-" : "", plies / 2 + plies % 2);
  } else {
    std::printf("bestmove %s score %d\n", coup, score);
  }
  return 0;
}
