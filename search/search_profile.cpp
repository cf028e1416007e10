/*
 * Defines the program-wide search switch, which starts on the classic profile.
 */
#include "search/search_profile.h"

std::atomic<int> profil_recherche{PROFIL_CLASSIQUE};
