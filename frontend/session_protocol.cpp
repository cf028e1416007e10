// The protocol of a session. Telling "uci" from any other first line takes
// at most its first five bytes; the xboard loop gets those bytes back in
// front of the rest of the input, so it reads exactly what was sent.
#include "frontend/session_protocol.h"

#include <stdio.h>
#include <sys/types.h>

#include <string>

#include "frontend/xboard/command_loop.h"
#include "frontend/uci/uci_loop.h"

namespace {

// The bytes read to decide, then the input itself.
struct Reprise {
  std::FILE* in;
  std::string deja_lus;
  std::size_t rendus = 0;
};

// Hands over what the bytes already read and then at most one line of the
// input: the loop gets each line as soon as it is complete.
ssize_t lit_reprise(void* cookie, char* buf, size_t size) {
  Reprise& r = *static_cast<Reprise*>(cookie);
  size_t n = 0;
  while (n < size && r.rendus < r.deja_lus.size()) buf[n++] = r.deja_lus[r.rendus++];
  if (n > 0) return ssize_t(n);
  while (n < size) {
    const int c = std::getc(r.in);
    if (c == EOF) break;
    buf[n++] = char(c);
    if (c == '\n') break;
  }
  return ssize_t(n);
}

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
  if (lus.empty()) return boucle_commandes(in);
  Reprise reprise{in, lus};
  cookie_io_functions_t fonctions{lit_reprise, nullptr, nullptr, nullptr};
  std::FILE* f = fopencookie(&reprise, "r", fonctions);
  if (f == nullptr) return boucle_commandes(in);  // the first bytes are lost, the rest is read
  const int code = boucle_commandes(f);
  std::fclose(f);
  flux_entree = in;
  return code;
}
