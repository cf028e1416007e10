// The UCI front end's searches: "go" read into limits, the search thread's
// body, its info lines and "bestmove", "stop" and "ponderhit".
#include "frontend/uci/uci_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "board/move_generator.h"
#include "board/pseudo_random.h"
#include "search/strong_table.h"
#include "search/search_profile.h"
#include "search/search_flags.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/numbers.h"
#include "frontend/shared/platform.h"
#include "frontend/shared/time_control.h"
#include "frontend/uci/uci_position.h"
#include "frontend/uci/uci_settings.h"
#include "frontend/uci/uci_words.h"
#include "notation/move_text.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "search/timer.h"

CorpsRecherche corps_uci = thread_uci;

namespace {

// Reported depths are the driver's iterations less 2.
constexpr int ECART_PROFONDEUR = 2;
constexpr long long PROFONDEUR_MAX = 997;
// The longest a go held for "stop" or "ponderhit" sleeps between two looks.
constexpr int ATTENTE_FEU_MS = 20;

// "go infinite" and "go ponder" keep their answer until "stop" (or
// "ponderhit"): the thread waits while this is 1.
std::atomic<int> attente_feu{0};
std::atomic<Coup> annonce{0};
// 1 once the running search has written its bestmove.
std::atomic<int> bestmove_dit{1};

// The search the thread runs, set by the loop before it starts.
struct RechercheUci {
  bool livre = true;
  std::vector<Coup> coups_cherches;
};
RechercheUci recherche_uci;

// The loop's own record of the running "go" (loop thread only).
ParametresGo go_courant;
int trait_go = BLANC;
int indice_go = -1;
bool anticipation = false;  // a "go ponder" not yet hit
long long base_partie_s = -1;
std::uint32_t limite_noeuds_session = SANS_LIMITE_NOEUDS;

void libere_attente() {
  attente_feu.store(0);
  signale_attentes();
}

bool feu_vert() { return attente_feu.load() == 0; }

bool mot_cle(const std::string& m) {
  static const char* const mots[] = {"searchmoves", "ponder", "wtime",    "btime", "winc",  "binc",
                                     "movestogo",   "depth",  "nodes",    "mate",  "movetime", "infinite"};
  for (const char* k : mots)
    if (m == k) return true;
  return false;
}

bool dans(const std::vector<Coup>& coups, Coup c) {
  return std::find(coups.begin(), coups.end(), c & 0xFFFF) != coups.end();
}

// The list entry the search answered, when it may be played; otherwise the
// first move it may play (the search was stopped before it had a best move
// of the moves asked for).
Coup coup_retenu(Coup trouve) {
  const std::vector<Coup>& permis = recherche_uci.coups_cherches;
  Coup premier = 0;
  for (const Coup* c = echiquier.liste_coups; *c != 0; ++c) {
    if ((*c & COUP_ILLEGAL) || (!permis.empty() && !dans(permis, *c))) continue;
    if ((*c & 0xFFFF) == (trouve & 0xFFFF)) return trouve & 0xFFFF;
    if (premier == 0) premier = *c & 0xFFFF;
  }
  return premier;
}

// The reply the search expects, when it is legal after our move.
Coup reponse_legale(Coup coup, Coup attendu) {
  if (coup == 0 || attendu == 0) return 0;
  EMPILAGE local = *echiquier.empilage;
  Coup liste[TAILLE_LISTE_COUPS];
  const Coup r = echiquier.trait == BLANC ? GenereNoirs(liste, coup, &local) : GenereBlancs(liste, coup, &local);
  if (r & COUP_ILLEGAL) return 0;
  for (const Coup* c = liste; *c != 0; ++c)
    if (!(*c & COUP_ILLEGAL) && ((*c ^ attendu) & 0xFFFF) == 0) return *c & 0xFFFF;
  return 0;
}

bool a_un_coup_legal() {
  for (const Coup* c = echiquier.liste_coups; *c != 0; ++c)
    if (!(*c & COUP_ILLEGAL)) return true;
  return false;
}

long long borne(long long v, long long bas, long long haut) { return std::clamp(v, bas, haut); }

// The clock limits of the running "go", counted from now.
LimitesUci limites_du_go(const ParametresGo& p) {
  return limites_horloge(p.temps[trait_go], p.increments[trait_go], p.coups_a_jouer, base_partie_s, indice_go,
                         options_uci.marge_ms);
}

}  // namespace

ParametresGo lit_go(const std::string& args) {
  ParametresGo p;
  const std::vector<MotUci> mots = mots_uci(args);
  for (std::size_t i = 0; i < mots.size(); ++i) {
    const std::string& m = mots[i].texte;
    long long* champ = nullptr;
    if (m == "wtime") champ = &p.temps[BLANC];
    else if (m == "btime") champ = &p.temps[NOIR];
    else if (m == "winc") champ = &p.increments[BLANC];
    else if (m == "binc") champ = &p.increments[NOIR];
    else if (m == "movestogo") champ = &p.coups_a_jouer;
    else if (m == "movetime") champ = &p.temps_fixe;
    else if (m == "depth") champ = &p.profondeur;
    else if (m == "nodes") champ = &p.noeuds;
    else if (m == "mate") champ = &p.mat;
    if (champ != nullptr) {
      long long v = 0;
      if (i + 1 < mots.size() && nombre_uci(mots[i + 1].texte, &v)) {
        *champ = v;
        ++i;
      } else {
        repond("info string go: %s needs a number\n", m.c_str());
        if (i + 1 < mots.size() && !mot_cle(mots[i + 1].texte)) ++i;
      }
    } else if (m == "infinite") {
      p.infini = true;
    } else if (m == "ponder") {
      p.anticipe = true;
    } else if (m == "searchmoves") {
      for (; i + 1 < mots.size() && !mot_cle(mots[i + 1].texte); ++i) {
        const Coup c = entree_uci(echiquier, mots[i + 1].texte);
        if (c == 0)
          repond("info string go: searchmoves: %s is no legal move here\n", mots[i + 1].texte.c_str());
        else if (!dans(p.coups_cherches, c))
          p.coups_cherches.push_back(c);
      }
    } else {
      repond("info string go: unknown word %s\n", m.c_str());
    }
  }
  return p;
}

LimitesUci limites_horloge(long long temps_ms, long long increment_ms, long long coups, long long base_s,
                           int indice, int marge_ms) {
  // A clock already past zero (some interfaces send it) leaves a move at once.
  const long long T_ms = std::max(temps_ms - marge_ms, 0LL);
  const long long I_ms = std::max(increment_ms, 0LL);
  const int T = sature(T_ms / 1000);
  const int I = sature(I_ms / 1000);
  const int N = coups > 0 ? sature(coups) : 0;
  // The control's base time is the clock the game started with; a clock
  // that has grown past it (increments, a new period) stands for it.
  const int B = sature(std::max(base_s, T_ms / 1000));
  // "movestogo n": the moves left in the period are n whatever the move number.
  const int i = N > 0 ? -1 : indice;
  const LimitesTemps s = calcule_limites(N, B, I, T, i);
  const LimitesMs ms = calcule_limites_ms(N, B, I, sature(I_ms), sature(T_ms / 10), i, s);
  return {s.prevu, s.max, ms.prevue, ms.max};
}

void commande_go(const std::string& args) {
  // A thread that has given its bestmove is only returning: a "go" sent on
  // seeing it waits for that instead of being refused.
  bool dit;
  {
    std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
    dit = bestmove_dit.load() != 0;
  }
  if (dit && recherche_active.load() != 0) arrete_recherche();
  if (recherche_active.load() != 0) {
    repond("info string go: a search is running\n");
    return;
  }
  const ParametresGo p = lit_go(args);
  if (!a_un_coup_legal()) {
    repond("bestmove 0000\n");
    return;
  }
  go_courant = p;
  trait_go = echiquier.trait;
  indice_go = indice_partie_uci(echiquier);
  if (base_partie_s < 0 && p.temps[trait_go] >= 0) base_partie_s = p.temps[trait_go] / 1000;

  long long profondeur = 999 - ECART_PROFONDEUR;
  if (p.profondeur > 0) profondeur = borne(p.profondeur, 1, PROFONDEUR_MAX);
  // A mate in n moves lies 2n - 1 plies deep: a little more leaves room for
  // the checks the search extends; the deepening ends at the first mate.
  if (p.mat > 0) profondeur = std::min(profondeur, borne(2 * p.mat + 1, 1, PROFONDEUR_MAX));
  // A search that went on from the last one would start at its depth, past
  // the one asked for, and spend its nodes there.
  if (p.profondeur > 0 || p.mat > 0 || p.noeuds > 0) echiquier.coup_attendu = 0;

  // Without a clock only "stop", the depth, the nodes or a mate end it.
  LimitesCoup limites;
  limites.profondeur = int(profondeur) + ECART_PROFONDEUR;
  if (p.noeuds > 0) limites.noeuds = std::uint32_t(borne(p.noeuds, 1, limite_noeuds_session));
  for (Coup c : p.coups_cherches) limites.permet(c);
  if (p.anticipe) {
    // Its limits come with "ponderhit".
  } else if (p.temps_fixe >= 0) {
    limites.max_ms = sature(std::max(p.temps_fixe, 1LL));
  } else if (p.temps[trait_go] >= 0) {
    const LimitesUci l = limites_du_go(p);
    limites.prevu_s = l.prevu_s;
    limites.max_s = l.max_s;
    limites.prevu_ms = l.prevue_ms;
    limites.max_ms = l.max_ms;
    limites.horloge_ms = sature(std::max(p.temps[trait_go], 1LL));
    limites.increment_ms = sature(std::max(p.increments[trait_go], 0LL));
    limites.coups_restants = sature(std::max(p.coups_a_jouer, 0LL));
  }
  prevoit_coup(echiquier, limites);

  // The book answers the moves of a game, not an analysis or a mate search.
  recherche_uci.livre = options_uci.livre && !p.infini && p.mat == 0 && p.coups_cherches.empty();
  recherche_uci.coups_cherches = p.coups_cherches;
  anticipation = p.anticipe;
  attente_feu.store(p.infini || p.anticipe ? 1 : 0);
  stop_recherche.store(0);
  bestmove_dit.store(0);
  lance_fil_recherche();
}

void commande_stop() { arrete_uci(); }

void commande_ponderhit() {
  if (!anticipation || recherche_active.load() == 0) return;
  anticipation = false;
  const ParametresGo& p = go_courant;
  if (p.temps_fixe >= 0) {
    relance_chrono(SECONDES_SANS_HORLOGE, SECONDES_SANS_HORLOGE, 0, sature(std::max(p.temps_fixe, 1LL)));
  } else if (p.temps[trait_go] >= 0) {
    const LimitesUci l = limites_du_go(p);
    relance_chrono(l.prevu_s, l.max_s, l.prevue_ms, l.max_ms);
  }
  if (!p.infini) libere_attente();
}

void arrete_uci() {
  anticipation = false;
  libere_attente();
  arrete_recherche();
}

void nouvelle_partie_horloge() { base_partie_s = -1; }

void debut_session_uci() {
  base_partie_s = -1;
  anticipation = false;
  attente_feu.store(0);
  annonce.store(0);
  limite_noeuds_session = recherche_principale().plafond_noeuds;
}

Coup coup_annonce_uci() { return annonce.load(); }

void thread_uci(Coup* resultat) {
  graine_horloge();
  const int essais = essais_livre.load();
  if (!recherche_uci.livre) essais_livre.store(0);
  const auto debut = std::chrono::steady_clock::now();
  const Coup trouve = Coup(echiquier.Analyse());
  *resultat = trouve;
  // The totals of the search, the part of an iteration after its last line
  // included (a book move searched nothing).
  const unsigned n = recherche_principale().noeuds.load();
  if (n > 0) {
    const auto duree = std::chrono::steady_clock::now() - debut;
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(duree).count());
    repond("info nodes %u nps %llu time %ld hashfull %d tbhits %u\n", n, 1000ULL * n / std::max(ms, 1L), ms,
           remplissage_table(), recherche_principale().sondages_tables);
  }
  if (!recherche_uci.livre) essais_livre.store(essais);

  const Coup coup = coup_retenu(trouve);
  const Coup suivant = coup == (trouve & 0xFFFF) ? reponse_legale(coup, echiquier.coup_attendu) : 0;
  // A bounded wait woken by libere_attente: the atomic's own wait can miss a
  // notification where the platform has no futex (mingw's runtime).
  while (!feu_vert()) attend_ms_ou(ATTENTE_FEU_MS, feu_vert);
  annonce.store(coup);
  char texte[TAILLE_TEXTE_COUP], texte_suivant[TAILLE_TEXTE_COUP];
  coup_pur(coup, texte);
  // The loop reads bestmove_dit under the same lock (see commande_go).
  std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
  if (suivant != 0) {
    coup_pur(suivant, texte_suivant);
    repond("bestmove %s ponder %s\n", texte, texte_suivant);
  } else {
    repond("bestmove %s\n", texte);
  }
  bestmove_dit.store(1);
}

std::string texte_score(int v) {
  if (!score_de_mat(v)) return "cp " + std::to_string(v / 4);
  // Mated at ply n scores n - 32700: the mate is (n + 1) / 2 moves away.
  const int plies = SCORE_MAT - std::abs(v);
  const int coups = (plies + 1) / 2;
  return "mate " + std::to_string(v > 0 ? coups : -coups);
}

int remplissage_table() {
  if (profil_recherche.load() == PROFIL_FORT) return forte::table_forte().remplissage();
  if (table_hash == nullptr || nb_entrees_hash == 0) return 0;
  const std::uint32_t n = std::min<std::uint32_t>(1000, nb_entrees_hash);
  std::uint32_t pris = 0;
  for (std::uint32_t i = 0; i < n; ++i)
    if (borne_entree(table_hash[i].drapeaux) != BORNE_VIDE || table_hash[i].coup != 0) ++pris;
  return int(pris * 1000 / n);
}

std::string texte_info(const LigneReflexion& l) {
  const int profondeur = std::max(l.profondeur, 1);
  const long ms = std::max(l.millisecondes, 0L);
  const unsigned long long nps = 1000ULL * l.noeuds / std::max(ms, 1L);
  char tete[256];
  std::snprintf(tete, sizeof tete, "info depth %d seldepth %d score %s nodes %u nps %llu time %ld hashfull %d tbhits %u",
                profondeur, std::max(l.profondeur_selective, profondeur), texte_score(l.score).c_str(), l.noeuds,
                nps, ms, remplissage_table(), l.sondages_tables);
  std::string texte = tete;
  std::lock_guard<std::mutex> verrou(recherche_principale().section_variante);
  if (l.variante != nullptr && l.variante[0] != 0) {
    texte += " pv";
    char coup[TAILLE_TEXTE_COUP];
    for (int i = 0; i < TAILLE_VARIANTE - 1 && l.variante[i] != 0; ++i) {
      coup_pur(l.variante[i], coup);
      texte += ' ';
      texte += coup;
    }
  }
  return texte;
}

void ligne_info(const LigneReflexion& l) { repond("%s\n", texte_info(l).c_str()); }
