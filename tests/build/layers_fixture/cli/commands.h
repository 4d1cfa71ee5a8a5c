// Fixture: a header of the command.
#pragma once
