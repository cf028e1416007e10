// A pipe the code under test writes its replies into (a FILE*), read by the
// test line by line with a deadline. Windows has no poll on a pipe: a thread
// reads it there.
#ifndef TAVORIX_TESTS_OUTPUT_PIPE_H
#define TAVORIX_TESTS_OUTPUT_PIPE_H

#include <chrono>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#else
#include <poll.h>
#include <unistd.h>
#endif

class TubeSortie {
 public:
  TubeSortie() {
#ifdef _WIN32
    if (_pipe(tube_, 1 << 16, _O_BINARY) != 0) return;
    lecteur_ = std::thread([this] {
      char buf[4096];
      for (int n; (n = _read(tube_[0], buf, sizeof buf)) > 0;) {
        std::lock_guard<std::mutex> verrou(m_);
        recu_.append(buf, std::size_t(n));
        cv_.notify_all();
      }
      std::lock_guard<std::mutex> verrou(m_);
      fin_ = true;
      cv_.notify_all();
    });
#else
    if (pipe(tube_) != 0) return;
#endif
    ecriture_ = fdopen(tube_[1], "w");
  }
  ~TubeSortie() {
    if (ecriture_ != nullptr) std::fclose(ecriture_);
#ifdef _WIN32
    if (lecteur_.joinable()) lecteur_.join();
    if (tube_[0] >= 0) _close(tube_[0]);
#else
    if (tube_[0] >= 0) close(tube_[0]);
#endif
  }
  TubeSortie(const TubeSortie&) = delete;
  TubeSortie& operator=(const TubeSortie&) = delete;

  std::FILE* ecriture() const { return ecriture_; }
  // What came after the last line returned.
  const std::string& reste() const { return lu_; }

  // The next line starting with `debut` (those before it passed over), or
  // "" at the deadline.
  std::string attend(const std::string& debut, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    for (;;) {
      std::size_t nl;
      while ((nl = lu_.find('\n')) != std::string::npos) {
        std::string l = lu_.substr(0, nl);
        lu_.erase(0, nl + 1);
        if (l.rfind(debut, 0) == 0) return l;
      }
      if (!lit(fin)) return "";
    }
  }

 private:
  // More of the pipe before the deadline; false at the deadline or its end.
  bool lit(std::chrono::steady_clock::time_point fin) {
#ifdef _WIN32
    std::unique_lock<std::mutex> verrou(m_);
    cv_.wait_until(verrou, fin, [this] { return !recu_.empty() || fin_; });
    if (recu_.empty()) return false;
    lu_ += recu_;
    recu_.clear();
    return true;
#else
    for (;;) {
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
      if (reste <= 0) return false;
      pollfd p{tube_[0], POLLIN, 0};
      if (poll(&p, 1, int(reste)) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(tube_[0], buf, sizeof buf);
      if (n <= 0) return false;
      lu_.append(buf, std::size_t(n));
      return true;
    }
#endif
  }

  int tube_[2] = {-1, -1};
  std::FILE* ecriture_ = nullptr;
  std::string lu_;
#ifdef _WIN32
  std::thread lecteur_;
  std::mutex m_;
  std::condition_variable cv_;
  std::string recu_;
  bool fin_ = false;
#endif
};

#endif
