/*
 * Turns a move's limits into a planned and a hard time, then stretches or shrinks the planned one
 * as the search wavers or settles. planifie uses the first kind of limit present, the clock before
 * the others. arret_iteration measures elapsed time against temps_vise on that plan.
 */
#include "search/strong_time.h"

#include <algorithm>

namespace forte {

PlanTemps planifie(const LimitesCoup& l) {
  PlanTemps p;
  if (l.horloge_ms > 0) {
    const long disponible = std::max(1L, long(l.horloge_ms) - MARGE_HORLOGE_MS);
    const long coups = l.coups_restants > 0 ? std::min<long>(l.coups_restants, 40) : COUPS_ESTIMES;
    const long increment = std::max(0, l.increment_ms);
    // With 60060 ms left, a 1000 ms increment and no move count, this is 60000 / 30 + 750 = 2750,
    // and max becomes 13750, under the 24000 cap.
    long prevu = disponible / coups + (l.coups_restants == 1 ? 0 : increment * 3 / 4);
    const long dixiemes = l.coups_restants == 1 ? DIXIEMES_DERNIER_COUP : DIXIEMES_HORLOGE_MAX;
    const long plafond = std::max(1L, disponible * dixiemes / 10);
    const long max = std::max(1L, std::min(prevu * FACTEUR_MAX, plafond));
    prevu = std::clamp(prevu, 1L, max);
    p.prevu_ms = prevu;
    p.max_ms = max;
    return p;
  }
  if (l.max_ms > 0) {
    p.max_ms = l.max_ms;
    p.prevu_ms = l.prevu_ms > 0 ? std::min(l.prevu_ms, l.max_ms) : l.max_ms;
    return p;
  }
  if (l.max_s < SECONDES_SANS_HORLOGE) {
    p.max_ms = 1000L * std::max(1, l.max_s);
    p.prevu_ms = std::min(p.max_ms, 1000L * std::max(1, l.prevu_s));
  }
  return p;
}

long temps_vise(const PlanTemps& plan, const EtatTemps& e) {
  // In percent of the planned time.
  long part = 100;
  // Two changes and a drop of 100 give 100 + 80 + 30 = 210 percent.
  if (e.changements > 0) part += 40 + 20 * std::min(e.changements, 4);
  else if (e.iterations_stables >= 6) part = 55;
  else if (e.iterations_stables >= 3) part = 75;
  if (e.chute >= 200) part += 60;
  else if (e.chute >= 80) part += 30;
  return std::min(plan.max_ms, plan.prevu_ms * part / 100);
}

bool arret_iteration(const PlanTemps& plan, const EtatTemps& etat, long ecoule_ms) {
  return plan.max_ms > 0 && ecoule_ms * 10 >= temps_vise(plan, etat) * DIXIEMES_ARRET_ITERATION;
}

}  // namespace forte
