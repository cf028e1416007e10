// The xboard search thread's body.
#include "frontend/xboard/search_thread.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <mutex>

#include "board/pseudo_random.h"
#include "search/search_flags.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/platform.h"
#include "frontend/shared/search_runner.h"
#include "frontend/shared/time_control.h"
#include "frontend/xboard/session.h"
#include "notation/move_text.h"
#include "search/driver.h"
#include "search/search.h"
#include "search/timer.h"

namespace {

// Three searches in a row this bad resign the game.
constexpr int SEUIL_DESESPOIR = -4000;
constexpr int COUPS_AVANT_ABANDON = 3;
constexpr int PAUSE_LIVRE_MS = 300;
// What the pause may take of the clock at most: a tenth.
constexpr int PART_HORLOGE_PAUSE = 10;
constexpr int PAUSE_AVANT_ANTICIPATION_MS = 100;

bool arret_leve() { return arret_demande.load() != 0; }

// Protocol 2's line: the same columns, the time in real centiseconds (an
// interface divides the nodes by it), the moves in pure coordinates.
void texte_ligne_pure(const LigneReflexion& l, char* out) {
  const long centisecondes = l.millisecondes < 0 ? 0 : l.millisecondes / 10;
  int n = std::snprintf(out, 64, "%d %3d %5lu %7u ", l.profondeur, l.score / 4, static_cast<unsigned long>(centisecondes),
                        l.noeuds);
  std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
  char coup[TAILLE_TEXTE_COUP];
  for (int i = 0; i < TAILLE_VARIANTE - 1 && l.variante[i] != 0; ++i) {
    coup_pur(l.variante[i], coup);
    n += std::snprintf(out + n, std::size_t(TAILLE_LIGNE_REFLEXION - n), "%s ", coup);
  }
}

// Thinking lines go where the replies go, written by one call.
void ligne_protocole(const LigneReflexion& l) {
  char texte[TAILLE_LIGNE_REFLEXION];
  texte_ligne_protocole(l, texte);
  repond("%s\n", texte);
}

// The driver posts from reported depth 4 on; the iterations before it are
// said at their end.
constexpr int PROFONDEUR_PREMIERE_LIGNE = 4;

void ligne_iteration(const LigneReflexion& l) {
  if (session_xboard.mode_analyse.load() == 0 || affiche_reflexion.load() == 0 || l.profondeur >= PROFONDEUR_PREMIERE_LIGNE)
    return;
  ligne_protocole(l);
}

// Analysis mode: the position is searched until the loop stops it, and
// nothing is played. The book would answer at once without a search.
void analyse_position(Coup* p) {
  const int essais = essais_livre.exchange(0);
  *p = Coup(echiquier.Analyse());
  essais_livre.store(essais);
  // Its prediction is of a reply to a move that was not played.
  echiquier.coup_attendu = 0;
  echiquier.reponse_prevue = 0;
}

}  // namespace

std::atomic<int> coup_annonce{1};
std::atomic<int> pause_faite_ms{0};

int duree_pause_livre(int prevue_ms, int horloge_ms) {
  int pause = PAUSE_LIVRE_MS;
  if (prevue_ms > 0) pause = std::min(pause, prevue_ms);
  if (horloge_ms > 0) pause = std::min(pause, horloge_ms / PART_HORLOGE_PAUSE);
  return pause;
}

void texte_ligne_protocole(const LigneReflexion& l, char* out) {
  if (protocole_2())
    texte_ligne_pure(l, out);
  else
    texte_ligne_reflexion(l, out);
}

void installe_recherche() {
  corps_recherche = thread_recherche;
  sortie_reflexion = ligne_protocole;
}

void installe_analyse() { sortie_iteration = ligne_iteration; }

void thread_recherche(Coup* p) {
  graine_horloge();
  if (session_xboard.mode_analyse.load() != 0) {
    analyse_position(p);
    return;
  }
  const unsigned long resultat = echiquier.Analyse();
  const bool livre = recherche_principale().reponse_du_livre.load() != 0;
  *p = Coup(resultat);
  int code;
  {
    // Readers of the board on other threads (the board print, the variation
    // text) hold the same lock.
    std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
    code = echiquier.Joue(Coup(resultat));
  }
  char texte[8];
  // Strict coordinate readers of protocol 2 want e1g1 and e7e8q.
  if (protocole_2())
    coup_pur(Coup(resultat), texte);
  else
    coup_ascii(Coup(resultat), texte);
  if (code == JOUE_FAIT) {
    const int score = std::int16_t(resultat >> 16);
    if (score < SEUIL_DESESPOIR) {
      if (++echiquier.coups_desesperes == COUPS_AVANT_ABANDON) code = CODE_ABANDON;
    } else {
      echiquier.coups_desesperes = 0;
    }
    // The pause after a move the book gave; any stop (the loop's "?", a
    // command that needs the board, the end of the input) ends it at once.
    const int pause = livre ? duree_pause_livre(recherche_principale().limites().prevu_ms, horloge_recherche_ms.load()) : 0;
    pause_faite_ms.store(pause);
    if (pause > 0) attend_ms_ou(pause, arret_leve);
  }
  {
    // The loop reads coup_annonce under the same lock: once the interface
    // has seen the move, the loop knows the search is over.
    std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
    if (code != CODE_ABANDON) repond("move %s\n", texte);
    if (code != JOUE_FAIT) affiche_message(code, texte);
    coup_annonce.store(1);
  }
  signale_attentes();
  if (mode_anticipation.load() != 0) {
    // The opponent's reply (or any stop) during this pause ends it: the
    // engine's clock may already be running again.
    attend_ms_ou(PAUSE_AVANT_ANTICIPATION_MS, arret_leve);
    // Lowered before arret_demande is read: a stop that comes at any moment
    // either prevents pondering or ends it at once.
    stop_recherche.store(0);
    if (arret_demande.load() == 0) echiquier.Anticipation();
  }
}
