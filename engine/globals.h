// Facade-level state: the main dictionary and result set of the engine.
// The log, the message sender and the engine-wide flags live in platform/.
#pragma once

class dico;
class ResultSet;

extern dico* Dico;       // main dictionary, or null
extern ResultSet* Rset;  // main result set, or null
