/*
 * Keeps a pool of helper threads that sleep between searches and all run the same root. lance
 * copies the task into shared members under section_ and raises the task number; each boucle
 * wakes, searches, then counts itself out. arrete_et_attend stops them and waits for that count to
 * reach zero, which must happen before the next lance or dimensionne because helpers read the task
 * without the lock.
 */
#include "search/strong_team.h"

#include <cstring>

#include "search/search.h"
#include "search/strong_search.h"

namespace forte {

namespace {

// A helper's own pawn cache: 2^16 entries, about 590 KB.
constexpr int EXPOSANT_PIONS_AIDE = 16;

}  // namespace

struct Equipe::Aide {
  int numero = 0;  // 1 for the first helper
  std::unique_ptr<Recherche> recherche;
  std::thread fil;
};

Equipe::~Equipe() {
  {
    std::lock_guard<std::mutex> verrou(section_);
    quitte_ = true;
    // A helper may still be searching here, and the join below would wait on it unless the stop
    // were raised.
    arret_.store(true);
  }
  reveil_.notify_all();
  for (auto& a : aides_) a->fil.join();
}

bool Equipe::dimensionne(int threads) {
  const int voulus = threads > 1 ? threads - 1 : 0;
  if (voulus == aides()) return true;
  // Ending helpers: all of them stop, the ones kept start again.
  {
    std::lock_guard<std::mutex> verrou(section_);
    quitte_ = true;
  }
  reveil_.notify_all();
  for (auto& a : aides_) a->fil.join();
  quitte_ = false;
  std::vector<std::unique_ptr<Aide>> anciens;
  anciens.swap(aides_);
  for (int i = 0; i < voulus; ++i) {
    std::unique_ptr<Aide> a;
    if (i < int(anciens.size())) {
      a = std::move(anciens[std::size_t(i)]);
    } else {
      a = std::make_unique<Aide>();
      a->numero = i + 1;
      a->recherche = std::make_unique<Recherche>();
      if (!a->recherche->cache_pions_propre(EXPOSANT_PIONS_AIDE)) {
        for (auto& b : aides_) b->fil = std::thread(&Equipe::boucle, this, std::ref(*b), tache_);
        return false;
      }
    }
    aides_.push_back(std::move(a));
  }
  // The current task number is copied in here, so a helper whose thread starts late still sees the
  // next lance as new.
  for (auto& a : aides_) a->fil = std::thread(&Equipe::boucle, this, std::ref(*a), tache_);
  return true;
}

void Equipe::lance(const EMPILAGE& racine, int side, const Coup* coups, int n, const LimitesCoup& limites,
                   const S_ENTREE_REPET* repetitions, std::atomic<std::uint32_t>& noeuds) {
  if (aides_.empty()) return;
  {
    std::lock_guard<std::mutex> verrou(section_);
    racine_ = racine;
    side_ = side;
    nb_coups_ = n;
    std::memcpy(coups_, coups, sizeof(Coup) * std::size_t(n));
    limites_ = limites;
    noeuds_ = &noeuds;
    std::memcpy(repetitions_.get(), repetitions, sizeof(S_ENTREE_REPET) * TAILLE_REPETITIONS);
    arret_.store(false);
    // Set under the same lock as the new task number, so no helper can count itself out of a stale
    // total.
    en_cours_ = aides();
    ++tache_;
  }
  reveil_.notify_all();
}

void Equipe::arrete_et_attend() {
  arret_.store(true);
  std::unique_lock<std::mutex> verrou(section_);
  fin_.wait(verrou, [this] { return en_cours_ == 0; });
}

void Equipe::boucle(Aide& a, unsigned vue) {
  for (;;) {
    {
      std::unique_lock<std::mutex> verrou(section_);
      // Testing the number as well as the signal means a lance made before this wait is not
      // missed, and a spurious wakeup sleeps again.
      reveil_.wait(verrou, [&] { return quitte_ || tache_ != vue; });
      if (quitte_) return;
      vue = tache_;
    }
    // The task does not change until every helper has ended it.
    a.recherche->forte().aide(racine_, side_, coups_, nb_coups_, limites_, repetitions_.get(), a.numero, arret_,
                              *noeuds_);
    {
      std::lock_guard<std::mutex> verrou(section_);
      if (--en_cours_ == 0) fin_.notify_all();
    }
  }
}

Equipe& equipe() {
  static Equipe e;
  return e;
}

}  // namespace forte
