// The strong profile's driver: book, timer, iterative deepening with
// aspiration windows, the thinking lines and the published variation.
#include "search/strong_driver.h"

#include <chrono>
#include <cstring>
#include <mutex>

#include "board/echiquier.h"
#include "search/search_flags.h"
#include "book/opening_book.h"
#include "eval/evaluation.h"
#include "search/driver.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "search/strong_search.h"
#include "search/timer.h"

std::atomic<int> profil_recherche{PROFIL_CLASSIQUE};

namespace {

// The driver's numbers.
constexpr int SCORE_LIVRE = 32761;
constexpr int PROFONDEUR_MAX = forte::PLY_FORT - 4;
constexpr int PROFONDEUR_COUP_UNIQUE = 5;
constexpr int ASPIRATION_PROFONDEUR = 5;   // windows from this depth on
constexpr int ASPIRATION_DELTA = 60;       // 15 centipawns
constexpr int CHUTE_SCORE = 120;           // a drop of 30 centipawns
// The planned time is stretched or shortened by these factors (in %).
constexpr int ETIRE_CHANGEMENT = 150;      // the best move changed
constexpr int ETIRE_CHUTE = 130;           // the score dropped
constexpr int RACCOURCI_STABLE = 70;       // the same move for 4 iterations
constexpr int NOUVELLE_ITERATION = 55;     // % of the stretched plan after which no iteration starts

long maintenant_ms() {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count());
}

inline Coup avec_score(Coup c, int v) { return (c & 0xFFFF) | (Coup(std::uint16_t(v)) << 16); }

// One search at a time plays, so one state serves every strong search; it
// is built before the first one and never while one runs.
forte::RechercheForte& etat_fort() {
  static forte::RechercheForte etat;
  return etat;
}

// The root's best line into the variation the front end prints.
void publie(Recherche& h, const forte::RechercheForte& s) {
  const int n = s.longueur_pv[0] < NIVEAUX_CHAINES - 1 ? s.longueur_pv[0] : NIVEAUX_CHAINES - 1;
  for (int i = 0; i < n; ++i) h.chaines_pv[1][i] = s.pv[0][i];
  h.chaines_pv[1][n] = 0;
  h.publie_variante();
}

void affiche(const Recherche& h, const forte::RechercheForte& s, int score, int depth, long debut_ms,
             bool fin_iteration) {
  const long ms = maintenant_ms() - debut_ms;
  const LigneReflexion l{depth,           score, h.noeuds.load(std::memory_order_relaxed), ms, int(ms / 1000),
                         h.variante_publiee, s.selectif,  s.sondages};
  // An interface that reports every iteration has the end of one once.
  if (fin_iteration && sortie_iteration != nullptr)
    sortie_iteration(l);
  else if (affiche_reflexion.load(std::memory_order_relaxed) != 0)
    sortie_reflexion(l);
}

}  // namespace

void efface_recherche_forte() { etat_fort().efface(); }

int recherche_forte(Recherche& h, int side, Coup* liste, int start_depth, const LimitesCoup& limites,
                    int new_search, const EMPILAGE* record, int* profondeur_atteinte) {
  (void)start_depth;  // the table keeps what an earlier search found
  EMPILAGE racine = *record;
  Coup list[TAILLE_LISTE_COUPS];
  int taille = 0;
  while (liste[taille] != 0 && taille < TAILLE_LISTE_COUPS - 1) {
    list[taille] = liste[taille];
    ++taille;
  }
  list[taille] = 0;
  auto rend_liste = [&] {
    std::lock_guard<std::mutex> verrou(h.section_variante);
    std::memcpy(liste, list, sizeof(Coup) * taille);
  };

  h.fixe_affichage(record, liste, side);

  // Step 1: counters, keys, book.
  h.limite_noeuds = limites.noeuds < h.plafond_noeuds ? limites.noeuds : h.plafond_noeuds;
  h.noeuds.store(0);
  h.meilleur_score.store(0);
  if (new_search) h.efface_variante();
  calcule_cles(&racine);
  if (coup_livre(list, &racine) != 0) {
    h.coup_courant.store(list[0] & 0xFFFF);
    h.meilleur_score.store(SCORE_LIVRE);
    rend_liste();
    return 1;
  }

  // Step 2: evaluation, the plan, timer, tables.
  h.prepare_racine(side, &racine);
  long plan_ms = 0;  // 0: no plan (pondering, analysis, fixed depth)
  if (limites.prevu_s < SECONDES_SANS_HORLOGE) {
    plan_ms = limites.prevu_ms > 0 ? limites.prevu_ms : 1000L * limites.prevu_s;
    const long dur = limites.max_ms > 0 ? limites.max_ms : 1000L * limites.max_s;
    if (plan_ms > dur) plan_ms = dur;
  }
  if (lance_chrono(limites) != 0) return -SCORE_INFINI;
  nouvelle_generation();
  forte::RechercheForte& s = etat_fort();
  s.hote = &h;
  if (new_search) s.vieillit();
  s.abandon = false;
  s.selectif = 0;
  s.sondages = 0;
  s.trait_racine = side;
  h.coup_courant.store(0);
  const long debut_ms = maintenant_ms();

  // Step 3: the legal root moves the limits allow, the list's order kept.
  Coup coups[TAILLE_LISTE_COUPS];
  int scores[TAILLE_LISTE_COUPS];
  int n = 0;
  for (int i = 0; list[i] != 0; ++i)
    if (!(list[i] & COUP_ILLEGAL) && limites.permis(list[i])) coups[n++] = list[i] & 0xFFFF;
  coups[n] = 0;
  int dmax = limites.profondeur - 2;
  if (dmax > PROFONDEUR_MAX) dmax = PROFONDEUR_MAX;
  if (n == 1 && dmax > PROFONDEUR_COUP_UNIQUE) dmax = PROFONDEUR_COUP_UNIQUE;

  // Step 4: iterative deepening.
  int score = 0, prev = 0, atteinte = 0;
  Coup dernier_meilleur = 0;
  int stable = 0;
  for (int d = 1; d <= dmax && n > 0; ++d) {
    h.profondeur_courante.store(d + 2);
    int delta = ASPIRATION_DELTA;
    int alpha = -forte::INFINI, beta = forte::INFINI;
    if (d >= ASPIRATION_PROFONDEUR && prev > -forte::SEUIL_GAIN && prev < forte::SEUIL_GAIN) {
      alpha = prev - delta;
      beta = prev + delta;
    }
    // 4.1: the aspiration window, widened on the side that failed.
    int v;
    for (;;) {
      v = s.cherche_racine(side, racine, coups, scores, d, alpha, beta);
      if (s.abandon) break;
      if (v <= alpha) {
        beta = (alpha + beta) / 2;
        alpha = v - delta > -forte::INFINI ? v - delta : -forte::INFINI;
      } else if (v >= beta) {
        beta = v + delta < forte::INFINI ? v + delta : forte::INFINI;
        publie(h, s);
        h.meilleur_score.store(v);
        affiche(h, s, v, d, debut_ms, false);
      } else {
        break;
      }
      delta += delta / 2;
    }
    // 4.2: a stopped iteration keeps its best move only if one was found
    // inside the window (it then stands first).
    if (s.abandon) {
      if (d > 1 && s.longueur_pv[0] > 0 && (s.pv[0][0] & 0xFFFF) == (coups[0] & 0xFFFF)) {
        score = v;
        publie(h, s);
      }
      break;
    }
    score = v;
    atteinte = d;
    h.meilleur_score.store(v);
    publie(h, s);
    affiche(h, s, v, d, debut_ms, true);

    // 4.3: the clock: stretch on a change of move or a drop of the score,
    // shorten when the move has stood; no iteration starts that would not
    // end in the plan.
    const Coup meilleur = coups[0] & 0xFFFF;
    stable = meilleur == dernier_meilleur ? stable + 1 : 0;
    int facteur = 100;
    if (d > 1 && meilleur != dernier_meilleur) facteur = facteur * ETIRE_CHANGEMENT / 100;
    if (d > 1 && v < prev - CHUTE_SCORE) facteur = facteur * ETIRE_CHUTE / 100;
    if (stable >= 4) facteur = facteur * RACCOURCI_STABLE / 100;
    dernier_meilleur = meilleur;
    prev = v;
    if (v > forte::SEUIL_GAIN && d >= forte::MAT - v + 2) break;  // a mate found, and no shorter one
    if (plan_ms > 0) {
      const long ecoule = maintenant_ms() - debut_ms;
      if (ecoule * 100 >= plan_ms * facteur * NOUVELLE_ITERATION / 100) break;
    }
    if (alerte_temps.load() != 0 && facteur <= 100) break;
    if (stop_recherche.load() != 0) break;
  }

  // Step 5: the root list back, the best move first with its score.
  for (int i = 0; list[i] != 0; ++i) {
    if ((list[i] & 0xFFFF) == (coups[0] & 0xFFFF) && n > 0) {
      const Coup c = list[i];
      for (int k = i; k > 0; --k) list[k] = list[k - 1];
      list[0] = avec_score(c, score);
      break;
    }
  }
  h.meilleur_score.store(score);
  arrete_chrono();
  *profondeur_atteinte = atteinte + 2;
  rend_liste();
  return score;
}
