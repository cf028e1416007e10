// The strong profile on four threads through UCI: "stop" ends a search as
// soon as on one thread, and a fast self-play with the clocks kept by the
// test gives legal moves only and never runs a clock out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/engine_process.h"
#include "support/uci_session.h"

using namespace std::chrono_literals;

namespace {

class UciThreads : public TestSessionUci {
 protected:
  void SetUp() override {
    TestSessionUci::SetUp();
    if (HasFatalFailure()) return;
    s.envoie("setoption name Search value Strong");
    s.envoie("setoption name Threads value 4");
    s.envoie("setoption name OwnBook value false");
    s.pret();
  }
};

}  // namespace

TEST_F(UciThreads, StopEndsAFourThreadSearchAtOnce) {
  s.envoie("position startpos moves e2e4 c7c5 g1f3 d7d6");
  s.envoie("go infinite");
  ASSERT_TRUE(s.jusqua("info depth 8"));
  const auto debut = Moteur::Horloge::now();
  s.envoie("stop");
  std::string coup;
  ASSERT_TRUE(s.meilleur(&coup));
  // The threads read the stop every thousand nodes or so: milliseconds;
  // the bound leaves room for a loaded machine and the sanitizers.
  EXPECT_LT(Moteur::Horloge::now() - debut, 3s);
  EXPECT_TRUE(ArbitreUci("startpos moves e2e4 c7c5 g1f3 d7d6").legal(coup)) << coup;
}

TEST_F(UciThreads, FastSelfPlayKeepsBothClocks) {
  std::string partie = "startpos moves";
  ArbitreUci arbitre;
  double horloges_ms[2] = {5000, 5000};
  for (int demi = 0; demi < 100; ++demi) {
    const int cote = demi % 2;
    s.envoie("position " + partie);
    s.envoie("go wtime " + std::to_string(long(horloges_ms[0])) + " btime " + std::to_string(long(horloges_ms[1])) +
             " winc 50 binc 50");
    const auto debut = Moteur::Horloge::now();
    std::string coup;
    ASSERT_TRUE(s.meilleur(&coup, nullptr, nullptr, 30s)) << "ply " << demi;
    horloges_ms[cote] -= std::chrono::duration<double, std::milli>(Moteur::Horloge::now() - debut).count();
    ASSERT_GT(horloges_ms[cote], 0) << "out of time at ply " << demi;
    horloges_ms[cote] += 50;
    if (coup == "0000") break;  // mate or stalemate on the board
    const int c = arbitre.joue(coup);
    ASSERT_GE(c, 0) << coup << " at ply " << demi;
    partie += " " + coup;
    if (c != 0) break;  // the game is over
  }
}
