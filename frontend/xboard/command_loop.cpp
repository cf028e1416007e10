// The xboard command loop: protocol lines from the interface and the
// opponent's moves.
#include "frontend/xboard/command_loop.h"

#include <atomic>
#include <cstring>

#include "search/strong_threads.h"
#include "search/strong_table.h"
#include "search/search_flags.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/numbers.h"
#include "frontend/shared/time_control.h"
#include "frontend/xboard/edit_mode.h"
#include "frontend/xboard/protocol2.h"
#include "frontend/xboard/search_thread.h"
#include "frontend/xboard/session.h"
#include "notation/game_files.h"
#include "notation/move_text.h"
#include "notation/position_file.h"
#include "search/hash_tables.h"
#include "search/search.h"

std::FILE* flux_entree = stdin;

namespace {

enum Suite { SUITE = 0, FAIT, QUITTE };

// A command row: whole-line match when prefixe is 0, else the first
// `prefixe` characters. The line reaches the effect upper-cased; `brute` is
// the same line as it was read.
struct Commande {
  const char* mot;
  int prefixe;
  Suite (*effet)(char* line, const char* brute);
};

Suite sur_go(char*, const char*) {
  lance_recherche();
  return FAIT;
}

Suite sur_force(char*, const char*) {
  arrete_recherche();
  session_xboard.mode_force = 1;
  return FAIT;
}

// The stopped search announces the best move it has.
Suite sur_maintenant(char*, const char*) {
  arrete_recherche();
  return FAIT;
}

Suite sur_undo(char*, const char*) {
  arrete_recherche();
  if (echiquier.Retour(RETOUR_PRECEDENT) != 0) repond("Error (command not legal now): undo\n");
  return FAIT;
}

Suite sur_remove(char*, const char*) {
  arrete_recherche();
  echiquier.Retour(RETOUR_PRECEDENT);
  if (echiquier.Retour(RETOUR_PRECEDENT) != 0) repond("Error (command not legal now): remove\n");
  return FAIT;
}

// LEVEL moves minutes[:seconds] increment. Numbers are stored as they are
// read, so a short line keeps the ones before the failure.
Suite sur_level(char* line, const char*) {
  increment_temps = 0;
  const char* args = line + 5;
  int minutes = 0;
  bool ok;
  if (std::strchr(line, ':') != nullptr) {
    int* const champs[] = {&coups_controle, &minutes, &temps_controle, &increment_temps};
    ok = lit_champs(args, "%d %d:%d %d", champs) >= 3;
    if (ok) temps_controle = sature(temps_controle + 60LL * minutes);
  } else {
    int* const champs[] = {&coups_controle, &minutes, &increment_temps};
    ok = lit_champs(args, "%d %d %d", champs) >= 2;
    if (ok) temps_controle = sature(60LL * minutes);
  }
  // The rules read the whole seconds; short clocks also need the fraction.
  increment_ms = increment_level_ms(args);
  if (!ok) repond("Error (command not legal)\n");
  return FAIT;
}

// TIME in centiseconds; 0 is no news.
Suite sur_time(char* line, const char*) {
  const int centiemes = lit_entier(line + 4);
  if (centiemes != 0) {
    temps_restant = centiemes / 100;
    centiemes_restants = centiemes;
  }
  return FAIT;
}

Suite sur_rien(char*, const char*) { return FAIT; }

Suite sur_exit(char*, const char*) {
  arrete_recherche();
  return FAIT;
}

// "." is a command only while thinking lines are shown.
Suite sur_point(char*, const char*) { return affiche_reflexion.load() ? FAIT : SUITE; }

Suite sur_post(char*, const char*) {
  affiche_reflexion.store(1);
  return FAIT;
}

Suite sur_nopost(char*, const char*) {
  affiche_reflexion.store(0);
  return FAIT;
}

Suite sur_hard(char*, const char*) {
  mode_anticipation.store(1);
  return FAIT;
}

Suite sur_easy(char*, const char*) {
  mode_anticipation.store(0);
  return FAIT;
}

Suite sur_quit(char*, const char*) {
  arrete_recherche();
  ferme_recherche();
  return QUITTE;
}

Suite sur_nouvelle(char*, const char*) {
  arrete_recherche();
  session_xboard.mode_force = 0;
  echiquier.Raz();
  echiquier.Coup1();
  return FAIT;
}

Suite sur_result(char*, const char*) {
  arrete_recherche();
  return FAIT;
}

// Edit mode reads the following lines from the loop's input itself.
Suite sur_edit(char*, const char*) {
  arrete_recherche();
  mode_edition(echiquier, echiquier.trait, flux_entree);
  return FAIT;
}

// File names go to the file system as the interface wrote them: upper-cased
// they would name other files wherever case matters.
Suite sur_position(char*, const char* brute) {
  arrete_recherche();
  const char* reponse = commande_position(echiquier, brute + 9);
  if (reponse[0] != '\0') repond("%s", reponse);
  return FAIT;
}

Suite sur_print(char*, const char*) {
  char texte[TAILLE_IMPRESSION];
  {
    // The search thread plays its move under this lock.
    std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
    texte_echiquier(echiquier, texte);
  }
  repond("%s", texte);
  return FAIT;
}

// Load's result is not reported.
Suite sur_partie(char*, const char* brute) {
  arrete_recherche();
  commande_partie(echiquier, brute + 7);
  return FAIT;
}

Suite sur_fritz(char*, const char*) {
  echiquier.conserve_table = 1;
  return FAIT;
}

// Only FRITZ mode keeps the table across games, so only there is it cleared here.
Suite sur_reset(char*, const char*) {
  if (echiquier.conserve_table) {
    arrete_recherche();
    efface_table_hash();
    forte::table_forte().efface(threads_forte.load());
  }
  return FAIT;
}

// In this order: the first row that matches decides.
const Commande commandes[] = {
    {"GO", 0, sur_go},
    {"FORCE", 0, sur_force},
    {"?", 0, sur_maintenant},
    {"UNDO", 0, sur_undo},
    {"REMOVE", 0, sur_remove},
    {"LEVEL", 5, sur_level},
    {"TIME", 4, sur_time},
    {"OTIM", 4, sur_rien},
    {"EXIT", 0, sur_exit},
    {"WHITE", 0, sur_rien},
    {"BLACK", 0, sur_rien},
    {".", 0, sur_point},
    {"POST", 0, sur_post},
    {"NOPOST", 0, sur_nopost},
    {"HARD", 0, sur_hard},
    {"EASY", 0, sur_easy},
    {"QUIT", 0, sur_quit},
    {"NEW", 0, sur_nouvelle},
    {"RESULT", 6, sur_result},
    {"EDIT", 0, sur_edit},
    {"POSITION ", 9, sur_position},
    {"PRINT", 0, sur_print},
    {"PARTIE ", 7, sur_partie},
    {"XBOARD", 6, sur_rien},
    {"FRITZ", 5, sur_fritz},
    {"RESET", 5, sur_reset},
};

bool correspond(const Commande& c, const char* line) {
  return c.prefixe == 0 ? std::strcmp(line, c.mot) == 0 : std::strncmp(line, c.mot, c.prefixe) == 0;
}

void coup_adversaire(char* line) {
  // Whether the line is a move does not depend on the side, so the search may
  // still run while that is decided; the side is read once it has stopped.
  char essai[TAILLE_LIGNE];
  std::strncpy(essai, line, TAILLE_LIGNE - 1);
  essai[TAILLE_LIGNE - 1] = '\0';
  if (lit_coup(essai, BLANC) == 0) {
    repond("Error (unknown command): %s\n", line);
    return;
  }
  arrete_recherche();
  const Coup move = lit_coup(line, echiquier.trait);
  const int code = echiquier.Joue(move);
  if (code != JOUE_FAIT) affiche_message(code, line);
  // The game goes on after a draw is reported.
  if ((code == JOUE_FAIT || code == JOUE_NULLE) && session_xboard.mode_force == 0) lance_recherche();
}

SuiteLigne traite_ligne_lue(char* line, bool entiere) {
  const std::string brute(line);
  majuscules(line);
  // Cut short, a long line would act on another text: "partie" would open
  // another file, a move followed by junk would be played.
  if (!entiere || !ligne_acceptable(line)) {
    repond("Error (unknown command): %.*s\n", int(LONGUEUR_COMMANDE), line);
    return LIGNE_FAITE;
  }
  if (commande_protocole_2(line, brute.c_str())) return LIGNE_FAITE;
  for (const Commande& c : commandes) {
    if (!correspond(c, line)) continue;
    const Suite s = c.effet(line, brute.c_str());
    if (s == QUITTE) return LIGNE_QUITTE;
    if (s == FAIT) return LIGNE_FAITE;
  }
  coup_adversaire(line);
  return LIGNE_FAITE;
}

}  // namespace

SuiteLigne traite_ligne(char* line, bool entiere) {
  const unsigned arrets = arrets_demandes();
  const SuiteLigne s = traite_ligne_lue(line, entiere);
  // In analysis mode a move, "undo", "new", "setboard" and the like stop the
  // search to change the board: the analysis goes on from the new position.
  if (s == LIGNE_FAITE && arrets != arrets_demandes() && session_xboard.mode_analyse.load() != 0) lance_analyse();
  return s;
}

int boucle_commandes(std::FILE* in) {
  flux_entree = in;
  std::string line;
  for (LectureLigne l; (l = lit_commande(in, line)) != LIGNE_FIN;) {
    // A NUL byte ends the text, not the line: a long line stays long.
    const bool entiere =
        l == LIGNE_LUE && (line.size() <= LONGUEUR_COMMANDE || line.find('\0') == std::string::npos);
    if (traite_ligne(line.data(), entiere) == LIGNE_QUITTE) return 0;
  }
  // The end of the input ends the program as "QUIT" does.
  arrete_recherche();
  ferme_recherche();
  return 0;
}

void lance_recherche() {
  // A thread that has announced its move is only finishing or pondering: a
  // "GO" sent on seeing the move waits for it instead of being dropped.
  bool annonce;
  {
    std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
    annonce = coup_annonce.load() != 0;
  }
  if (annonce && recherche_active.load() != 0) arrete_recherche();
  // Analysis mode never searches for a move to play.
  if (recherche_active.load() != 0 || echiquier.partie_finie || session_xboard.mode_analyse.load() != 0) return;
  session_xboard.mode_force = 0;
  stop_recherche.store(0);
  calcule_temps();
  limites_protocole_2();
  coup_annonce.store(0);
  lance_fil_recherche();
}
