// Fixture: values reaching across into the front end (forbidden).
#pragma once
#include "script/front/lexer.h"
#include "platform/event.h"
