// Fixture: the word-list tools reaching into the command (forbidden).
#pragma once
#include "zav_api.h"
#include "../cli/commands.h"
