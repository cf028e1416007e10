// The UCI command loop.
#include "frontend/uci/uci_loop.h"

#include <vector>

#include "search/strong_threads.h"
#include "search/strong_table.h"
#include "search/search_flags.h"
#include "frontend/shared/configuration.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/input_lines.h"
#include "frontend/shared/messages.h"
#include "frontend/uci/uci_options.h"
#include "frontend/uci/uci_position.h"
#include "frontend/uci/uci_search.h"
#include "frontend/uci/uci_words.h"
#include "search/driver.h"
#include "search/hash_tables.h"
#include "search/search.h"

namespace {

void identifie() {
  repond("id name Tavorix " TAVORIX_VERSION "\n");
  repond("id author the Tavorix developers\n");
  annonce_options();
  repond("uciok\n");
}

void nouvelle_partie() {
  arrete_uci();
  oublie_partie_uci();
  nouvelle_partie_horloge();
  // The session keeps the table across positions (Raz leaves it): a new game
  // starts from an empty one.
  efface_table_hash();
  forte::table_forte().efface(threads_forte.load());
  echiquier.Raz();
  echiquier.Coup1();
}

void position(const std::string& args) {
  arrete_uci();
  const std::string erreur = position_uci(echiquier, args, coup_annonce_uci());
  if (!erreur.empty()) repond("info string %s\n", erreur.c_str());
}

// What the session changes in the xboard loop's settings, put back at its end.
struct Reglages {
  CorpsRecherche corps = corps_recherche;
  SortieReflexion reflexion = sortie_reflexion;
  SortieReflexion iteration = sortie_iteration;
  int affiche = affiche_reflexion.load();
  int anticipe = mode_anticipation.load();
  int conserve = echiquier.conserve_table;
  std::uint32_t noeuds = recherche_principale().plafond_noeuds;

  void remet() const {
    corps_recherche = corps;
    sortie_reflexion = reflexion;
    sortie_iteration = iteration;
    affiche_reflexion.store(affiche);
    mode_anticipation.store(anticipe);
    echiquier.conserve_table = conserve;
    recherche_principale().plafond_noeuds = noeuds;
  }
};

}  // namespace

SuiteLigne traite_ligne_uci(const std::string& line) {
  // Its text would end at the NUL: no part of such a line is acted on.
  if (line.find('\0') != std::string::npos) {
    repond("info string Unknown command: %s\n", line.c_str());
    return LIGNE_FAITE;
  }
  const std::vector<MotUci> mots = mots_uci(line);
  if (mots.empty()) return LIGNE_FAITE;
  const std::string& mot = mots[0].texte;
  const std::string args = line.substr(mots[0].fin);
  if (mot == "quit") return LIGNE_QUITTE;
  if (mot == "isready") {
    repond("readyok\n");
  } else if (mot == "go") {
    commande_go(args);
  } else if (mot == "stop") {
    commande_stop();
  } else if (mot == "ponderhit") {
    commande_ponderhit();
  } else if (mot == "position") {
    position(args);
  } else if (mot == "ucinewgame") {
    nouvelle_partie();
  } else if (mot == "setoption") {
    commande_setoption(args);
  } else if (mot == "uci") {
    identifie();
  } else if (mot == "debug" || mot == "register") {
    // No debug output to switch, nothing to register.
  } else {
    repond("info string Unknown command: %s\n", line.c_str());
  }
  return LIGNE_FAITE;
}

int boucle_uci(std::FILE* in) {
  const Reglages xboard;
  corps_recherche = corps_uci;
  sortie_reflexion = ligne_info;
  sortie_iteration = ligne_info;
  affiche_reflexion.store(1);
  // The interface ponders with "go ponder"; the engine's own pondering is the
  // xboard loop's.
  mode_anticipation.store(0);
  echiquier.conserve_table = 1;
  remet_options_uci();
  oublie_partie_uci();
  debut_session_uci();
  identifie();
  std::string line;
  for (LectureLigne l; (l = lit_commande(in, line)) != LIGNE_FIN;) {
    if (l == LIGNE_TROP_LONGUE) {
      repond("info string Line too long: ignored\n");
      continue;
    }
    if (traite_ligne_uci(line) == LIGNE_QUITTE) break;
  }
  // "quit" and the end of the input alike.
  arrete_uci();
  ferme_recherche();
  xboard.remet();
  return 0;
}
