// The board's text methods for host programs that read the running search:
// the score, the best move and the principal variation.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "board/echiquier.h"
#include "notation/variation_text.h"
#include "search/shared_state.h"

Coup variante_affichee[TAILLE_VARIANTE];

static_assert(TAILLE_VARIANTE - 1 <= COUPS_VARIANTE_MAX, "the text holds the whole variation");

int CEchiquier::Pvar(char* out) {
  std::lock_guard<std::mutex> verrou(section_variante);
  if (std::equal(variante_publiee, variante_publiee + TAILLE_VARIANTE, variante_affichee)) return 1;
  note_texte(out, meilleur_score.load(std::memory_order_relaxed));
  const std::size_t n = std::strlen(out);
  std::snprintf(out + n, TAILLE_PVAR - n, "%d ", profondeur_courante.load(std::memory_order_relaxed) - 2);
  if (racine_publiee.valide) {
    variante_san(out, variante_publiee, 0, racine_publiee.trait, racine_publiee.liste, &racine_publiee.position);
  } else if (empilage_variation != nullptr && liste_variation != nullptr && trait_variation != nullptr) {
    variante_san(out, variante_publiee, 0, *trait_variation, liste_variation, empilage_variation);
  }
  std::copy(variante_publiee, variante_publiee + TAILLE_VARIANTE, variante_affichee);
  return 1;
}

void CEchiquier::NoteAnalyse(char* out) const { note_texte(out, meilleur_score.load(std::memory_order_relaxed)); }

void CEchiquier::CoupAnalyse(char* out) const {
  out[0] = '\0';
  std::lock_guard<std::mutex> verrou(section_variante);
  const Coup m = variante[0];
  if ((m & 0xFFFF) == 0) return;
  // While variante still starts where the published line does, its root is
  // the copy taken with it: the board's list is being sorted by the search.
  // Once the line was shifted past the engine's move and the predicted
  // reply, it starts from the board again.
  if (racine_publiee.valide && ((m ^ variante_publiee[0]) & 0xFFFF) == 0)
    coup_san(out, m, racine_publiee.liste, &racine_publiee.position);
  else
    coup_san(out, m, liste_coups, empilage);
}
