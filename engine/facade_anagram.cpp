// Facade operation of the multi-word anagram search: it owns the facade while
// the search runs on its own thread, which ends with message kind 8.
#include <cstring>

#include "dico/anagram.h"
#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "zav_engine.h"

int ZavEngine::Anagramme(char* masks, char* letters, char* word, int maxWords, int minWords, int minLen, int maxLen) {
    if (!takeBusy()) return -3;
    if (!ready() || letters == nullptr) {
        releaseBusy();
        return -2;
    }
    Rset->Init(Dico, letterValues);
    Dico->AutoUpr(letters);
    if (word != nullptr) Dico->AutoUpr(word);
    if (masks != nullptr) Dico->AutoUpr(masks);
    anagThread.reset();
    // Cleared here rather than on the search thread, so that a stop asked for
    // as soon as this returns is not lost.
    user_want_stop = false;
    AnagThread::Request request{Rset, masks, letters, word, maxWords, minWords, minLen, maxLen, hwndProgress};
    try {
        anagThread = std::make_unique<AnagThread>(*Dico, request, [this](bool closing) {
            ZavMessage end = platform::makeAnagramEnd(Rset != nullptr ? Rset->size() : 0);
            if (closing)
                releaseBusy();
            else
                AnagCallBack(end);
        });
    } catch (...) {  // no thread could be started
        releaseBusy();
        return -1;
    }
    return 0;
}

void ZavEngine::AnagCallBack(ZavMessage& message) {
    if (message.kind != ZAV_MSG_ANAG_END) return;
    SendMessage(message);
    releaseBusy();
}
