// The strong profile's switches as a match names them: each name turns off
// its feature alone, unknown names and partial words turn off nothing.
#include <gtest/gtest.h>

#include "search/strong_search.h"

// Hands comma-separated lists of names to forte::reglages_de and reads the resulting switches
// through pointers to members, so one loop serves a whole table of cases. The first test covers
// the search features, the second the evaluation terms held in the nested termes.
TEST(StrongSettings, NamesTurnOffTheirFeatureOnly) {
  const forte::Reglages tout = forte::reglages_de(nullptr);
  EXPECT_TRUE(tout.reductions && tout.coup_nul && tout.coupe_quiescence && tout.aspiration);
  const struct {
    const char* liste;
    bool forte::Reglages::*eteint;
  } cas[] = {
      {"null", &forte::Reglages::coup_nul},
      {"reductions", &forte::Reglages::reductions},
      {"futility,", &forte::Reglages::futilite},
      {"history,null", &forte::Reglages::historique},
      {"history,null", &forte::Reglages::coup_nul},
      {"quiescence-table", &forte::Reglages::coupe_quiescence},
      {"singular", &forte::Reglages::singuliere},
      {"correction", &forte::Reglages::correction},
      {"capture-history", &forte::Reglages::historique_prises},
      {"losing-checks", &forte::Reglages::elagage_echecs_perdants},
      {"probcut", &forte::Reglages::probcut},
      {"pawn-ending-extension", &forte::Reglages::extension_finale_pions},
      {"razoring", &forte::Reglages::rasoir},
  };
  // The two "history,null" rows read a different switch each, so both words of one list must take
  // effect; "futility," checks that a trailing comma does no harm.
  for (const auto& c : cas) EXPECT_FALSE(forte::reglages_de(c.liste).*c.eteint) << c.liste;
  // "futility" leaves reverse futility on; "reverse-futility" the reverse.
  EXPECT_TRUE(forte::reglages_de("futility").futilite_inverse);
  // One name ends with the other, so a substring match would turn off both.
  EXPECT_TRUE(forte::reglages_de("reverse-futility").futilite);
  // A word that names nothing changes nothing.
  const forte::Reglages r = forte::reglages_de("nul,reduction,,x");
  // "nul" and "reduction" each lack the last letters of a real name, and the double comma gives an
  // empty word.
  EXPECT_TRUE(r.coup_nul && r.reductions);
}

TEST(StrongSettings, NamesTurnOffTheirEvaluationTermOnly) {
  const struct {
    const char* nom;
    bool TermesForts::*champ;
  } termes[] = {
      {"king-danger", &TermesForts::danger_roi},    {"pawn-threats", &TermesForts::menaces_pions},
      {"passed-pawns", &TermesForts::pions_passes}, {"ending-mobility", &TermesForts::mobilite_finale},
      {"rook-files", &TermesForts::colonnes_tours}, {"tempo", &TermesForts::trait},
  };
  for (const auto& t : termes) {
    const forte::Reglages r = forte::reglages_de(t.nom);
    // Comparing addresses marks the named row, so both loops must bind by reference: for "tempo",
    // only trait is expected false.
    for (const auto& u : termes) EXPECT_EQ(r.termes.*u.champ, &u != &t) << t.nom << " / " << u.nom;
    EXPECT_TRUE(r.correction && r.rasoir) << t.nom;
  }
}
