// The build's programs run as child processes the same way on Linux and on
// Windows: arguments, a working folder, standard input from a text, standard
// output and error gathered, extra environment variables, the exit status.
// No shell: Windows has none of the same syntax.
#ifndef TAVORIX_TESTS_PROCESS_H
#define TAVORIX_TESTS_PROCESS_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/platform.h"
#include "support/temp_dir.h"

// A program of the build by its name ("tavorix", "make_book").
inline std::string programme_construit(const std::string& nom) {
#ifdef _WIN32
  return TAVORIX_BINARY_DIR "/" + nom + ".exe";
#else
  return TAVORIX_BINARY_DIR "/" + nom;
#endif
}

using Environnement = std::vector<std::pair<std::string, std::string>>;

struct Execution {
  int code = -1;  // the exit status; -1 when it did not start or was killed
  std::string sortie;
  std::string erreurs;
};

#ifdef _WIN32
// One argument as the C runtime's command-line parser reads it back.
inline std::string argument_windows(const std::string& a) {
  if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) return a;
  std::string r = "\"";
  std::size_t barres = 0;
  for (char c : a) {
    if (c == '\\') {
      ++barres;
      continue;
    }
    r.append(c == '"' ? 2 * barres + 1 : barres, '\\');
    barres = 0;
    r.push_back(c);
  }
  r.append(2 * barres, '\\');
  return r + "\"";
}

inline std::string ligne_commande_windows(const std::string& programme, const std::vector<std::string>& args) {
  std::string l = argument_windows(programme);
  for (const std::string& a : args) l += " " + argument_windows(a);
  return l;
}

// Sets the variables for the children started meanwhile, then restores them.
class EnvironnementPose {
 public:
  explicit EnvironnementPose(const Environnement& env) {
    for (const auto& [nom, valeur] : env) {
      char ancien[32768];
      const DWORD n = GetEnvironmentVariableA(nom.c_str(), ancien, sizeof ancien);
      anciens_.push_back({nom, n > 0 && n < sizeof ancien, std::string(ancien, n < sizeof ancien ? n : 0)});
      SetEnvironmentVariableA(nom.c_str(), valeur.c_str());
    }
  }
  ~EnvironnementPose() {
    for (const auto& a : anciens_) SetEnvironmentVariableA(a.nom.c_str(), a.existait ? a.valeur.c_str() : nullptr);
  }
  EnvironnementPose(const EnvironnementPose&) = delete;
  EnvironnementPose& operator=(const EnvironnementPose&) = delete;

 private:
  struct Ancien {
    std::string nom;
    bool existait;
    std::string valeur;
  };
  std::vector<Ancien> anciens_;
};
#endif

// Runs programme with args in the folder dir, entree on its standard input;
// waits for it to end.
inline Execution execute(const std::string& programme, const std::vector<std::string>& args,
                         const std::string& dir = ".", const std::string& entree = "",
                         const Environnement& env = {}) {
  Execution e;
  TempDir flux;
  flux.write("entree", entree);
  const std::string fichier_entree = flux.file("entree"), fichier_sortie = flux.file("sortie"),
                    fichier_erreurs = flux.file("erreurs");
#ifdef _WIN32
  SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE in = CreateFileA(fichier_entree.c_str(), GENERIC_READ, FILE_SHARE_READ, &heritable, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE out = CreateFileA(fichier_sortie.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &heritable, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE err = CreateFileA(fichier_erreurs.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &heritable, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  std::string ligne = ligne_commande_windows(programme, args);
  bool lance;
  {
    EnvironnementPose pose(env);
    lance = CreateProcessA(nullptr, ligne.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.c_str(), &si, &pi) != 0;
  }
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  if (lance) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(pi.hProcess, &code)) e.code = int(code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
#else
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(fichier_entree.c_str(), O_RDONLY);
    const int out = open(fichier_sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(fichier_erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const auto& [nom, valeur] : env) setenv(nom.c_str(), valeur.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programme.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(programme.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) e.code = WEXITSTATUS(status);
#endif
  e.sortie = flux.read("sortie");
  e.erreurs = flux.read("erreurs");
#ifdef _WIN32
  // Text mode's CR LF read as the LF the programs wrote.
  for (std::string* t : {&e.sortie, &e.erreurs}) {
    std::string lf;
    for (std::size_t i = 0; i < t->size(); ++i)
      if (!((*t)[i] == '\r' && i + 1 < t->size() && (*t)[i + 1] == '\n')) lf.push_back((*t)[i]);
    t->swap(lf);
  }
#endif
  return e;
}

// A program of the build by its name.
inline Execution execute_outil(const std::string& nom, const std::vector<std::string>& args,
                               const std::string& dir = ".", const std::string& entree = "",
                               const Environnement& env = {}) {
  return execute(programme_construit(nom), args, dir, entree, env);
}

// A book made by make_book in dir from a file of weighted lines there; its
// exit status.
inline int fait_livre(const std::string& dir, const std::string& lignes, const std::string& livre = "Ombrel.bo1") {
  return execute_outil("make_book", {"-o", livre, "--lines", lignes}, dir).code;
}


#endif
