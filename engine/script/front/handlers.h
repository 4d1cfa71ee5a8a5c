// The catalogue's run-time handlers as the front end sees them. Handlers run on
// a script thread of the runtime; the front end only stores them in entries.
#pragma once

#include "script/values/token.h"

using LXHandler = ZAVhandler;

// Handler of every entry whose operation is not built yet, and of the two
// entries that have none ("," and "__filtre"): ends the run with the engine's
// internal error (a standard exception) naming the entry.
[[noreturn]] void handlerNotBuilt(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase& self);

// Built handlers are declared below, one line each, grouped by the runtime
// file that defines them, and named in their catalogue row.
