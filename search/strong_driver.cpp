// The strong profile's driver: book, timer and time plan, then iterative
// deepening with aspiration windows that widen on failure, over a root
// searched by principal variation with reductions of the late quiet moves.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "board/colour_traits.h"
#include "board/position_keys.h"
#include "book/opening_book.h"
#include "eval/evaluation.h"
#include "search/driver.h"
#include "search/search.h"
#include "search/search_flags.h"
#include "search/search_moves.h"
#include "search/strong_search.h"
#include "search/strong_table.h"
#include "search/strong_team.h"
#include "search/strong_threads.h"
#include "search/strong_time.h"
#include "search/timer.h"

namespace {

constexpr int SCORE_LIVRE = 32761;

// Aspiration: the first window's half-width around the last score, from
// this depth on; it widens by half again on each failure, and past the
// limit the window is the whole range.
constexpr int PROFONDEUR_ASPIRATION = 4;
constexpr int FENETRE_ASPIRATION = 40;
constexpr int FENETRE_MAX = 4000;

// A single legal move is searched this deep only.
constexpr int ITERATIONS_COUP_UNIQUE = 3;

// A new iteration starts only before this share (in tenths) of the time
// aimed at: the next one takes about as long as all before it, and one
// that runs too long is cut at the hard limit.
constexpr long DIXIEMES_NOUVELLE_ITERATION = 7;

// Late quiet root moves from this depth and index on are searched a ply
// shallower first.
constexpr int PROFONDEUR_REDUCTION_RACINE = 3;
constexpr int RANG_REDUCTION_RACINE = 3;

// Halves every counter of a table of any shape.
template <class Table>
void moitie(Table& t) {
  using Case = std::remove_all_extents_t<Table>;
  Case* const c = reinterpret_cast<Case*>(&t);
  for (std::size_t i = 0; i < sizeof t / sizeof(Case); ++i) c[i] = Case(c[i] / 2);
}

inline Coup avec_score(Coup c, int v) { return (c & 0xFFFF) | (Coup(std::uint16_t(v)) << 16); }

long maintenant_ms() {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count());
}

}  // namespace

void RechercheForte::publie(int score, long debut_ms, int depth) {
  if (aide_) return;  // only the main search speaks
  Coup* chaine = hote_.chaines_pv[1];
  const int longueur = std::min(pv_long_[0], TAILLE_VARIANTE - 1);
  for (int i = 0; i < longueur; ++i) chaine[i] = pv_[0][i];
  chaine[longueur] = 0;
  hote_.publie_variante();
  hote_.meilleur_score.store(score);
  hote_.affiche_ligne(score, debut_ms, depth + 2);
}

template <int Us>
int RechercheForte::racine(EMPILAGE& r, int alpha, int beta, int depth) {
  constexpr int Them = Us ^ 1;
  int meilleur = -SCORE_INFINI;
  const int alpha0 = alpha;
  pv_long_[0] = 0;
  EMPILAGE e;
  for (int i = 0; i < nb_racine_; ++i) {
    // The first move stays best and has not failed low: past the time, the
    // rest of the iteration would only confirm it.
    if (i >= 1 &&
        !aide_ &&
        changements_ == 0 &&
        meilleur > alpha0 &&
        forte::arret_iteration(plan_iteration_, etat_iteration_, maintenant_ms() - debut_ms_)) {
      arret_ = true;
      return meilleur;
    }
    const Coup m = racine_[i];
    const bool calme = r.plateau[destination(m)] == VIDE && genre(m) != EN_PASSANT && !(m & PROMOTION);
    if (!joue_legal<Us>(r, e, m, 0)) continue;
    compte();
    hote_.coup_courant.store(m);
    int v;
    if (i == 0) {
      v = -noeud<Them>(e, -beta, -alpha, depth - 1, 1, false);
    } else {
      int R = 0;
      if (reglages.reductions && depth >= PROFONDEUR_REDUCTION_RACINE && i >= RANG_REDUCTION_RACINE && calme &&
          !pile_[1].en_echec)
        R = std::max(0, int(reductions_[std::min(depth, 63)][std::min(i + 1, 63)]) - 1);
      v = -noeud<Them>(e, -alpha - 1, -alpha, depth - 1 - R, 1, true);
      if (!arret_ && v > alpha && R > 0) v = -noeud<Them>(e, -alpha - 1, -alpha, depth - 1, 1, true);
      if (!arret_ && v > alpha && v < beta) v = -noeud<Them>(e, -beta, -alpha, depth - 1, 1, false);
    }
    if (arret_) return meilleur;
    if (v > meilleur) {
      meilleur = v;
      if (v > alpha) {
        copie_pv(0, m);
        // The new best goes first; the others keep their order.
        for (int k = i; k > 0; --k) racine_[k] = racine_[k - 1];
        racine_[0] = m;
        if (i != 0) ++changements_;
        score_racine_ = v;
        publie(v, debut_ms_, depth);
        if (v >= beta) return v;
        alpha = v;
      }
    }
  }
  return meilleur;
}

template <int Us>
int RechercheForte::itere(EMPILAGE& r, const LimitesCoup& limites, const forte::PlanTemps& plan, int premiere) {
  int profondeur_finie = 0;
  int precedent = 0;
  Coup coup_precedent = 0;
  forte::EtatTemps etat;
  const int iterations = nb_racine_ == 1 ? ITERATIONS_COUP_UNIQUE : forte::ITERATION_MAX;
  for (int d = std::min(premiere, iterations); d <= iterations; ++d) {
    profondeur_racine_ = d;
    hote_.profondeur_courante.store(d + 2);
    changements_ = 0;
    int delta = FENETRE_ASPIRATION;
    int alpha = -SCORE_INFINI, beta = SCORE_INFINI;
    if (reglages.aspiration && d >= PROFONDEUR_ASPIRATION && precedent > -SEUIL_MAT && precedent < SEUIL_MAT) {
      alpha = std::max(precedent - delta, -SCORE_INFINI);
      beta = std::min(precedent + delta, SCORE_INFINI);
    }
    int v = 0;
    plan_iteration_ = plan;
    etat_iteration_ = etat;
    for (;;) {
      v = racine<Us>(r, alpha, beta, d);
      if (arret_) break;
      if (v <= alpha) {
        beta = (alpha + beta) / 2;
        alpha = std::max(v - delta, -SCORE_INFINI);
      } else if (v >= beta) {
        beta = std::min(v + delta, SCORE_INFINI);
      } else {
        break;
      }
      delta += delta / 2;
      if (delta > FENETRE_MAX) {
        alpha = -SCORE_INFINI;
        beta = SCORE_INFINI;
      }
    }
    if (arret_) break;
    profondeur_finie = d;
    if (sortie_iteration != nullptr && !aide_) {
      const long ms = maintenant_ms() - debut_ms_;
      sortie_iteration(LigneReflexion{d, v, hote_.noeuds.load(std::memory_order_relaxed), ms, int(ms / 1000),
                                      hote_.variante_publiee, hote_.profondeur_selective, hote_.sondages_tables});
    }
    etat.changements = changements_;
    etat.iterations_stables = racine_[0] == coup_precedent ? etat.iterations_stables + 1 : 0;
    etat.chute = d > 1 ? precedent - v : 0;
    coup_precedent = racine_[0];
    precedent = v;

    // The depth asked for, a mate found within the depth, or the time.
    if (d + 2 >= limites.profondeur) break;
    const int a = v < 0 ? -v : v;
    if (a > SEUIL_MAT && a <= SCORE_MAT && d >= SCORE_MAT - a) break;
    if (plan.max_ms > 0 &&
        (maintenant_ms() - debut_ms_) * 10 >= forte::temps_vise(plan, etat) * DIXIEMES_NOUVELLE_ITERATION)
      break;
    if (alerte_temps.load() != 0 && !aide_) break;
    if (stop_recherche.load() != 0) break;
  }
  return profondeur_finie;
}

void RechercheForte::ouvre_etat(int side, bool vieillit) {
  hote_.fixe_trait_racine(side);
  hote_.recherche_abandonnee = false;
  arret_ = false;
  compteur_ = 0;
  ply_min_nul_[0] = ply_min_nul_[1] = 0;
  sel_evals_ += 0x9E3779B97F4A7C15ULL;  // the evaluation was prepared afresh
  if (vieillit) {
    moitie(historique_);
    moitie(historique_prises_);
    // The evaluation is prepared afresh for each root: its old errors count half.
    moitie(correction_);
  }
  for (auto& p : pile_) p.tueurs[0] = p.tueurs[1] = 0;
}

void RechercheForte::ouvre_premier_pli(const EMPILAGE& racine, int side) {
  pile_[0] = forte::Pli{};
  pile_[0].coup = Coup(racine.dernier_coup_joue) & 0xFFFF;
  pile_[0].cle = (std::uint64_t(racine.cle_position[1]) << 32) | racine.cle_position[0];
  pile_[0].en_echec = side == BLANC ? recherche::roi_attaque<NOIR>(racine, racine.case_piece[Camp<BLANC>::roi], false)
                                    : recherche::roi_attaque<BLANC>(racine, racine.case_piece[Camp<NOIR>::roi], false);
}

void RechercheForte::aide(const EMPILAGE& racine, int side, const Coup* coups, int n, const LimitesCoup& limites,
                          const S_ENTREE_REPET* repetitions, int numero, const std::atomic<bool>& arret,
                          std::atomic<std::uint32_t>& noeuds_maitre) {
  aide_ = true;
  arret_equipe_ = &arret;
  noeuds_maitre_ = &noeuds_maitre;
  lot_ = 0;
  EMPILAGE r = racine;
  hote_.prend_tables();
  hote_.limite_noeuds = SANS_LIMITE_NOEUDS;
  hote_.noeuds.store(0);
  hote_.profondeur_selective = 0;
  std::memcpy(hote_.repetitions, repetitions, sizeof hote_.repetitions);
  prepare_evaluation(hote_.evaluation, &r);
  ouvre_etat(side, true);
  nb_racine_ = n;
  std::memcpy(racine_, coups, sizeof(Coup) * std::size_t(n));
  score_racine_ = 0;
  ouvre_premier_pli(r, side);
  debut_ms_ = maintenant_ms();
  const int premiere = 1 + (numero & 1);
  if (side == BLANC)
    itere<BLANC>(r, limites, forte::PlanTemps{}, premiere);
  else
    itere<NOIR>(r, limites, forte::PlanTemps{}, premiere);
  noeuds_maitre.fetch_add(lot_, std::memory_order_relaxed);
  lot_ = 0;
  aide_ = false;
  arret_equipe_ = nullptr;
  noeuds_maitre_ = nullptr;
}

int RechercheForte::recherche_iterative(int side, Coup* liste, int, int, const LimitesCoup& limites,
                                        int new_search, const EMPILAGE* record, int* profondeur_atteinte) {
  // Like the classic driver: our own root record and list, the caller's
  // list handed back reordered at the end.
  EMPILAGE racine = *record;
  Coup list[TAILLE_LISTE_COUPS];
  int taille = 0;
  while (liste[taille] != 0 && taille < TAILLE_LISTE_COUPS - 1) {
    list[taille] = liste[taille];
    ++taille;
  }
  list[taille] = 0;

  hote_.prend_tables();
  hote_.fixe_affichage(record, liste, side);
  hote_.limite_noeuds = limites.noeuds < hote_.plafond_noeuds ? limites.noeuds : hote_.plafond_noeuds;
  hote_.noeuds.store(0);
  hote_.meilleur_score.store(0);
  hote_.reponse_du_livre.store(0);
  hote_.profondeur_selective = 0;
  hote_.sondages_tables = 0;
  if (new_search) hote_.efface_variante();
  calcule_cles(&racine);

  // Step 1. The book.
  for (int i = 0; i < taille; ++i)
    if (!limites.permis(list[i])) list[i] |= COUP_ILLEGAL;
  if (coup_livre(list, &racine) != 0) {
    hote_.coup_courant.store(list[0] & 0xFFFF);
    hote_.meilleur_score.store(SCORE_LIVRE);
    hote_.reponse_du_livre.store(1);
    std::lock_guard<std::mutex> verrou(hote_.section_variante);
    for (int i = 0; i < taille; ++i)
      if ((list[i] & COUP_ILLEGAL) && !limites.permis(list[i])) {
        bool marque = false;
        for (int k = 0; k < taille; ++k)
          if ((liste[k] & 0xFFFF) == (list[i] & 0xFFFF)) marque = (liste[k] & COUP_ILLEGAL) != 0;
        if (!marque) list[i] &= ~COUP_ILLEGAL;
      }
    std::memcpy(liste, list, sizeof(Coup) * taille);
    return 1;
  }

  // Step 2. Evaluation, time plan, timer, tables.
  prepare_evaluation(hote_.evaluation, &racine);
  const forte::PlanTemps plan = forte::planifie(limites);
  LimitesCoup chrono = limites;
  if (plan.max_ms > 0) {
    chrono.prevu_s = chrono.max_s = SECONDES_SANS_HORLOGE;
    chrono.prevu_ms = chrono.max_ms = int(plan.max_ms);
  }
  if (lance_chrono(chrono) != 0) return -SCORE_INFINI;
  // The table, made at the first strong search unless an option made it,
  // and the helpers for the threads asked for: before the search, never in it.
  const bool principale = &hote_ == &recherche_principale();
  forte::TableForte& table = forte::table_forte();
  if (table.megaoctets() == 0) table.alloue_si_vide(threads_forte.load());
  table.nouvelle_recherche();
  if (principale) forte::equipe().dimensionne(threads_forte.load());
  debut_ms_ = maintenant_ms();
  hote_.etat_iteration = ETAT_ITERATION{};
  hote_.coup_courant.store(0);
  ouvre_etat(side, new_search != 0);

  // Step 3. The root moves: legal, allowed, the last best first.
  nb_racine_ = 0;
  for (int i = 0; i < taille; ++i)
    if (!(list[i] & COUP_ILLEGAL)) racine_[nb_racine_++] = list[i] & 0xFFFF;
  if (!new_search && (hote_.variante[0] & 0xFFFF) != 0) {
    for (int i = 1; i < nb_racine_; ++i)
      if (racine_[i] == (hote_.variante[0] & 0xFFFF)) std::swap(racine_[0], racine_[i]);
  }
  score_racine_ = 0;
  ouvre_premier_pli(racine, side);
  racine.niveau_recherche = 0;

  // Step 4. Iterative deepening, with the helpers on the same root when
  // there are several threads and more than one move to choose from.
  forte::Equipe& equipe = forte::equipe();
  partage_ = principale && nb_racine_ > 1 && equipe.aides() > 0;
  if (partage_) equipe.lance(racine, side, racine_, nb_racine_, limites, hote_.repetitions, hote_.noeuds);
  int finie = 0;
  if (nb_racine_ > 0)
    finie = side == BLANC ? itere<BLANC>(racine, limites, plan, 1) : itere<NOIR>(racine, limites, plan, 1);
  if (partage_) equipe.arrete_et_attend();
  partage_ = false;

  // Step 5. The best move first with its score, the rest after it.
  arrete_chrono();
  *profondeur_atteinte = finie + 2;
  Coup sortie[TAILLE_LISTE_COUPS];
  int k = 0;
  for (int i = 0; i < nb_racine_; ++i) sortie[k++] = avec_score(racine_[i], i == 0 ? score_racine_ : -SCORE_INFINI);
  for (int i = 0; i < taille; ++i)
    if (liste[i] & COUP_ILLEGAL || !limites.permis(liste[i])) sortie[k++] = liste[i];
  {
    std::lock_guard<std::mutex> verrou(hote_.section_variante);
    std::memcpy(liste, sortie, sizeof(Coup) * k);
  }
  hote_.meilleur_score.store(score_racine_);
  return score_racine_;
}
