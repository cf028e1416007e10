// The command loop and the real search thread in one process, so that the
// thread sanitizer sees both: the board print during a search, pondering
// stopped by the opponent's move, "?" and "quit".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <string>

#include "board/search_flags.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/xboard/search_thread.h"
#include "frontend/shared/time_control.h"

namespace {

class BoucleRecherche : public ::testing::Test {
 protected:
  int tube[2] = {-1, -1};
  std::FILE* sortie = nullptr;
  std::string lu;

  static void SetUpTestSuite() { ASSERT_GE(echiquier.AlloueHashTable(16), 0); }
  void SetUp() override {
    ASSERT_EQ(pipe(tube), 0);
    sortie = fdopen(tube[1], "w");
    flux_sortie = sortie;
    corps_recherche = thread_recherche;
    installe_recherche();
    echiquier.Raz();
    echiquier.Coup1();
    mode_force = 0;
    affiche_reflexion.store(0);
    mode_anticipation.store(0);
    remet_controle_temps();
    coups_controle = 40;
    temps_controle = 300;
  }
  void TearDown() override {
    arrete_recherche();
    ferme_recherche();
    corps_recherche = nullptr;
    mode_anticipation.store(0);
    flux_sortie = stdout;
    std::fclose(sortie);
    close(tube[0]);
  }
  static void envoie(const std::string& text) {
    std::string l = text;
    l.resize(std::max<std::size_t>(l.size(), 64), '\0');
    traite_ligne(l.data());
  }
  // Waits for a reply line starting with `debut`; its text, or "" at the deadline.
  std::string attend(const std::string& debut, std::chrono::seconds delai = std::chrono::seconds(60)) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    for (;;) {
      std::size_t nl;
      while ((nl = lu.find('\n')) != std::string::npos) {
        std::string l = lu.substr(0, nl);
        lu.erase(0, nl + 1);
        if (l.rfind(debut, 0) == 0) return l;
      }
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
      if (reste.count() <= 0) return "";
      pollfd p{tube[0], POLLIN, 0};
      if (poll(&p, 1, int(reste.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(tube[0], buf, sizeof buf);
      if (n <= 0) return "";
      lu.append(buf, std::size_t(n));
    }
  }
};

}  // namespace

TEST_F(BoucleRecherche, BoardPrintDuringTheSearch) {
  envoie("post");
  envoie("time 30000");
  envoie("go");
  for (int i = 0; i < 20; ++i) envoie("print");
  envoie("?");
  const std::string coup = attend("move ");
  EXPECT_FALSE(coup.empty());
  EXPECT_EQ(echiquier.indice_courant, 0);
}

TEST_F(BoucleRecherche, OpponentMoveStopsPonderingThenTheEngineAnswers) {
  envoie("hard");
  envoie("time 3000");
  envoie("e2e4");
  ASSERT_FALSE(attend("move ").empty());
  // The engine now ponders; the opponent's move stops it before it is played.
  envoie("print");
  envoie("d2d4");
  const std::string reponse = attend("move ");
  const std::string erreur = lu.find("Illegal") != std::string::npos ? "illegal" : "";
  EXPECT_EQ(erreur, "");
  EXPECT_FALSE(reponse.empty());
  envoie("easy");
  envoie("quit");
}
