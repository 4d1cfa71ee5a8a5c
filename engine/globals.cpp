// Storage of the facade's main dictionary and result set; see globals.h.
#include "globals.h"

dico* Dico = nullptr;
ResultSet* Rset = nullptr;
