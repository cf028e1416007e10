// The board's time, depth and draw settings, and the flags the search shares.
#include <cmath>

#include "board/echiquier.h"
#include "search/search_flags.h"

std::atomic<int> recherche_active{0};
std::atomic<int> arret_demande{0};
std::atomic<int> stop_recherche{0};
std::atomic<int> mode_anticipation{0};
std::atomic<int> affiche_reflexion{0};

int score_nulle = 0;

void CEchiquier::SetTempsLimite(int soft, int hard) {
  temps_limite[0] = soft;
  temps_limite[1] = hard;
}

void CEchiquier::SetProfondeur(int depth) { profondeur_limite = depth; }

void CEchiquier::SetNulle(double pawns) {
  // A draw score must stay below the mate scores (above 32000); NaN is no score.
  constexpr double limite = 32000.0;
  double x = pawns * 400.0;
  if (std::isnan(x)) x = 0.0;
  if (x > limite) x = limite;
  if (x < -limite) x = -limite;
  score_nulle = static_cast<int>(x);
}
