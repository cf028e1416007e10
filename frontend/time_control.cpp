// Time for the coming move from the time control and the engine's clock.
#include "frontend/time_control.h"

#include "frontend/engine.h"
#include "frontend/numbers.h"

int coups_controle = 6;
int temps_controle = 60;
int increment_temps = 0;
int temps_restant = 0;

namespace {

// Later in the game a move gets a smaller share of the base time.
constexpr int diviseurs[10] = {40, 50, 50, 60, 70, 80, 90, 100, 120, 140};

// Sudden death up to 7 minutes without increment spends a fiftieth of the clock.
constexpr long long BASE_PARTIE_RAPIDE = 420;

}  // namespace

LimitesTemps calcule_limites(int coups, int base, int increment, int restant, int indice) {
  // 64-bit arithmetic: the protocol may send any int, and t + t/2 must not wrap.
  const long long N = coups;
  const long long B = base;
  const long long I = increment;
  const long long T = restant;
  const long long m = indice > 0 ? indice / 2 : 0;  // moves played; 0 for the index -1
  long long prevu;
  long long max;

  if (N > 0) {
    const long long reste = N - (m % N);
    long long t = (T - 1) / reste;
    if (t <= 1) t = 1;
    const long long plafond = 2 * (B / N);
    if (t >= plafond) t = plafond;
    if (t <= 1) t = 1;
    prevu = t;
    // The last move before the control gets no extension.
    max = reste > 1 ? t + t / 2 : t;
  } else if (I == 0 && B <= BASE_PARTIE_RAPIDE) {
    long long t = T / 50;
    if (t <= 1) t = 1;
    prevu = t;
    max = t > 1 ? t + t / 2 + 1 : 1;
  } else {
    const long long reserve = I > 0 ? 10 : (B < 600 ? 60 : 120);
    const long long diviseur = diviseurs[m < 100 ? m / 10 : 9];
    long long t = (B - reserve) / diviseur;
    if (t <= 1) t = 1;
    if (t <= I) t = I;
    prevu = t;
    max = t + t / 2 + 1;
    // The planned time comes from the base time; the clock only bounds it.
    if (max >= T - reserve) {
      prevu = max = T - reserve <= I ? I : T - reserve;
    }
    if (T <= reserve) {
      prevu = max = I <= 1 ? 1 : I;
    }
  }
  return {sature(prevu), sature(max)};
}

void calcule_temps() {
  echiquier.SetProfondeur(999);
  const LimitesTemps l = calcule_limites(coups_controle, temps_controle, increment_temps,
                                         temps_restant, echiquier.LitIndexCourant());
  echiquier.SetTempsLimite(l.prevu, l.max);
}
