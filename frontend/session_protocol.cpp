// The protocol of a session. Telling "uci" from any other first line takes
// at most its first five bytes; the xboard loop gets those bytes back in
// front of the rest of the input, so it reads exactly what was sent.
#include "frontend/session_protocol.h"

#include <string>

#include "frontend/shared/input_lines.h"
#include "frontend/uci/uci_loop.h"
#include "frontend/xboard/command_loop.h"

namespace {

// Reads until the first line is known to be "uci" or known not to be; the
// bytes read are in *lus.
bool premiere_ligne_uci(std::FILE* in, std::string* lus) {
  static const std::string attendus[] = {"uci\n", "uci\r\n"};
  for (;;) {
    const int c = std::getc(in);
    // "uci" and the end of the input is a line as well.
    if (c == EOF) return *lus == "uci" || *lus == "uci\r";
    lus->push_back(char(c));
    bool prefixe = false;
    for (const std::string& a : attendus) {
      if (*lus == a) return true;
      prefixe = prefixe || a.compare(0, lus->size(), *lus) == 0;
    }
    if (!prefixe) return false;
  }
}

}  // namespace

int boucle_programme(std::FILE* in) {
  std::string lus;
  if (premiere_ligne_uci(in, &lus)) return boucle_uci(in);
  rend_entree(in, lus);
  const int code = boucle_commandes(in);
  rend_entree(in, std::string());
  return code;
}
