// The few operating-system services the console program needs: a thread
// with a stack of a given size, sleeping, and waits that can be cut short.
#ifndef TAVORIX_PLATFORM_H
#define TAVORIX_PLATFORM_H

#include <cstddef>

#include <pthread.h>

class FilExecution {
 public:
  FilExecution() = default;
  FilExecution(const FilExecution&) = delete;
  FilExecution& operator=(const FilExecution&) = delete;
  ~FilExecution() { ferme(); }

  // Starts body(arg) on a new thread with a stack of `pile` bytes; false when
  // the system refuses (nothing runs then). The previous thread must be closed.
  bool lance(void (*body)(void*), void* arg, std::size_t pile);
  // Waits for the thread to return and releases it; nothing when none.
  void ferme();
  bool existe() const { return existe_; }

 private:
  pthread_t id_{};
  bool existe_ = false;
};

void dort_ms(int ms);

// A wait that other threads can cut short: it lasts at most `ms` and ends as
// soon as `fini()` holds. Whoever changes what a waiter tests calls
// signale_attentes() afterwards, so no wait outlasts its reason.
void attend_ms_ou(int ms, bool (*fini)());
void signale_attentes();

#endif
