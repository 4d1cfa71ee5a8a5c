// Fixture: dico uses platform (allowed) and reaches up into the facade (forbidden).
#pragma once
#include "platform/event.h"
#include "zav_engine.h"
#include "cell.h"
