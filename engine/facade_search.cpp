// Facade operation of the single-filter searches: checks the request, clears
// the result set, upper-cases the inputs and runs the dictionary's walk.
#include "zav_engine.h"

#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "platform/log.h"

int ZavEngine::Explore(char* value, int minLen, int maxLen, int filter, char* word, int flag, int argument) {
    if (!ready()) return -2;
    if (filter < 0 || filter >= int(dico::filters.size())) return -1;
    try {
        Rset->Init(Dico, letterValues);
        if (value != nullptr) Dico->AutoUpr(value);
        if (word != nullptr) Dico->AutoUpr(word);
        // A stop request left over from an earlier search would end this one at once.
        user_want_stop = false;
        SearchContext search{*Rset, letterValues};
        Dico->explore(search, value, minLen, maxLen, argument, flag, word, dico::filters[std::size_t(filter)]);
    } catch (const FatalError&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    handBack(word);
    return 0;
}
