// Facade operation of the single-filter searches.
#include "zav_engine.h"

int ZavEngine::Explore(char*, int, int, int, char*, int, int) { return -2; }
