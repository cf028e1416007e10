// lit_coup and lit_coup_san on arbitrary text, in positions reached from a
// few FEN texts; what they read is then played and taken back.
#include <cstdint>
#include <cstring>
#include <string>

#include "files_fuzz_support.h"
#include "notation/game_files.h"
#include "notation/move_text.h"

using namespace fuzz_fichiers;

namespace {

// Castling both ways, en passant, promotions with captures, pins, and
// several pieces of one kind able to reach one square.
const char* const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/pPppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/P1PBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/pPppqpb1/bn2pnp1/3PN3/4P3/2N2Q1p/PpPBBPPP/R3K2R b KQkq - 0 1",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    "1n2k3/P1P5/8/8/8/2N3N1/4b3/R3K2R w KQ - 0 1",
    "4k3/4r3/8/1N3N2/8/5N2/4N3/4K3 w - - 0 1",
    "r3k2r/1P6/8/8/8/8/1p4p1/R3K2R b KQkq - 0 1",
};
constexpr int NB_POSITIONS = int(sizeof positions / sizeof positions[0]);

// Same squares and kind, leaving aside the en-passant kind, which only the
// reader carries (the writer gives plain squares).
Coup sans_ep(Coup m) { return genre(m) == EN_PASSANT ? (m & MASQUE_CASES) : m; }

bool dans_liste(const CEchiquier& e, Coup m) {
  for (int i = 0; e.liste_coups[i] != 0; ++i)
    if ((e.liste_coups[i] & MASQUE_CASES) == (m & MASQUE_CASES)) return true;
  return false;
}

// The position without the game record, which keeps a taken-back move.
struct Position {
  int plateau[64];
  int case_piece[32];
  int trait;
  int indice_courant;
  explicit Position(const CEchiquier& e) : trait(e.trait), indice_courant(e.indice_courant) {
    std::memcpy(plateau, e.plateau, sizeof plateau);
    std::memcpy(case_piece, e.case_piece, sizeof case_piece);
  }
  bool operator==(const Position& o) const {
    return std::memcmp(plateau, o.plateau, sizeof plateau) == 0 &&
           std::memcmp(case_piece, o.case_piece, sizeof case_piece) == 0 && trait == o.trait &&
           indice_courant == o.indice_courant;
  }
};

// Plays the move word and takes it back: the board must be as before.
void joue_et_reprend(CEchiquier& e, Coup m) {
  const Empreinte avant(e);
  const Position position(e);
  const int r = e.Joue(m);
  verifie(r >= JOUE_REFUSE && r <= JOUE_NULLE, "unknown Joue result");
  cherchable(e);
  if (r == JOUE_FAIT || r >= JOUE_MAT) {
    verifie(e.Retour(RETOUR_PRECEDENT) == 0, "a played move cannot be taken back");
    verifie(Position(e) == position, "take-back does not restore the position");
  } else {
    verifie(Empreinte(e) == avant, "a refused move changed the board");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plateau_fuzz().Langage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CEchiquier& e = plateau_fuzz();
  e.Raz();
  e.Coup1();
  verifie(e.LitForsythe(positions[data[0] % NB_POSITIONS]) == 0, "seed position refused");
  const std::string texte(reinterpret_cast<const char*>(data + 1), size - 1);

  // The coordinate reader on the whole text.
  std::string a = texte;
  const Coup m = lit_coup(a.data(), e.trait);
  if (m != 0) {
    verifie((m & ~(MASQUE_CASES | MASQUE_GENRE)) == 0, "stray bits in a move word");
    char t[TAILLE_TEXTE_COUP];
    coup_ascii(m, t);
    verifie(lit_coup(t, e.trait) == sans_ep(m), "coordinate text does not read back");
    joue_et_reprend(e, m);
  }

  // The algebraic reader on at most 15 characters, as the file reader cuts them.
  char jeton[LONGUEUR_JETON + 1] = {};
  std::memcpy(jeton, texte.data(), texte.size() < std::size_t(LONGUEUR_JETON) ? texte.size()
                                                                                : LONGUEUR_JETON);
  const bool roque = jeton[0] == 'O' || jeton[0] == 'o' || jeton[0] == '0';
  const Coup s = lit_coup_san(jeton, e.trait, e.liste_coups, e.empilage);
  if (s != 0) {
    verifie((s & ~(MASQUE_CASES | MASQUE_GENRE)) == 0, "stray bits in a move word");
    verifie(roque || dans_liste(e, s), "algebraic move matches no entry of the list");
    joue_et_reprend(e, s);
  }
  return 0;
}
