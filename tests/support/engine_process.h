// The console program as a child process on two pipes: the test writes
// lines and waits for the lines it expects with a deadline (never a sleep).
#ifndef TAVORIX_TESTS_ENGINE_PROCESS_H
#define TAVORIX_TESTS_ENGINE_PROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class Moteur {
 public:
  using Horloge = std::chrono::steady_clock;

  // Starts the program in `dir` with the given arguments.
  explicit Moteur(const std::string& dir, const std::vector<std::string>& args = {},
                  const std::string& binaire = TAVORIX_BINARY_DIR "/tavorix") {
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
  Moteur(const Moteur&) = delete;
  Moteur& operator=(const Moteur&) = delete;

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
        while (ligne(&l, std::chrono::milliseconds(0))) {
        }
        if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
      }
      ligne(&l, std::chrono::milliseconds(20));
    }
    return false;
  }

  const std::vector<std::string>& lues() const { return lues_; }

 private:
  pid_t pid_ = -1;
  int ecrit_ = -1;
  int lit_ = -1;
  bool fini_ = false;
  std::string tampon_;
  std::vector<std::string> lues_;
};

#endif
