// The board's text methods for host programs that read the running search:
// the score, the best move and the principal variation.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "board/echiquier.h"
#include "notation/variation_text.h"
#include "search/search.h"

static_assert(TAILLE_VARIANTE - 1 <= COUPS_VARIANTE_MAX, "the text holds the whole variation");

int CEchiquier::Pvar(char* out) {
  Recherche& r = recherche_principale();
  std::lock_guard<std::mutex> verrou(r.section_variante);
  if (std::equal(r.variante_publiee, r.variante_publiee + TAILLE_VARIANTE, r.variante_affichee)) return 1;
  note_texte(out, r.meilleur_score.load(std::memory_order_relaxed));
  const std::size_t n = std::strlen(out);
  std::snprintf(out + n, TAILLE_PVAR - n, "%d ", r.profondeur_courante.load(std::memory_order_relaxed) - 2);
  if (r.racine_publiee.valide)
    variante_san(out, r.variante_publiee, 0, r.racine_publiee.trait, r.racine_publiee.liste,
                 &r.racine_publiee.position);
  else
    variante_san(out, r.variante_publiee, 0, trait, liste_coups, empilage);
  std::copy(r.variante_publiee, r.variante_publiee + TAILLE_VARIANTE, r.variante_affichee);
  return 1;
}

void CEchiquier::NoteAnalyse(char* out) const {
  note_texte(out, recherche_principale().meilleur_score.load(std::memory_order_relaxed));
}

void CEchiquier::CoupAnalyse(char* out) const {
  out[0] = '\0';
  const Recherche& r = recherche_principale();
  std::lock_guard<std::mutex> verrou(r.section_variante);
  const Coup m = r.variante[0];
  if ((m & 0xFFFF) == 0) return;
  // While variante still starts where the published line does, its root is
  // the copy taken with it: the board's list is being sorted by the search.
  // Once the line was shifted past the engine's move and the predicted
  // reply, it starts from the board again.
  if (r.racine_publiee.valide && ((m ^ r.variante_publiee[0]) & 0xFFFF) == 0)
    coup_san(out, m, r.racine_publiee.liste, &r.racine_publiee.position);
  else
    coup_san(out, m, liste_coups, empilage);
}
