/*
 * Counts legal move paths to a given depth, playing each move on a copy of the record and
 * recursing into the replies the generator lists, and writes moves as text.
 */
#include "board/perft.h"

#include "board/move_generator.h"

std::uint64_t perft(const EMPILAGE& record, const Coup* list, int trait, int depth) {
  std::uint64_t total = 0;
  if (depth <= 0) return 1;
  if (depth == 1) {
    for (const Coup* p = list; *p != 0; ++p)
      if (!(*p & COUP_ILLEGAL)) ++total;
    return total;
  }
  Coup suite[TAILLE_LISTE_COUPS];
  for (const Coup* p = list; *p != 0; ++p) {
    if (*p & COUP_ILLEGAL) continue;
    EMPILAGE enfant = record;
    const Coup r = trait == BLANC ? GenereNoirs(suite, *p, &enfant) : GenereBlancs(suite, *p, &enfant);
    // Mate and stalemate results pass this test, then add 0 because every listed reply is marked
    // illegal.
    if (r & COUP_ILLEGAL) continue;
    total += perft(enfant, suite, trait ^ 1, depth - 1);
  }
  return total;
}

void texte_perft(Coup move, char out[6]) {
  const int o = origine(move);
  const int d = destination(move);
  out[0] = char('a' + (o & 7));
  out[1] = char('1' + (o >> 3));
  out[2] = char('a' + (d & 7));
  out[3] = char('1' + (d >> 3));
  out[4] = '\0';
  out[5] = '\0';
  if (move & PROMOTION) out[4] = "qrbn"[(genre(move) >> 12) - 4];
}
