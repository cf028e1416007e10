// The search driver and the board's search entries: Analyse, Anticipation,
// PvAfterMove, CoupPrevu.
#include "search/driver.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "board/echiquier.h"
#include "board/move_generator.h"
#include "book/opening_book.h"
#include "eval/evaluation.h"
#include "notation/variation_text.h"
#include "search/hash_tables.h"
#include "search/move_ordering.h"
#include "search/search.h"
#include "search/search_flags.h"
#include "search/search_profile.h"
#include "search/strong_search.h"
#include "search/timer.h"

namespace {

// The numbers of the driver.
constexpr int SCORE_LIVRE = 32761;        // what a book move reports
constexpr int FENETRE = 200;              // half the aspiration window
constexpr int PREMIERE_ITERATION = 3;
constexpr int ITERATIONS = 32;            // the deepest iteration
constexpr int ITERATIONS_COUP_UNIQUE = 5;  // with a single legal move
constexpr int LIMITE_EXTENSION = 30;      // the deepest ply extended
constexpr int MARGE_EVIDENTE = 2000;      // the pre-sort's obvious move leads by more
constexpr int ECART_PROFONDEUR = 2;       // depths are reported as the iteration less this
constexpr int PREMIERE_LIGNE = 4;         // thinking lines from this reported depth on

// The driver goes on: no step has given its result.
constexpr int SUITE_CONDUITE = INT_MIN;

inline int score_entree(Coup c) { return std::int16_t(c >> 16); }
inline Coup avec_score(Coup c, int v) { return (c & 0xFFFF) | (Coup(std::uint16_t(v)) << 16); }

long maintenant_ms() {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count());
}

// A host program may search without having sized the tables: they get the
// default size at the first search instead of a crash.
bool tables_pretes() {
  if (table_hash != nullptr && cache_pions != nullptr) return true;
  return alloue_tables(0) >= 0;
}

}  // namespace

// The thinking line of a root entry (shown from iteration 6 on).
void Recherche::affiche_ligne(int score, long debut_ms, int d) const {
  if (affiche_reflexion.load(std::memory_order_relaxed) == 0 || d - ECART_PROFONDEUR < PREMIERE_LIGNE) return;
  const long ms = maintenant_ms() - debut_ms;
  LigneReflexion l{d - ECART_PROFONDEUR, score, noeuds.load(std::memory_order_relaxed), ms, int(ms / 1000),
                   variante_publiee, profondeur_selective, sondages_tables};
  sortie_reflexion(l);
}

void texte_ligne_reflexion(const LigneReflexion& l, char* out) {
  const int secondes = l.secondes == 0 ? 1 : l.secondes;
  const int n = std::snprintf(out, 64, "%d %3d %5u %7u ", l.profondeur, l.score / 4, unsigned(secondes * 100),
                              l.noeuds);
  variante_ascii(out + n, l.variante);
}

void ecrit_ligne_reflexion(const LigneReflexion& l) {
  char texte[TAILLE_LIGNE_REFLEXION];
  texte_ligne_reflexion(l, texte);
  std::printf("%s\n", texte);
  std::fflush(stdout);
}

SortieReflexion sortie_reflexion = ecrit_ligne_reflexion;
SortieReflexion sortie_iteration = nullptr;

void efface_scores(Coup* list) {
  for (Coup* p = list; *p != 0; ++p) *p = avec_score(*p, -SCORE_INFINI);
}

// Stable: the last best move first, then the others in their earlier order.
void trie_racine(Coup* list) {
  Coup copie[TAILLE_LISTE_COUPS];
  int n = 0;
  while (list[n] != 0 && n < TAILLE_LISTE_COUPS - 1) {
    copie[n] = list[n];
    ++n;
  }
  for (int p = 0; p < n; ++p) {
    int best = p;
    for (int q = p + 1; q < n; ++q)
      if (score_entree(copie[q]) > score_entree(copie[best])) best = q;
    const Coup c = copie[best];
    for (int q = best; q > p; --q) copie[q] = copie[q - 1];
    copie[p] = c;
  }
  std::memcpy(list, copie, sizeof(Coup) * n);
}

int coup_unique(Coup* list) {
  int count = 0, dernier = -1;
  for (int i = 0; list[i] != 0; ++i) {
    if (list[i] & COUP_ILLEGAL) continue;
    ++count;
    dernier = i;
  }
  if (count == 1 || ((list[0] & COUP_ILLEGAL) && dernier > 0)) {
    const Coup c = list[0];
    list[0] = list[dernier];
    list[dernier] = c;
  }
  return count == 1 ? 1 : 0;
}

int Recherche::pretri_racine(int side, Coup* list, EMPILAGE* record) {
  efface_scores(list);
  record->niveau_recherche = 0;
  profondeur_courante.store(0);
  limite_extension = 0;
  // A stop during the pre-sort keeps the scores found so far.
  recherche_abandonnee = false;
  for (Coup* p = list; *p != 0; ++p) {
    if (*p & COUP_ILLEGAL) continue;
    const int v = -cherche_coup(side, *p & 0xFFFF, 0, 0, -SCORE_INFINI, SCORE_INFINI, record);
    if (recherche_abandonnee) break;
    *p = avec_score(*p, v);
  }
  trie_racine(list);
  if (list[0] == 0) return 0;
  const int premier = score_entree(list[0]);
  for (const Coup* p = list + 1; *p != 0; ++p)
    if (!(*p & COUP_ILLEGAL) && score_entree(*p) >= premier - MARGE_EVIDENTE) return 0;
  return 1;
}

int score_de_mat(int v) {
  const int a = v < 0 ? -v : v;
  return a > SEUIL_MAT && a <= SCORE_MAT ? 1 : 0;
}

void met_en_tete(Coup move, Coup* list) {
  for (int i = 0; list[i] != 0; ++i) {
    if ((list[i] & 0xFFFF) == (move & 0xFFFF)) {
      list[i] = list[0];
      list[0] = move;
      return;
    }
  }
}

int est_dans_liste(Coup move, const Coup* list) {
  for (int i = 0; list[i] != 0; ++i)
    if ((list[i] & 0xFFFF) == (move & 0xFFFF)) return 1;
  return 0;
}

namespace {

// Whether the entry of move in list carries the illegal mark.
bool est_marque(Coup move, const Coup* list) {
  for (int i = 0; list[i] != 0; ++i)
    if ((list[i] & 0xFFFF) == (move & 0xFFFF)) return (list[i] & COUP_ILLEGAL) != 0;
  return false;
}

}  // namespace

// What the driver keeps through one search: its own root record and list
// (a reader of the caller's, the variation display, never sees them
// change), the iteration it is at and the scores it goes by.
struct Recherche::Conduite {
  Conduite(int side_, int window_, const LimitesCoup& limites_, Coup* liste_, const EMPILAGE& racine_,
           int depart, int precedent)
      : side(side_), window(window_), limites(limites_), liste(liste_), racine(racine_), d(depart),
        prev(precedent) {}

  int side;
  int window;
  const LimitesCoup& limites;
  Coup* liste;  // the caller's, handed back sorted at the end
  EMPILAGE racine;
  Coup list[TAILLE_LISTE_COUPS];
  int taille = 0;
  long debut_ms = 0;
  int d;  // the iteration
  int alpha = 0;
  int prev;          // the score of the last finished iteration
  bool fin = false;  // the driver's own decision to stop, kept out of the shared flag
};

int Recherche::recherche_iterative(int side, Coup* liste, int previous, int window, int start_depth,
                                   const LimitesCoup& limites, int new_search, const EMPILAGE* record,
                                   int* profondeur_atteinte) {
  if (profil_recherche.load(std::memory_order_relaxed) == PROFIL_FORT)
    return forte_->recherche_iterative(side, liste, previous, start_depth, limites, new_search, record,
                                       profondeur_atteinte);

  Conduite c(side, window, limites, liste, *record, start_depth, previous);
  prend_liste(c);
  prend_tables();
  fixe_affichage(record, liste, side);

  // Steps 1-8: counters, keys, book, evaluation, timer, tables.
  if (const int v = ouvre_recherche(c, new_search); v != SUITE_CONDUITE) return v;
  // Steps 9-10: a single move or the pre-sort, and the line to follow.
  prepare_liste(c, new_search);
  // Step 11: iterative deepening.
  while (!arreter(c)) {
    // 11.1
    if (c.d >= iterations_max || score_de_mat(c.alpha)) break;
    // 11.2-11.4
    int i, beta;
    if (!ouvre_iteration(c, i, beta)) break;
    // 11.5-11.7, and 11.8 once the first move is searched.
    if (cherche_racine(c, i, beta)) ferme_iteration(c);
  }
  // Step 12.
  arrete_chrono();
  *profondeur_atteinte = c.d - 1;
  rend_liste(c);
  return meilleur_score.load();
}

// The root moves the limits leave out are marked in the driver's list as
// the illegal ones are.
void Recherche::prend_liste(Conduite& c) {
  while (c.liste[c.taille] != 0 && c.taille < TAILLE_LISTE_COUPS - 1) {
    c.list[c.taille] = c.liste[c.taille];
    if (!c.limites.permis(c.list[c.taille])) c.list[c.taille] |= COUP_ILLEGAL;
    ++c.taille;
  }
  c.list[c.taille] = 0;
}

// The list goes back to the caller without the marks the limits made.
void Recherche::rend_liste(Conduite& c) {
  std::lock_guard<std::mutex> verrou(section_variante);
  for (int i = 0; i < c.taille; ++i) {
    const bool exclu = (c.list[i] & COUP_ILLEGAL)
                       && !c.limites.permis(c.list[i])
                       && !est_marque(c.list[i], c.liste);
    if (exclu) c.list[i] &= ~COUP_ILLEGAL;
  }
  std::memcpy(c.liste, c.list, sizeof(Coup) * c.taille);
}

bool Recherche::arreter(const Conduite& c) const {
  return c.fin || stop_recherche.load(std::memory_order_relaxed) != 0;
}

// Steps 1-8. A book move (1) or a timer that cannot start (-32767) ends the
// search here.
int Recherche::ouvre_recherche(Conduite& c, int new_search) {
  // Steps 1-3: counters, keys, book.
  limite_noeuds = c.limites.noeuds < plafond_noeuds ? c.limites.noeuds : plafond_noeuds;
  noeuds.store(0);
  meilleur_score.store(0);
  reponse_du_livre.store(0);
  profondeur_selective = 0;
  sondages_tables = 0;
  if (new_search) efface_variante();
  calcule_cles(&c.racine);
  if (coup_livre(c.list, &c.racine) != 0) {
    coup_courant.store(c.list[0] & 0xFFFF);
    meilleur_score.store(SCORE_LIVRE);
    reponse_du_livre.store(1);
    rend_liste(c);
    return 1;
  }
  // Steps 4-8: evaluation, timer, tables.
  prepare_evaluation(evaluation, &c.racine);
  if (lance_chrono(c.limites) != 0) return -SCORE_INFINI;
  nouvelle_generation_table();
  if (new_search) ordre.efface_ordre();
  c.debut_ms = maintenant_ms();
  etat_iteration = ETAT_ITERATION{};
  coup_courant.store(0);
  fixe_trait_racine(c.side);
  return SUITE_CONDUITE;
}

// Steps 9-10: a single move runs two iterations; otherwise the pre-sort, and
// a search that goes on from the last one follows its line.
void Recherche::prepare_liste(Conduite& c, int new_search) {
  if (coup_unique(c.list)) {
    iterations_max = ITERATIONS_COUP_UNIQUE;
  } else {
    iterations_max = ITERATIONS;
    etat_iteration.coup_evident = pretri_racine(c.side, c.list, &c.racine);
    if (!new_search && (variante[0] & 0xFFFF) != 0) met_en_tete(variante[0], c.list);
  }
  if (!new_search) variante_vers_table(c.side, &c.racine);
}

// Steps 11.2-11.4: the window around the last score and the first move not
// marked; false when every move is.
bool Recherche::ouvre_iteration(Conduite& c, int& i, int& beta) {
  etat_iteration.changements_iteration = 0;
  if (c.prev == -SCORE_INFINI) {
    c.alpha = -SCORE_INFINI;
    beta = SCORE_INFINI;
  } else {
    c.alpha = c.prev - c.window;
    beta = c.prev + c.window;
  }
  efface_scores(c.list);
  i = 0;
  while (c.list[i] != 0 && (c.list[i] & COUP_ILLEGAL)) ++i;
  if (c.list[i] == 0) return false;
  c.racine.niveau_recherche = 0;
  profondeur_courante.store(c.d);
  coup_courant.store(c.list[i] & 0xFFFF);
  limite_extension = 2 * c.d - 1 < LIMITE_EXTENSION ? 2 * c.d - 1 : LIMITE_EXTENSION;
  etat_iteration.iteration_complete = 0;
  return true;
}

// Steps 11.5-11.7: the root moves of one iteration; true once the first
// move's search has finished. A stop abandons the call under way, and the
// driver goes on from what it had when that call began.
bool Recherche::cherche_racine(Conduite& c, int i, int beta) {
  // 11.5: the resumption point.
  recherche_abandonnee = false;
  if (!premier_coup(c, i, beta)) return false;
  if (fin_apres_coup(c)) return true;
  // 11.7: the other moves, null window first.
  for (int j = i + 1;; ++j) {
    if (c.list[j] == 0) {
      etat_iteration.iteration_complete = 1;
      return true;
    }
    if (c.list[j] & COUP_ILLEGAL) {
      if (stop_entre_coups()) return true;
      continue;
    }
    if (!coup_suivant(c, j)) return true;
    if (fin_apres_coup(c)) return true;
  }
}

// Step 11.6: the first move, with the aspiration window, searched again
// with an open side when it falls outside. false when abandoned.
bool Recherche::premier_coup(Conduite& c, int i, int beta) {
  const int d = c.d;
  const Coup m = c.list[i] & 0xFFFF;
  const long t0 = maintenant_ms();
  int v = -cherche_coup(c.side, m, NOEUD_PV, d - 1, -beta, -c.alpha, &c.racine);
  if (recherche_abandonnee) return false;
  const long duree = maintenant_ms() - t0;
  etat_iteration.secondes_premier_coup = int(duree / 1000);
  note_premier_coup_ms(duree);
  if (v <= c.alpha || v >= beta) variante_vers_table(c.side, &c.racine);
  if (v <= c.alpha) {
    v = -cherche_coup(c.side, m, NOEUD_PV, d - 1, -c.alpha, SCORE_INFINI, &c.racine);
    if (recherche_abandonnee) return false;
  } else if (v >= beta) {
    v = -cherche_coup(c.side, m, NOEUD_PV, d - 1, -SCORE_INFINI, 1 - beta, &c.racine);
    if (recherche_abandonnee) return false;
  }
  c.alpha = v;
  nouveau_meilleur(c, i, v);
  return true;
}

// Step 11.7.1-3: a later move in a null window; when it beats the best, it
// is the best at once with that score, then searched again in the window
// above (and with the top open when it fails high there). false when
// abandoned.
bool Recherche::coup_suivant(Conduite& c, int j) {
  const int d = c.d;
  const Coup m = c.list[j] & 0xFFFF;
  coup_courant.store(m);
  int v = -cherche_coup(c.side, m, 0, d - 1, -c.alpha - 1, -c.alpha, &c.racine);
  if (recherche_abandonnee) return false;
  if (v <= c.alpha) return true;
  nouveau_meilleur(c, j, v);
  ++etat_iteration.changements_iteration;
  ++etat_iteration.changements_total;
  const int beta = score_de_mat(c.alpha) ? SCORE_INFINI : c.alpha + c.window;
  v = -cherche_coup(c.side, m, NOEUD_PV, d - 1, -beta, -c.alpha - 1, &c.racine);
  if (recherche_abandonnee) return false;
  if (v >= beta) {
    variante_vers_table(c.side, &c.racine);
    v = -cherche_coup(c.side, m, NOEUD_PV, d - 1, -SCORE_INFINI, -beta, &c.racine);
    if (recherche_abandonnee) return false;
  }
  c.alpha = v;
  nouveau_meilleur(c, j, v);
  return true;
}

// A root entry with a new best score: the score, the published line, the
// line written into the table, and the thinking line.
void Recherche::nouveau_meilleur(Conduite& c, int i, int v) {
  meilleur_score.store(v);
  c.list[i] = avec_score(c.list[i], v);
  publie_variante();
  variante_vers_table(c.side, &c.racine);
  affiche_ligne(meilleur_score.load(), c.debut_ms, c.d);
}

// The stop flag between root moves: raised, it ends the iteration, which
// counts as complete.
bool Recherche::stop_entre_coups() {
  if (stop_recherche.load() == 0) return false;
  etat_iteration.iteration_complete = 1;
  return true;
}

// After a root move: the stop test, then the stop flag.
bool Recherche::fin_apres_coup(const Conduite& c) {
  return arret_iteration(c.alpha - c.prev, c.d, &etat_iteration) || stop_entre_coups();
}

// Step 11.8: the end of an iteration whose first move was searched: the
// sort, the iteration's report, the stop test or the depth limit, then the
// history's ageing and the line written for the next iteration.
void Recherche::ferme_iteration(Conduite& c) {
  trie_racine(c.list);
  if (sortie_iteration != nullptr) {
    const long ms = maintenant_ms() - c.debut_ms;
    sortie_iteration(LigneReflexion{c.d - ECART_PROFONDEUR, c.alpha, noeuds.load(std::memory_order_relaxed), ms, int(ms / 1000),
                                    variante_publiee, profondeur_selective, sondages_tables});
  }
  if (arret_iteration(c.alpha - c.prev, c.d, &etat_iteration) || c.d >= c.limites.profondeur) c.fin = true;
  c.prev = c.alpha;
  ++c.d;
  if (arreter(c)) return;
  ordre.vieillit_historique();
  if (arreter(c)) return;
  variante_vers_table(c.side, &c.racine);
}

unsigned long Recherche::analyse(CEchiquier& b) {
  prend_remises(b);
  int limite = b.profondeur_limite;
  // A pondering hit below shortens the board's seconds: the move's limits
  // are taken after it.
  const LimitesCoup prevues = prend_limites_prevues();
  int depart = PREMIERE_ITERATION;
  int nouvelle = 1;
  int precedent = -SCORE_INFINI;
  // A pondering search that met the book does not make this answer a book move.
  reponse_du_livre.store(0);
  if (b.partie_finie) return 0xFFFFFFFFul;

  // A pondering hit takes the pondering search over.
  if (b.dernier_coup != 0 && b.dernier_coup == b.coup_attendu) {
    b.coup_attendu = 0;
    if (b.reponse_prevue != 0) {
      if (b.temps_limite[0] > b.temps_anticipation) {
        b.temps_limite[1] -= b.temps_anticipation;
        b.temps_limite[0] -= b.temps_anticipation;
        nouvelle = 0;
        depart = b.profondeur_anticipation > PREMIERE_ITERATION ? b.profondeur_anticipation : PREMIERE_ITERATION;
        if (b.score_anticipation > -SEUIL_MAT && b.score_anticipation < SEUIL_MAT) precedent = b.score_anticipation;
        std::lock_guard<std::mutex> verrou(section_variante);
        met_en_tete(b.reponse_prevue, b.liste_coups);
      } else if (est_dans_liste(b.reponse_prevue, b.liste_coups)) {
        // PvAfterMove replaces the prepared answer with the one after the
        // next predicted reply: the answer is kept first.
        const Coup reponse = b.reponse_prevue & 0xFFFF;
        pv_apres_coup(b, b.profondeur_anticipation);
        return reponse;
      }
    }
  }

  limites_du_coup(b, prevues);
  if (!tables_pretes()) return (b.liste_coups[0] & 0xFFFF) | (Coup(std::uint16_t(-SCORE_INFINI)) << 16);
  // The board's record stays as Joue left it; the search starts from a copy.
  EMPILAGE racine = *b.empilage;
  b.CopieEmp(&racine);
  copie_repetitions(b);
  const int s = recherche_iterative(b.trait, b.liste_coups, precedent, FENETRE, depart, limites_, nouvelle, &racine,
                                    &limite);
  pv_apres_coup(b, limite);
  return (b.liste_coups[0] & 0xFFFF) | (Coup(std::uint16_t(s)) << 16);
}

unsigned long Recherche::anticipation(CEchiquier& b) {
  prend_remises(b);
  // Only the stop ends it: neither a clock nor the nodes or moves planned
  // for the coming move.
  prend_limites_prevues();
  limites_ = LimitesCoup{};
  limites_.profondeur = b.profondeur_limite;
  if (b.partie_finie) return 0;
  if (b.coup_attendu == 0) return b.reponse_prevue;
  if (!tables_pretes()) return 0;
  EMPILAGE local = *b.empilage;
  int side = b.trait;
  int nouvelle = 1;
  int depart = PREMIERE_ITERATION;
  int limite = b.profondeur_limite;
  int precedent = -SCORE_INFINI;
  Coup liste[TAILLE_LISTE_COUPS];
  if (!est_dans_liste(b.coup_attendu, b.liste_coups)) return 0;
  const int irreversible = coup_irreversible(b.coup_attendu, &local);
  const Coup r =
      side == BLANC ? GenereNoirs(liste, b.coup_attendu, &local) : GenereBlancs(liste, b.coup_attendu, &local);
  side = 1 - side;
  if (r & (COUP_ILLEGAL | RESULTAT_MAT | RESULTAT_PAT)) return 0;
  copie_repetitions(b);
  const int rep = enregistre_position(repetitions, side, irreversible, &local);
  if (rep == 3 || rep == 100) return 0;  // the third time, or the fiftieth move
  if (b.reponse_prevue != 0) {
    nouvelle = 0;
    depart = b.profondeur_anticipation > PREMIERE_ITERATION ? b.profondeur_anticipation : PREMIERE_ITERATION;
    if (b.score_anticipation > -SEUIL_MAT && b.score_anticipation < SEUIL_MAT) precedent = b.score_anticipation;
    met_en_tete(b.reponse_prevue, liste);
  }
  const std::time_t debut = std::time(nullptr);
  b.temps_anticipation = int(debut);
  recherche_iterative(side, liste, precedent, FENETRE, depart, limites_, nouvelle, &local, &limite);
  b.reponse_prevue = liste[0] & 0xFFFF;
  b.temps_anticipation = int(std::time(nullptr) - debut);
  b.profondeur_anticipation = limite;
  b.score_anticipation = std::int32_t(liste[0]) >> 16;
  return b.reponse_prevue;
}

void Recherche::pv_apres_coup(CEchiquier& b, int depth) {
  b.temps_anticipation = 0;
  b.score_anticipation = -SCORE_INFINI;
  b.profondeur_anticipation = depth - 1;
  b.reponse_prevue = 0;
  b.coup_attendu = 0;
  std::lock_guard<std::mutex> verrou(section_variante);
  if (variante[0] != 0 && variante[1] != 0) {
    b.coup_attendu = variante[1] & 0xFFFF;
    if (variante[2] != 0) b.reponse_prevue = variante[2] & 0xFFFF;
  }
  for (int fois = 0; fois < 2 && (variante[0] & 0xFFFF) != 0; ++fois) {
    int i = 0;
    for (; i + 1 < TAILLE_VARIANTE && variante[i] != 0; ++i) variante[i] = variante[i + 1];
    variante[i] = 0;
  }
}

unsigned long CEchiquier::Analyse() { return recherche_principale().analyse(*this); }

unsigned long CEchiquier::Anticipation() { return recherche_principale().anticipation(*this); }

void CEchiquier::PvAfterMove(int depth) { recherche_principale().pv_apres_coup(*this, depth); }

int CEchiquier::CoupPrevu() const { return dernier_coup != 0 && dernier_coup == coup_attendu ? 1 : 0; }

int CEchiquier::AlloueHashTable(int size) { return alloue_tables(size); }
