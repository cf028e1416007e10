// Threads and sleeping over POSIX.
#include "frontend/shared/platform.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex section_attentes;
std::condition_variable reveil_attentes;

struct Lancement {
  void (*body)(void*);
  void* arg;
};

void* trampoline(void* p) {
  const Lancement l = *static_cast<Lancement*>(p);
  delete static_cast<Lancement*>(p);
  l.body(l.arg);
  return nullptr;
}

}  // namespace

bool FilExecution::lance(void (*body)(void*), void* arg, std::size_t pile) {
  if (existe_) return false;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
#ifdef PTHREAD_STACK_MIN
  const std::size_t minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
#else
  // winpthreads names no minimum.
  const std::size_t minimum = 64 * 1024;
#endif
  if (pile < minimum) pile = minimum;
  pthread_attr_setstacksize(&attr, pile);
  auto* l = new Lancement{body, arg};
  const bool ok = pthread_create(&id_, &attr, trampoline, l) == 0;
  pthread_attr_destroy(&attr);
  if (!ok) delete l;
  existe_ = ok;
  return ok;
}

void FilExecution::ferme() {
  if (!existe_) return;
  pthread_join(id_, nullptr);
  existe_ = false;
}

void dort_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void attend_ms_ou(int ms, bool (*fini)()) {
  std::unique_lock<std::mutex> verrou(section_attentes);
  reveil_attentes.wait_for(verrou, std::chrono::milliseconds(ms < 0 ? 0 : ms), fini);
}

void signale_attentes() {
  // Taking the lock orders the change before a waiter's next test of it: a
  // waiter between its test and its sleep cannot miss the notification.
  { std::lock_guard<std::mutex> verrou(section_attentes); }
  reveil_attentes.notify_all();
}
