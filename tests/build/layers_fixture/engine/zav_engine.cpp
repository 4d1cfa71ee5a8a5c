// Fixture: the facade may use every engine layer.
#include "zav_engine.h"
#include "dico/dico.h"
#include "platform/event.h"
#include "script/front/lexer.h"
