// Fixture: a header of the same folder, found beside the includer.
#pragma once
