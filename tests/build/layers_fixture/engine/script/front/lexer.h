// Fixture: the front end uses values and platform (allowed).
#pragma once
#include "script/values/token.h"
#include "platform/event.h"
