// The console program in a UCI session through its pipes: the handshake,
// then lines sent and the lines expected back, each wait with a deadline;
// and the fixture of the tests that each open one session.
#ifndef TAVORIX_TESTS_UCI_SESSION_H
#define TAVORIX_TESTS_UCI_SESSION_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "frontend/uci/uci_position.h"
#include "support/engine_process.h"
#include "support/temp_dir.h"

// One "info" line read into its fields; `lu` is false when a field is missing.
struct InfoUci {
  bool lu = false;
  int depth = -1, seldepth = -1, hashfull = -1;
  std::string score_type;  // "cp" or "mate"
  long long score = 0;
  long long nodes = -1, nps = -1, time = -1, tbhits = -1;
  std::vector<std::string> pv;
};

// Fields in the order the engine writes them: depth, seldepth, score, nodes,
// nps, time, hashfull, tbhits, then pv and its moves.
inline InfoUci lit_info(const std::string& ligne) {
  InfoUci i;
  std::istringstream in(ligne);
  std::string mot;
  in >> mot;
  if (mot != "info") return i;
  auto champ = [&](const char* nom, auto* v) {
    std::string m;
    return in >> m && m == nom && in >> *v;
  };
  if (!champ("depth", &i.depth) || !champ("seldepth", &i.seldepth)) return i;
  if (!(in >> mot) || mot != "score" || !(in >> i.score_type >> i.score)) return i;
  if (i.score_type != "cp" && i.score_type != "mate") return i;
  if (!champ("nodes", &i.nodes) || !champ("nps", &i.nps) || !champ("time", &i.time) ||
      !champ("hashfull", &i.hashfull) || !champ("tbhits", &i.tbhits))
    return i;
  if (in >> mot) {
    if (mot != "pv") return i;
    while (in >> mot) i.pv.push_back(mot);
    if (i.pv.empty()) return i;
  }
  i.lu = true;
  return i;
}

class SessionUci {
 public:
  using ms = std::chrono::milliseconds;

  SessionUci() = default;  // no program until lance()
  explicit SessionUci(const std::string& dir) { lance(dir); }
  void lance(const std::string& dir) { moteur_.emplace(dir); }

  // "uci" and everything up to "uciok"; false at the deadline.
  bool ouvre(std::vector<std::string>* lignes = nullptr) {
    envoie("uci");
    return jusqua("uciok", lignes);
  }

  void envoie(const std::string& l) { moteur_->envoie(l); }
  Moteur& moteur() { return *moteur_; }

  // Lines up to the first that begins with `debut` (not included in lignes;
  // that line itself in *trouvee).
  bool jusqua(const std::string& debut, std::vector<std::string>* lignes = nullptr, std::string* trouvee = nullptr,
              ms delai = ms(120000)) {
    const auto fin = Moteur::Horloge::now() + delai;
    std::string l;
    for (;;) {
      const auto reste = std::chrono::duration_cast<ms>(fin - Moteur::Horloge::now());
      if (reste.count() <= 0 || !moteur_->ligne(&l, reste)) return false;
      if (l.rfind(debut, 0) == 0) {
        if (trouvee) *trouvee = l;
        return true;
      }
      if (lignes) lignes->push_back(l);
    }
  }

  // "isready": the lines said before "readyok".
  std::vector<std::string> pret() {
    std::vector<std::string> l;
    envoie("isready");
    jusqua("readyok", &l);
    return l;
  }

  // Waits for "bestmove": its move (and the ponder move), the info lines before it.
  bool meilleur(std::string* coup, std::vector<std::string>* infos = nullptr, std::string* ponder = nullptr,
                ms delai = ms(120000)) {
    std::string l;
    if (!jusqua("bestmove ", infos, &l, delai)) return false;
    std::istringstream in(l);
    std::string mot, p;
    in >> mot >> *coup;
    if (in >> mot >> p && mot == "ponder" && ponder) *ponder = p;
    return true;
  }

  // "position <position>", then `go`, and its "bestmove" as meilleur gives it.
  bool cherche(const std::string& position, const std::string& go, std::string* coup,
               std::vector<std::string>* infos = nullptr) {
    envoie("position " + position);
    envoie(go);
    return meilleur(coup, infos);
  }

 private:
  std::optional<Moteur> moteur_;
};

// A test with one UCI session, opened before its body in a scratch folder of
// its own; prepare() puts in that folder what the program must find there
// when it starts.
class TestSessionUci : public ::testing::Test {
 protected:
  virtual void prepare() {}
  void SetUp() override {
    prepare();
    if (HasFatalFailure()) return;
    s.lance(dir.path());
    ASSERT_TRUE(s.ouvre(&poignee)) << "no uciok";
  }

  TempDir dir;
  SessionUci s;
  std::vector<std::string> poignee;  // the handshake's lines before "uciok"
};

// The test's own board for a position in UCI words, to check the engine's moves.
class ArbitreUci {
 public:
  explicit ArbitreUci(const std::string& position = "startpos") {
    board_.Langage();
    ok_ = position_uci(board_, position, 0).empty();
  }
  bool ok() const { return ok_; }
  // Joue's code for the move; -1 when it is no legal move.
  int joue(const std::string& coup) { return joue_coup_uci(board_, coup); }
  bool legal(const std::string& coup) const {
    CEchiquier copie(board_);
    return joue_coup_uci(copie, coup) >= 0;
  }
  CEchiquier& board() { return board_; }

 private:
  CEchiquier board_;
  bool ok_ = false;
};

#endif
