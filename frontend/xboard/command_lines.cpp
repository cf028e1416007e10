#include "frontend/xboard/command_lines.h"

#include <array>
#include <cstring>
#include <string_view>

#include "frontend/xboard/session.h"

namespace {

// Words whose line may pass LONGUEUR_COMMANDE characters, as prefixes of the
// upper-cased line.
constexpr std::array<std::string_view, 0> mots_longs{};
// Once protocol 2 is on, the words that carry a FEN text, a folder, a name
// or a game's end comment.
constexpr std::array<std::string_view, 5> mots_longs_protocole_2{"SETBOARD ", "EGTPATH ", "NAME ", "RESULT",
                                                                 "ICS "};

}  // namespace

bool ligne_acceptable(const char* line) {
  if (std::strlen(line) <= LONGUEUR_COMMANDE) return true;
  for (std::string_view mot : mots_longs)
    if (std::strncmp(line, mot.data(), mot.size()) == 0) return true;
  if (protocole_2())
    for (std::string_view mot : mots_longs_protocole_2)
      if (std::strncmp(line, mot.data(), mot.size()) == 0) return true;
  return false;
}
