// The console program as a child process on two pipes: the test writes
// lines and waits for the lines it expects with a deadline (never a sleep).
// On Windows the pipes come from CreatePipe and a thread reads the output,
// since there is no poll on a pipe; lines lose the CR that text mode adds.
#ifndef TAVORIX_TESTS_ENGINE_PROCESS_H
#define TAVORIX_TESTS_ENGINE_PROCESS_H

#ifdef _WIN32
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/process.h"

class Moteur {
 public:
  using Horloge = std::chrono::steady_clock;

  // Starts the program in `dir` with the given arguments.
#ifdef _WIN32
  explicit Moteur(const std::string& dir, const std::vector<std::string>& args = {},
                  const std::string& binaire = programme_construit("tavorix")) {
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE entree_lue, sortie_ecrite;
    if (!CreatePipe(&entree_lue, &ecrit_, &heritable, 0)) return;
    if (!CreatePipe(&lit_, &sortie_ecrite, &heritable, 0)) return;
    // The test's own ends stay out of the child.
    SetHandleInformation(ecrit_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(lit_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = entree_lue;
    si.hStdOutput = sortie_ecrite;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string ligne = ligne_commande_windows(binaire, args);
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, ligne.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi)) {
      processus_ = pi.hProcess;
      CloseHandle(pi.hThread);
    }
    CloseHandle(entree_lue);
    CloseHandle(sortie_ecrite);
    if (processus_ == nullptr) return;
    lecteur_ = std::thread([this] {
      char buf[4096];
      DWORD n = 0;
      while (ReadFile(lit_, buf, sizeof buf, &n, nullptr) && n > 0) {
        std::lock_guard<std::mutex> verrou(m_);
        recu_.append(buf, n);
        cv_.notify_all();
      }
      std::lock_guard<std::mutex> verrou(m_);
      ferme_sortie_ = true;
      cv_.notify_all();
    });
  }
  ~Moteur() {
    ferme_entree();
    if (processus_ != nullptr) {
      if (!fini_ && !attend_fin(std::chrono::seconds(20))) {
        TerminateProcess(processus_, 1);
        WaitForSingleObject(processus_, INFINITE);
      }
    }
    if (lecteur_.joinable()) lecteur_.join();
    if (lit_ != nullptr) CloseHandle(lit_);
    if (processus_ != nullptr) CloseHandle(processus_);
  }
#else
  explicit Moteur(const std::string& dir, const std::vector<std::string>& args = {},
                  const std::string& binaire = programme_construit("tavorix")) {
    int entree[2], sortie[2];
    if (pipe(entree) != 0 || pipe(sortie) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(entree[0], 0);
      dup2(sortie[1], 1);
      close(entree[1]);
      close(sortie[0]);
      if (chdir(dir.c_str()) != 0) _exit(127);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(binaire.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(binaire.c_str(), argv.data());
      _exit(127);
    }
    close(entree[0]);
    close(sortie[1]);
    ecrit_ = entree[1];
    lit_ = sortie[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~Moteur() {
    if (ecrit_ >= 0) close(ecrit_);
    if (pid_ > 0 && !fini_) {
      // Give it the end of its input first, then insist.
      if (!attend_fin(std::chrono::seconds(20))) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    if (lit_ >= 0) close(lit_);
  }
#endif
  Moteur(const Moteur&) = delete;
  Moteur& operator=(const Moteur&) = delete;

#ifdef _WIN32
  bool demarre() const { return processus_ != nullptr; }

  void envoie(const std::string& ligne) {
    const std::string l = ligne + "\n";
    DWORD n = 0;
    if (ecrit_ != nullptr && (!WriteFile(ecrit_, l.data(), DWORD(l.size()), &n, nullptr) || n != l.size()))
      ferme_entree();
  }
  void ferme_entree() {
    if (ecrit_ != nullptr) CloseHandle(ecrit_);
    ecrit_ = nullptr;
  }

  // The next line, or false once the deadline has passed or the output ended.
  bool ligne(std::string* out, std::chrono::milliseconds delai) {
    std::unique_lock<std::mutex> verrou(m_);
    const auto fin = Horloge::now() + delai;
    for (;;) {
      tampon_ += recu_;
      recu_.clear();
      const auto nl = tampon_.find('\n');
      if (nl != std::string::npos) {
        *out = tampon_.substr(0, nl);
        if (!out->empty() && out->back() == '\r') out->pop_back();
        tampon_.erase(0, nl + 1);
        lues_.push_back(*out);
        return true;
      }
      if (ferme_sortie_) return false;
      if (cv_.wait_until(verrou, fin) == std::cv_status::timeout && recu_.empty()) return false;
    }
  }
#else
  bool demarre() const { return pid_ > 0; }

  void envoie(const std::string& ligne) {
    const std::string l = ligne + "\n";
    if (ecrit_ >= 0 && write(ecrit_, l.data(), l.size()) != ssize_t(l.size())) ferme_entree();
  }
  void ferme_entree() {
    if (ecrit_ >= 0) close(ecrit_);
    ecrit_ = -1;
  }

  // The next line, or false once the deadline has passed or the output ended.
  bool ligne(std::string* out, std::chrono::milliseconds delai) {
    const auto fin = Horloge::now() + delai;
    for (;;) {
      const auto nl = tampon_.find('\n');
      if (nl != std::string::npos) {
        *out = tampon_.substr(0, nl);
        tampon_.erase(0, nl + 1);
        lues_.push_back(*out);
        return true;
      }
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now()).count();
      if (reste <= 0 || lit_ < 0) return false;
      pollfd p{lit_, POLLIN, 0};
      if (poll(&p, 1, int(reste)) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(lit_, buf, sizeof buf);
      if (n <= 0) return false;
      tampon_.append(buf, std::size_t(n));
    }
  }

#endif

  // Reads lines until one satisfies `condition`; false at the deadline.
  bool attend(const std::function<bool(const std::string&)>& condition, std::chrono::milliseconds delai,
              std::string* trouve = nullptr) {
    const auto fin = Horloge::now() + delai;
    std::string l;
    for (;;) {
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now());
      if (reste.count() <= 0 || !ligne(&l, reste)) return false;
      if (condition(l)) {
        if (trouve) *trouve = l;
        return true;
      }
    }
  }

  // Waits for the "move" line; false at the deadline.
  bool coup(std::string* texte, std::chrono::milliseconds delai) {
    std::string l;
    if (!attend([](const std::string& s) { return s.rfind("move ", 0) == 0; }, delai, &l)) return false;
    *texte = l.substr(5);
    return true;
  }

#ifdef _WIN32
  // Waits for the program to exit; its exit code in *code.
  bool attend_fin(std::chrono::milliseconds delai, int* code = nullptr) {
    if (processus_ == nullptr) return false;
    if (WaitForSingleObject(processus_, DWORD(delai.count())) != WAIT_OBJECT_0) return false;
    fini_ = true;
    // Its last lines, up to the end of the pipe it closed by exiting.
    std::string l;
    while (ligne(&l, std::chrono::seconds(10))) {
    }
    DWORD c = 0;
    GetExitCodeProcess(processus_, &c);
    if (code) *code = int(c);
    return true;
  }
#else
  // Waits for the program to exit; its exit code in *code.
  bool attend_fin(std::chrono::milliseconds delai, int* code = nullptr) {
    const auto fin = Horloge::now() + delai;
    std::string l;
    // Drain the output so the program never blocks on a full pipe.
    while (Horloge::now() < fin) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        fini_ = true;
        // Up to the end of the pipe: lines written just before the exit may
        // still be in it.
        while (ligne(&l, std::chrono::seconds(10))) {
        }
        if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
      }
      ligne(&l, std::chrono::milliseconds(20));
    }
    return false;
  }

#endif

  const std::vector<std::string>& lues() const { return lues_; }

 private:
#ifdef _WIN32
  HANDLE processus_ = nullptr;
  HANDLE ecrit_ = nullptr;
  HANDLE lit_ = nullptr;
  std::thread lecteur_;
  std::mutex m_;
  std::condition_variable cv_;
  std::string recu_;  // read by the thread, not yet taken
  bool ferme_sortie_ = false;
#else
  pid_t pid_ = -1;
  int ecrit_ = -1;
  int lit_ = -1;
#endif
  bool fini_ = false;
  std::string tampon_;
  std::vector<std::string> lues_;
};

#endif
