// The move timer and the driver's stop test. One long-lived thread sleeps
// until the next second or millisecond limit of the running timer falls due;
// starting and stopping a timer only changes its state and wakes it.
#include "search/timer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "search/search_flags.h"

std::atomic<int> secondes_prevues{0};
std::atomic<int> secondes_max{0};
std::atomic<int> alerte_temps{0};
std::atomic<unsigned> id_chrono{0};

namespace {

using Horloge = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Milliseconds of the latest iteration's first root move.
std::atomic<long> ms_premier_coup{0};

// The timer's own state, under its mutex: the thread and the search thread
// meet only there, for a few instructions at a time.
struct Minuterie {
  std::mutex m;
  std::condition_variable reveil;
  std::thread fil;
  bool fin = false;
  bool actif = false;
  bool manuel = false;
  unsigned id = 0;
  Horloge::time_point debut{};
  Horloge::duration decalage{};  // manual mode: the time since the start
  long long secondes_livrees = 0;
  long long ms_prevue = 0;  // applied limits, 0 for none
  long long ms_max = 0;
  bool prevue_levee = false;
  bool max_levee = false;
  // Limits of a ponderhit that came before the search started its timer.
  bool relance_attendue = false;
  int relance[4] = {};

  ~Minuterie() {
    {
      std::lock_guard<std::mutex> verrou(m);
      fin = true;
    }
    reveil.notify_all();
    if (fil.joinable()) fil.join();
  }
};

// Built at the first start, so a program that never searches has no thread.
Minuterie& minuterie() {
  static Minuterie t;
  return t;
}

// A flag already up stays 1.
void leve(std::atomic<int>& drapeau) {
  int zero = 0;
  drapeau.compare_exchange_strong(zero, 1);
}

Horloge::duration ecoule(const Minuterie& t) { return t.manuel ? t.decalage : Horloge::now() - t.debut; }

// Delivers every tick and limit due at `quand` since the start. Ticks that a
// busy machine delayed all arrive, so the countdowns follow the real time.
void livre(Minuterie& t, Horloge::duration quand) {
  while (quand >= seconds(t.secondes_livrees + 1)) {
    ++t.secondes_livrees;
    top_chrono(t.id);
  }
  if (t.ms_prevue > 0 && !t.prevue_levee && quand >= milliseconds(t.ms_prevue)) {
    t.prevue_levee = true;
    leve(alerte_temps);
  }
  if (t.ms_max > 0 && !t.max_levee && quand >= milliseconds(t.ms_max)) {
    t.max_levee = true;
    leve(stop_recherche);
  }
}

Horloge::time_point prochain(const Minuterie& t) {
  Horloge::time_point p = t.debut + seconds(t.secondes_livrees + 1);
  if (t.ms_prevue > 0 && !t.prevue_levee && t.debut + milliseconds(t.ms_prevue) < p)
    p = t.debut + milliseconds(t.ms_prevue);
  if (t.ms_max > 0 && !t.max_levee && t.debut + milliseconds(t.ms_max) < p)
    p = t.debut + milliseconds(t.ms_max);
  return p;
}

void boucle(Minuterie* t) {
  std::unique_lock<std::mutex> verrou(t->m);
  while (!t->fin) {
    if (!t->actif || t->manuel) {
      t->reveil.wait(verrou);
      continue;
    }
    livre(*t, Horloge::now() - t->debut);
    t->reveil.wait_until(verrou, prochain(*t));
  }
}

// With a millisecond soft limit on the running timer: the milliseconds left
// before it (below 0 once past).
bool reste_prevue_ms(long long& reste) {
  Minuterie& t = minuterie();
  std::lock_guard<std::mutex> verrou(t.m);
  if (!t.actif || t.ms_prevue == 0) return false;
  reste = t.ms_prevue - std::chrono::duration_cast<milliseconds>(ecoule(t)).count();
  return true;
}

// The countdowns and limits of a timer that starts now; under t.m.
void arme(Minuterie& t, int soft, int hard, long long ms_prevue, long long ms_max) {
  alerte_temps.store(0);
  secondes_prevues.store(soft);
  secondes_max.store(hard);
  t.debut = Horloge::now();
  t.decalage = Horloge::duration::zero();
  t.secondes_livrees = 0;
  t.ms_prevue = ms_prevue;
  t.ms_max = ms_max;
  t.prevue_levee = false;
  t.max_levee = false;
}

}  // namespace

void oublie_relance() {
  Minuterie& t = minuterie();
  std::lock_guard<std::mutex> verrou(t.m);
  t.relance_attendue = false;
}

int lance_chrono(const LimitesCoup& l) {
  int soft = l.prevu_s;
  int hard = l.max_s;
  ms_premier_coup.store(0);

  Minuterie& t = minuterie();
  std::lock_guard<std::mutex> verrou(t.m);
  long long ms_prevue = l.prevu_ms > 0 ? l.prevu_ms : 0;
  long long ms_max = l.max_ms > 0 ? l.max_ms : 0;
  if (t.relance_attendue) {
    soft = t.relance[0];
    hard = t.relance[1];
    ms_prevue = t.relance[2];
    ms_max = t.relance[3];
    t.relance_attendue = false;
  }
  if (!t.fil.joinable()) {
    try {
      t.fil = std::thread(boucle, &t);
    } catch (const std::system_error&) {
      t.actif = false;
      id_chrono.store(0);
      return 1;
    }
  }
  if (++t.id == 0) t.id = 1;  // 0 means no timer
  id_chrono.store(t.id);
  t.actif = true;
  // Under the lock, so that no tick of the previous timer lands in between.
  arme(t, soft, hard, ms_prevue, ms_max);
  t.reveil.notify_all();
  return 0;
}

void relance_chrono(int soft, int hard, int soft_ms, int hard_ms) {
  Minuterie& t = minuterie();
  {
    std::lock_guard<std::mutex> verrou(t.m);
    if (!t.actif) {
      t.relance_attendue = true;
      t.relance[0] = soft;
      t.relance[1] = hard;
      t.relance[2] = soft_ms > 0 ? soft_ms : 0;
      t.relance[3] = hard_ms > 0 ? hard_ms : 0;
      return;
    }
    arme(t, soft, hard, soft_ms > 0 ? soft_ms : 0, hard_ms > 0 ? hard_ms : 0);
  }
  t.reveil.notify_all();
}

void arrete_chrono() {
  if (id_chrono.load() == 0) return;
  Minuterie& t = minuterie();
  {
    std::lock_guard<std::mutex> verrou(t.m);
    t.actif = false;
  }
  t.reveil.notify_all();
}

void top_chrono(unsigned id) {
  if (id != id_chrono.load()) return;
  if (secondes_prevues.fetch_sub(1) - 1 == 0) leve(alerte_temps);
  if (secondes_max.fetch_sub(1) - 1 == 0) leve(stop_recherche);
}

void note_premier_coup_ms(long ms) { ms_premier_coup.store(ms); }

int arret_iteration(int delta, int d, const ETAT_ITERATION* etat) {
  const bool chute = delta <= -133;
  if (stop_recherche.load() != 0) return 1;
  const bool alerte = alerte_temps.load() != 0;
  if (alerte && !chute && etat->changements_iteration < 3) return 1;
  if (etat->iteration_complete == 1 && etat->coup_evident == 1 && etat->changements_total == 0 && d == 10)
    return 1;
  if (!alerte && etat->iteration_complete == 1 && !chute) {
    // The next iteration's first move would not finish in the soft time left.
    long long reste = 0;
    if (reste_prevue_ms(reste) ? reste < 3LL * ms_premier_coup.load() / 2
                               : secondes_prevues.load() < 3LL * etat->secondes_premier_coup / 2)
      return 1;
  }
  return 0;
}

void chrono_manuel(bool manuel) {
  Minuterie& t = minuterie();
  {
    std::lock_guard<std::mutex> verrou(t.m);
    if (manuel && !t.manuel) t.decalage = Horloge::now() - t.debut;
    t.manuel = manuel;
    if (!manuel) t.debut = Horloge::now() - t.decalage;
  }
  t.reveil.notify_all();
}

void avance_chrono_ms(int ms) {
  Minuterie& t = minuterie();
  std::lock_guard<std::mutex> verrou(t.m);
  if (!t.manuel || !t.actif) return;
  t.decalage += milliseconds(ms);
  livre(t, t.decalage);
}
