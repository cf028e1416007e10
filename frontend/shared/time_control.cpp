// Time for the coming move from the time control and the engine's clock.
#include "frontend/shared/time_control.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "frontend/shared/engine.h"
#include "frontend/shared/numbers.h"
#include "search/timer.h"

int coups_controle = 6;
int temps_controle = 60;
int increment_temps = 0;
int temps_restant = 0;
int increment_ms = 0;
int centiemes_restants = 0;
std::atomic<int> horloge_recherche_ms{0};

void remet_controle_temps() {
  coups_controle = 6;
  temps_controle = 60;
  increment_temps = 0;
  temps_restant = 0;
  increment_ms = 0;
  centiemes_restants = 0;
  horloge_recherche_ms.store(0);
}

namespace {

// Later in the game a move gets a smaller share of the base time.
constexpr int diviseurs[10] = {40, 50, 50, 60, 70, 80, 90, 100, 120, 140};

// Sudden death up to 7 minutes without increment spends a fiftieth of the clock.
constexpr long long BASE_PARTIE_RAPIDE = 420;

constexpr long long SECONDE = 1000;
// A move never spends the clock below half of it plus this, so the engine's
// own work after the stop and the interface's lag still leave time.
constexpr long long MARGE_MS = 50;

struct PaireMs {
  long long prevue;
  long long max;
};

// Where the rule has nothing to give (the clock inside its reserve), the
// 1-second floor stands; the half-clock cap then bounds it.
long long plancher_ms(long long t) { return t <= 0 ? SECONDE : t; }

// The rule of calcule_limites with every time in milliseconds (T the clock,
// B the base, Ims the increment as written). Which rule and which reserve
// apply still follows the whole-second fields (N, B in seconds, I).
PaireMs regle_ms(long long N, long long B_s, long long I, long long Ims, long long T, long long m) {
  const long long B = SECONDE * B_s;
  if (N > 0) {
    const long long reste = N - (m % N);
    long long t = plancher_ms((T - SECONDE) / reste);
    const long long plafond = 2 * (B / N);
    if (t >= plafond) t = plancher_ms(plafond);
    return {t, reste > 1 ? t + t / 2 : t};
  }
  if (I == 0 && B_s <= BASE_PARTIE_RAPIDE) {
    const long long t = plancher_ms(T / 50);
    // Below a second the extra second of the rule would be most of the move.
    return {t, t > SECONDE ? t + t / 2 + SECONDE : t + t / 2};
  }
  const long long reserve = SECONDE * (I > 0 ? 10 : (B_s < 600 ? 60 : 120));
  long long t = plancher_ms((B - reserve) / diviseurs[m < 100 ? m / 10 : 9]);
  if (t <= Ims) t = Ims;
  PaireMs p{t, t + t / 2 + SECONDE};
  if (p.max >= T - reserve) p.prevue = p.max = T - reserve <= Ims ? Ims : T - reserve;
  if (T <= reserve) p.prevue = p.max = plancher_ms(Ims);
  return p;
}

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal number with an optional fraction at p, in thousandths. As for
// the whole numbers, digits must come first; past three decimals they are
// dropped.
bool lit_millimes(const char*& p, long long& value) {
  const char* q = p;
  while (blanc(*q)) ++q;
  const bool negatif = *q == '-';
  if (*q == '+' || *q == '-') ++q;
  if (*q < '0' || *q > '9') return false;
  long long entier = 0;
  for (; *q >= '0' && *q <= '9'; ++q) {
    if (entier <= INT_MAX) entier = entier * 10 + (*q - '0');  // past INT_MAX only saturation matters
  }
  long long millimes = 0;
  if (*q == '.') {
    long long poids = 100;
    for (++q; *q >= '0' && *q <= '9'; ++q) {
      millimes += (*q - '0') * poids;
      poids /= 10;
    }
  }
  value = SECONDE * entier + millimes;
  if (negatif) value = -value;
  p = q;
  return true;
}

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

LimitesMs calcule_limites_ms(int coups, int base, int increment, int increment_ms, int centiemes,
                             int indice, LimitesTemps s) {
  const long long T = 10LL * centiemes;
  long long prevue = SECONDE * s.prevu;
  long long max = SECONDE * s.max;
  if (s.prevu <= 1) {
    // The floor of 1 second: the clock may not pay for it.
    const long long m = indice > 0 ? indice / 2 : 0;
    const PaireMs r = regle_ms(coups, base, increment, increment_ms, T, m);
    prevue = std::min(prevue, r.prevue);
    max = std::min(max, r.max);
  }
  const long long plafond = std::max(T / 2 - MARGE_MS, 1LL);
  prevue = std::clamp(prevue, 1LL, plafond);
  max = std::clamp(max, 1LL, plafond);
  return {sature(prevue), sature(max)};
}

int increment_level_ms(const char* args) {
  const char* p = args;
  int champ = 0;
  if (!lit_nombre(p, champ) || !lit_nombre(p, champ)) return 0;
  if (std::strchr(args, ':') != nullptr) {
    if (*p != ':') return 0;
    ++p;
    if (!lit_nombre(p, champ)) return 0;
  }
  long long ms = 0;
  return lit_millimes(p, ms) ? sature(ms) : 0;
}

LimitesCoup limites_du_controle() {
  LimitesCoup coup;
  const int indice = echiquier.LitIndexCourant();
  const LimitesTemps l = calcule_limites(coups_controle, temps_controle, increment_temps, temps_restant, indice);
  coup.prevu_s = l.prevu;
  coup.max_s = l.max;
  // Without a clock from the interface there is nothing to bound.
  if (centiemes_restants == 0) return coup;
  // The clock itself, for a search that plans its own time.
  const int joues = indice > 0 ? indice / 2 : 0;
  coup.horloge_ms = sature(10LL * std::max(centiemes_restants, 1));
  coup.increment_ms = std::max(increment_ms, 0);
  coup.coups_restants = coups_controle > 0 ? coups_controle - joues % coups_controle : 0;
  const LimitesMs ms = calcule_limites_ms(coups_controle, temps_controle, increment_temps, increment_ms,
                                          centiemes_restants, indice, l);
  coup.prevu_ms = ms.prevue;
  coup.max_ms = ms.max;
  return coup;
}

void calcule_temps() {
  horloge_recherche_ms.store(sature(10LL * std::max(centiemes_restants, 0)));
  prevoit_coup(echiquier, limites_du_controle());
}
