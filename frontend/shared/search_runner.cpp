// The search thread's start and stop.
#include "frontend/shared/search_runner.h"

#include <atomic>

#include "search/search_flags.h"
#include "frontend/shared/platform.h"

Coup coup_recherche = 0;
CorpsRecherche corps_recherche = nullptr;

namespace {

FilExecution handle_recherche;
std::atomic<unsigned> nombre_arrets{0};

void corps_fil(void* p) {
  corps_recherche(static_cast<Coup*>(p));
  // The flag drops before the signal, so a waiter woken by it finds recherche_finie true.
  recherche_active.store(0);
  signale_attentes();
}

bool recherche_finie() { return recherche_active.load() == 0; }

}  // namespace

void lance_fil_recherche() {
  // A thread that has returned still counts as existing until joined, and lance would refuse to
  // start another.
  ferme_recherche();
  if (corps_recherche == nullptr) return;
  // Raised before the thread exists: set afterwards, it could overwrite the 0 of a body that had
  // already returned, and arrete_recherche would wait forever.
  recherche_active.store(1);
  if (!handle_recherche.lance(corps_fil, &coup_recherche, pile_recherche())) recherche_active.store(0);
}

void arrete_recherche() {
  ++nombre_arrets;
  if (recherche_active.load() == 0) return;
  arret_demande.store(1);
  stop_recherche.store(1);
  signale_attentes();
  // Woken by the thread's end; the bound only guards a missed signal.
  while (recherche_active.load() != 0) attend_ms_ou(10, recherche_finie);
  // Lowered only once the search has ended, so the request stands for as long as the thread may
  // test it.
  arret_demande.store(0);
}

void ferme_recherche() { handle_recherche.ferme(); }

unsigned arrets_demandes() { return nombre_arrets.load(); }

std::size_t pile_recherche() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return std::size_t(64) << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return std::size_t(64) << 20;
#else
  return std::size_t(1) << 20;
#endif
#else
  return std::size_t(1) << 20;
#endif
}
