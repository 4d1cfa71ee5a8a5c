// Fixture: the facade header.
#pragma once
#include "zav_api.h"
