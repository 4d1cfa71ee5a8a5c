// Fixture: platform reaching up into dico (forbidden).
#pragma once
#include "dico/dico.h"
#include "zav_api.h"
#include <vector>
