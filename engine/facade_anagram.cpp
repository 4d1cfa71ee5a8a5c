// Facade operation of the multi-word anagram search.
#include "zav_engine.h"
#include "dico/anagram.h"

int ZavEngine::Anagramme(char*, char*, char*, int, int, int, int) { return -2; }
void ZavEngine::AnagCallBack(ZavMessage&) {}
