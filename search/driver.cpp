// The search driver and the board's search entries: Analyse, Anticipation,
// PvAfterMove, CoupPrevu.
#include "search/driver.h"

#include <chrono>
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
#include "search/strong_driver.h"
#include "search/timer.h"

namespace {

constexpr int SCORE_LIVRE = 32761;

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
  if (affiche_reflexion.load(std::memory_order_relaxed) == 0 || d - 2 <= 3) return;
  const long ms = maintenant_ms() - debut_ms;
  LigneReflexion l{d - 2,           score, noeuds.load(std::memory_order_relaxed), ms, int(ms / 1000),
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
    if (!(*p & COUP_ILLEGAL) && score_entree(*p) >= premier - 2000) return 0;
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

int Recherche::recherche_iterative(int side, Coup* liste, int previous, int window, int start_depth,
                                   const LimitesCoup& limites, int new_search, const EMPILAGE* record,
                                   int* profondeur_atteinte) {
  if (profil_recherche.load(std::memory_order_relaxed) == PROFIL_FORT)
    return recherche_forte(*this, side, liste, start_depth, limites, new_search, record, profondeur_atteinte);
  // The search works on its own root record and list, so that a reader of
  // the caller's (the variation display) never sees them change; the list
  // is handed back, sorted, at the end. The root moves the limits leave out
  // are marked there as the illegal ones are, and handed back unmarked.
  EMPILAGE racine = *record;
  Coup list[TAILLE_LISTE_COUPS];
  int taille = 0;
  while (liste[taille] != 0 && taille < TAILLE_LISTE_COUPS - 1) {
    list[taille] = liste[taille];
    if (!limites.permis(list[taille])) list[taille] |= COUP_ILLEGAL;
    ++taille;
  }
  list[taille] = 0;
  auto rend_liste = [&] {
    std::lock_guard<std::mutex> verrou(section_variante);
    for (int i = 0; i < taille; ++i)
      if ((list[i] & COUP_ILLEGAL) && !limites.permis(list[i]) && !est_marque(list[i], liste)) list[i] &= ~COUP_ILLEGAL;
    std::memcpy(liste, list, sizeof(Coup) * taille);
  };

  prend_tables();
  fixe_affichage(record, liste, side);

  // Steps 1-3: counters, keys, book.
  limite_noeuds = limites.noeuds < plafond_noeuds ? limites.noeuds : plafond_noeuds;
  noeuds.store(0);
  meilleur_score.store(0);
  reponse_du_livre.store(0);
  profondeur_selective = 0;
  sondages_tables = 0;
  if (new_search) efface_variante();
  calcule_cles(&racine);
  if (coup_livre(list, &racine) != 0) {
    coup_courant.store(list[0] & 0xFFFF);
    meilleur_score.store(SCORE_LIVRE);
    reponse_du_livre.store(1);
    rend_liste();
    return 1;
  }
  // Steps 4-8: evaluation, timer, tables.
  prepare_evaluation(evaluation, &racine);
  if (lance_chrono(limites) != 0) return -SCORE_INFINI;
  nouvelle_generation_table();
  if (new_search) ordre.efface_ordre();
  const long debut_ms = maintenant_ms();
  etat_iteration = ETAT_ITERATION{};
  ETAT_ITERATION& etat = etat_iteration;
  coup_courant.store(0);
  fixe_trait_racine(side);

  // Step 9: a single move, or the pre-sort.
  if (coup_unique(list)) {
    iterations_max = 5;
  } else {
    iterations_max = 32;
    etat.coup_evident = pretri_racine(side, list, &racine);
    if (!new_search && (variante[0] & 0xFFFF) != 0) met_en_tete(variante[0], list);
  }
  // Step 10.
  if (!new_search) variante_vers_table(side, &racine);

  // Step 11: iterative deepening. The driver's own decision to stop is kept
  // here rather than in the shared flag, so the next search starts clean.
  bool fin = false;
  auto arreter = [&] { return fin || stop_recherche.load(std::memory_order_relaxed) != 0; };
  int d = start_depth;
  int alpha = 0;
  int prev = previous;
  while (!arreter()) {
    // 11.1-11.4
    if (d >= iterations_max || score_de_mat(alpha)) break;
    etat.changements_iteration = 0;
    int beta;
    if (prev == -SCORE_INFINI) {
      alpha = -SCORE_INFINI;
      beta = SCORE_INFINI;
    } else {
      alpha = prev - window;
      beta = prev + window;
    }
    efface_scores(list);
    int i = 0;
    while (list[i] != 0 && (list[i] & COUP_ILLEGAL)) ++i;
    if (list[i] == 0) break;
    const Coup m = list[i] & 0xFFFF;
    racine.niveau_recherche = 0;
    profondeur_courante.store(d);
    coup_courant.store(m);
    limite_extension = 2 * d - 1 < 30 ? 2 * d - 1 : 30;
    bool premier_fait = false;
    etat.iteration_complete = 0;

    // 11.5: the resumption point. An abandoned call leaves the driver's
    // variables as they were when it began.
    recherche_abandonnee = false;
    do {
      // 11.6: the first move, with the aspiration window.
      const long t0 = maintenant_ms();
      int v = -cherche_coup(side, m, NOEUD_PV, d - 1, -beta, -alpha, &racine);
      if (recherche_abandonnee) break;
      const long duree = maintenant_ms() - t0;
      etat.secondes_premier_coup = int(duree / 1000);
      note_premier_coup_ms(duree);
      if (v <= alpha || v >= beta) variante_vers_table(side, &racine);
      if (v <= alpha) {
        v = -cherche_coup(side, m, NOEUD_PV, d - 1, -alpha, SCORE_INFINI, &racine);
        if (recherche_abandonnee) break;
      } else if (v >= beta) {
        v = -cherche_coup(side, m, NOEUD_PV, d - 1, -SCORE_INFINI, 1 - beta, &racine);
        if (recherche_abandonnee) break;
      }
      alpha = v;
      meilleur_score.store(v);
      list[i] = avec_score(list[i], v);
      publie_variante();
      variante_vers_table(side, &racine);
      premier_fait = true;
      affiche_ligne(meilleur_score.load(), debut_ms, d);
      if (arret_iteration(alpha - prev, d, &etat)) break;
      if (stop_recherche.load() != 0) {
        etat.iteration_complete = 1;
        break;
      }

      // 11.7: the other moves, null window first.
      for (int j = i + 1;; ++j) {
        if (list[j] == 0) {
          etat.iteration_complete = 1;
          break;
        }
        if (list[j] & COUP_ILLEGAL) {
          if (stop_recherche.load() != 0) {
            etat.iteration_complete = 1;
            break;
          }
          continue;
        }
        const Coup mj = list[j] & 0xFFFF;
        coup_courant.store(mj);
        v = -cherche_coup(side, mj, 0, d - 1, -alpha - 1, -alpha, &racine);
        if (recherche_abandonnee) break;
        if (v > alpha) {
          meilleur_score.store(v);
          list[j] = avec_score(list[j], v);
          publie_variante();
          variante_vers_table(side, &racine);
          ++etat.changements_iteration;
          ++etat.changements_total;
          affiche_ligne(meilleur_score.load(), debut_ms, d);
          beta = score_de_mat(alpha) ? SCORE_INFINI : alpha + window;
          v = -cherche_coup(side, mj, NOEUD_PV, d - 1, -beta, -alpha - 1, &racine);
          if (recherche_abandonnee) break;
          if (v >= beta) {
            variante_vers_table(side, &racine);
            v = -cherche_coup(side, mj, NOEUD_PV, d - 1, -SCORE_INFINI, -beta, &racine);
            if (recherche_abandonnee) break;
          }
          alpha = v;
          meilleur_score.store(v);
          publie_variante();
          variante_vers_table(side, &racine);
          list[j] = avec_score(list[j], v);
          affiche_ligne(meilleur_score.load(), debut_ms, d);
        }
        if (arret_iteration(alpha - prev, d, &etat)) break;
        if (stop_recherche.load() != 0) {
          etat.iteration_complete = 1;
          break;
        }
      }
    } while (false);

    // 11.8: end of the iteration.
    if (premier_fait) {
      trie_racine(list);
      if (sortie_iteration != nullptr) {
        const long ms = maintenant_ms() - debut_ms;
        sortie_iteration(LigneReflexion{d - 2, alpha, noeuds.load(std::memory_order_relaxed), ms, int(ms / 1000),
                                        variante_publiee, profondeur_selective, sondages_tables});
      }
      if (arret_iteration(alpha - prev, d, &etat) || d >= limites.profondeur) fin = true;
      prev = alpha;
      ++d;
      if (arreter()) break;
      ordre.vieillit_historique();
      if (arreter()) break;
      variante_vers_table(side, &racine);
    }
  }

  // Step 12.
  arrete_chrono();
  *profondeur_atteinte = d - 1;
  rend_liste();
  return meilleur_score.load();
}

unsigned long Recherche::analyse(CEchiquier& b) {
  prend_remises(b);
  int limite = b.profondeur_limite;
  // A pondering hit below shortens the board's seconds: the move's limits
  // are taken after it.
  const LimitesCoup prevues = prend_limites_prevues();
  int depart = 3;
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
        depart = b.profondeur_anticipation > 3 ? b.profondeur_anticipation : 3;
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
  const int s = recherche_iterative(b.trait, b.liste_coups, precedent, 200, depart, limites_, nouvelle, &racine,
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
  int depart = 3;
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
  if (rep == 3 || rep == 100) return 0;
  if (b.reponse_prevue != 0) {
    nouvelle = 0;
    depart = b.profondeur_anticipation > 3 ? b.profondeur_anticipation : 3;
    if (b.score_anticipation > -SEUIL_MAT && b.score_anticipation < SEUIL_MAT) precedent = b.score_anticipation;
    met_en_tete(b.reponse_prevue, liste);
  }
  const std::time_t debut = std::time(nullptr);
  b.temps_anticipation = int(debut);
  recherche_iterative(side, liste, precedent, 200, depart, limites_, nouvelle, &local, &limite);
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
