// The console program: set-up, banner, tablebases, then the command loop of
// the protocol the first line asks for.
#include <cstdio>

#include "frontend/session_protocol.h"
#include "frontend/shared/configuration.h"
#include "frontend/shared/data_folders.h"
#include "frontend/shared/engine.h"
#include "frontend/xboard/search_thread.h"
#include "tablebase/tablebase.h"

int main(int argc, char** argv) {
  installe_recherche();
  installe_dossiers_donnees();
  echiquier.Coup1();
  echiquier.Langage();
  const int code = lit_options(argc, argv);
  if (code != LANCE_BOUCLE) return code;
  affiche_banniere();
  tavorix::tb_init(repertoire_tablebases);
  tavorix::tablebases_ouvertes = 1;
  return boucle_programme(stdin);
}
