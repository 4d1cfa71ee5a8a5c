// The shared library's own translation unit: the exported functions come from
// the engine archive linked whole into it.
#include "zav_api.h"
