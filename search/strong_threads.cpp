// The strong profile's thread count.
#include "search/strong_threads.h"

#include <thread>

std::atomic<int> threads_forte{1};

int coeurs_machine() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(n);
}
