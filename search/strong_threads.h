// How many threads the strong profile searches on, and the machine's cores
// that bound it.
#ifndef TAVORIX_STRONG_THREADS_H
#define TAVORIX_STRONG_THREADS_H

#include <atomic>

// Set by the front end's options (1 to coeurs_machine()); the classic
// profile always searches on one thread.
extern std::atomic<int> threads_forte;

// The machine's hardware threads, at least 1.
int coeurs_machine();

#endif
