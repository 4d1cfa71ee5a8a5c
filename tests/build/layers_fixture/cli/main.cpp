// Fixture: the command uses the public header, its own folder, the word-list tools,
// and reaches into the engine (forbidden).
#include "commands.h"
#include "dico/dico.h"
#include "word_list.h"
#include "zav_api.h"
#include "generated_elsewhere.h"
