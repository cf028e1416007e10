// The strong profile on several threads: helper searches that run the main
// search's root on search objects of their own (ordering tables, counters,
// evaluation state, pawn cache) and share with it only the strong
// transposition table. The main search alone decides the move, prints and
// keeps the clock; the helpers only fill the table, and stop when it ends.
#ifndef TAVORIX_STRONG_TEAM_H
#define TAVORIX_STRONG_TEAM_H

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "board/repetitions.h"
#include "board/types.h"
#include "search/move_limits.h"

class Recherche;

namespace forte {

class Equipe {
 public:
  Equipe() = default;
  ~Equipe();
  Equipe(const Equipe&) = delete;
  Equipe& operator=(const Equipe&) = delete;

  // threads - 1 helpers, made (or ended) now: never while a search runs.
  // False when a helper's memory or thread cannot be had; the team then
  // keeps the helpers it could make.
  bool dimensionne(int threads);
  int aides() const { return int(aides_.size()); }

  // The helpers start on the root the main search has set up: `racine`
  // with `side` to move, its root moves `coups` (n of them, best first),
  // the game's history `repetitions`, within `limites` (only its depth
  // counts); they search until arrete_et_attend.
  // Their nodes are added to `noeuds` as they go.
  void lance(const EMPILAGE& racine, int side, const Coup* coups, int n, const LimitesCoup& limites,
             const S_ENTREE_REPET* repetitions, std::atomic<std::uint32_t>& noeuds);
  // Raises the helpers' stop and waits until every one has left its search.
  void arrete_et_attend();

 private:
  struct Aide;
  // A helper's thread; `vue` is the last task it must not run (the one
  // before it was made).
  void boucle(Aide& a, unsigned vue);

  std::vector<std::unique_ptr<Aide>> aides_;
  std::mutex section_;
  std::condition_variable reveil_;
  std::condition_variable fin_;
  // Each lance gives a new task number; a helper runs each number once.
  unsigned tache_ = 0;
  int en_cours_ = 0;
  bool quitte_ = false;
  std::atomic<bool> arret_{false};
  // The task, written by lance while no helper searches, read by them.
  EMPILAGE racine_{};
  int side_ = BLANC;
  Coup coups_[TAILLE_LISTE_COUPS] = {};
  int nb_coups_ = 0;
  LimitesCoup limites_{};
  std::atomic<std::uint32_t>* noeuds_ = nullptr;
  std::unique_ptr<S_ENTREE_REPET[]> repetitions_{new S_ENTREE_REPET[TAILLE_REPETITIONS]};
};

// The program's team, used by the main search's strong driver.
Equipe& equipe();

}  // namespace forte

#endif
