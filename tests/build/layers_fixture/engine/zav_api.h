// Fixture: the public header.
#pragma once
