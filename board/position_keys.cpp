// Position keys: the fixed key generator, the key tables and the keys of a
// record.
#include "board/position_keys.h"

#include <cstring>
#include <mutex>

std::uint32_t cles_index[1024];
std::uint32_t cles_controle[1024];

namespace {

// The seed belongs to the book file format: every key is drawn from it.
constexpr std::uint32_t graine[55] = {
    1410651636u, 3012776752u, 3497475623u, 2892145026u, 1571949714u,
    3253082284u, 3489895018u, 387949491u,  2597396737u, 1981903553u,
    3160251843u, 129444464u,  1851443344u, 4156445905u, 224604922u,
    1455067070u, 3953493484u, 1460937157u, 2528362617u, 317430674u,
    3229354360u, 117491133u,  832845075u,  1961600170u, 1321557429u,
    747750121u,  545747446u,  810476036u,  503334515u,  4088144633u,
    2824216555u, 3738252341u, 3493754131u, 3672533954u, 29494241u,
    1180928407u, 4213624418u, 33062851u,   3221315737u, 1145213552u,
    2957984897u, 4078668503u, 2262661702u, 65478801u,   2527208841u,
    1960622036u, 315685891u,  1196037864u, 804614524u,  1421733266u,
    2017105031u, 3882325900u, 810735053u,  384606609u,  2393861397u};

GenerateurCles generateur_global;
std::once_flag cles_pretes;

}  // namespace

GenerateurCles::GenerateurCles() : j_(23), k_(54) {
  std::memcpy(etat_, graine, sizeof etat_);
}

std::uint32_t GenerateurCles::suivant() {
  etat_[k_] += etat_[j_];
  const std::uint32_t r = etat_[k_];
  j_ = j_ == 0 ? 54 : j_ - 1;
  k_ = k_ == 0 ? 54 : k_ - 1;
  return r;
}

std::uint32_t aleatoire() { return generateur_global.suivant(); }

void init_cles() {
  // A generator of its own: the keys are the sequence's first 2048 numbers
  // whoever else draws, and a second board object must not redraw them.
  std::call_once(cles_pretes, [] {
    GenerateurCles g;
    for (std::uint32_t& c : cles_index) c = g.suivant();
    for (std::uint32_t& c : cles_controle) c = g.suivant();
  });
}

void calcule_cles(EMPILAGE* record) {
  if (record == nullptr) return;
  std::uint32_t p[2] = {0, 0}, q[2] = {0, 0};
  for (int s = 0; s < 32; ++s) {
    const int sq = record->case_piece[s];
    const int type = record->type_piece[s];
    // A slot that is off the board, or a damaged one, has no key.
    if (sq < 0 || sq > 63 || type < ROI || type > PION_NOIR) continue;
    const int i = index_cle(s, type, sq);
    xor_cle(p, i);
    if (type >= PION_BLANC) xor_cle(q, i);
  }
  xor_cle(p, indice_roque(BLANC, record->petit_roque_blanc, record->grand_roque_blanc));
  xor_cle(p, indice_roque(NOIR, record->petit_roque_noir, record->grand_roque_noir));
  record->cle_position[0] = p[0];
  record->cle_position[1] = p[1];
  record->cle_pions[0] = q[0];
  record->cle_pions[1] = q[1];
}
