// The search thread's body.
#include "frontend/search_thread.h"

#include <cstddef>
#include <mutex>

#include "board/pseudo_random.h"
#include "board/search_flags.h"
#include "frontend/engine.h"
#include "frontend/messages.h"
#include "frontend/platform.h"
#include "notation/move_text.h"
#include "search/driver.h"
#include "search/shared_state.h"
#include "search/timer.h"

namespace {

// Three searches in a row this bad resign the game.
constexpr int SEUIL_DESESPOIR = -4000;
constexpr int COUPS_AVANT_ABANDON = 3;
constexpr int SCORE_LIVRE = 1;
constexpr int PAUSE_LIVRE_MS = 300;

// Thinking lines go where the replies go, written by one call.
void ligne_protocole(const LigneReflexion& l) {
  char texte[TAILLE_LIGNE_REFLEXION];
  texte_ligne_reflexion(l, texte);
  repond("%s\n", texte);
}

}  // namespace

void installe_recherche() { sortie_reflexion = ligne_protocole; }

void thread_recherche(Coup* p) {
  graine_horloge();
  const unsigned long resultat = echiquier.Analyse();
  *p = Coup(resultat);
  int code;
  {
    // Readers of the board on other threads (the board print, the variation
    // text) hold the same lock.
    std::lock_guard<std::mutex> verrou(section_variante);
    code = echiquier.Joue(Coup(resultat));
  }
  char texte[8];
  coup_ascii(Coup(resultat), texte);
  if (code == 0) {
    const int score = std::int16_t(resultat >> 16);
    if (score < SEUIL_DESESPOIR) {
      if (++echiquier.coups_desesperes == COUPS_AVANT_ABANDON) code = CODE_ABANDON;
    } else {
      echiquier.coups_desesperes = 0;
    }
    // The pause after a book move; a clock planned in milliseconds below it
    // cannot pay for it, so there it lasts the planned time at most.
    if (score == SCORE_LIVRE) {
      const int prevu = limite_ms_prevue.load();
      dort_ms(prevu > 0 && prevu < PAUSE_LIVRE_MS ? prevu : PAUSE_LIVRE_MS);
    }
  }
  if (code != CODE_ABANDON) repond("move %s\n", texte);
  if (code != 0) affiche_message(code, texte);
  if (mode_anticipation.load() != 0) {
    dort_ms(100);
    // Lowered before arret_demande is read: a stop that comes at any moment
    // either prevents pondering or ends it at once.
    stop_recherche.store(0);
    if (arret_demande.load() == 0) echiquier.Anticipation();
  }
}

std::size_t pile_recherche() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return std::size_t(64) << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return std::size_t(64) << 20;
#else
  return std::size_t(1) << 20;
#endif
#else
  return std::size_t(1) << 20;
#endif
}
