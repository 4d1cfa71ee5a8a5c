// The facade's thread for one multi-word anagram search (`Anagramme`): it
// runs the multi-threaded search on the main dictionary and then reports the
// end to the facade, which forwards it to the host as message kind 8.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "zav_api.h"

class dico;
class ResultSet;

class AnagThread {
public:
    // The texts belong to the host and stay valid until the end is reported;
    // `word` is the continuation (in and out, at least 100 bytes).
    struct Request {
        ResultSet* set;  // where the solutions go
        char* masks;
        char* letters;
        char* word;
        int maxWords, minWords, minLen, maxLen;
        ZavProgress* window;
    };
    // Runs on the search thread once the search is over. `closing` is true
    // when the facade is being destroyed and nobody waits for the result.
    using Done = std::function<void(bool closing)>;

    AnagThread(const dico& d, const Request& request, Done done);
    // Waits for the search to end; one still running is asked to stop, since
    // the facade that would show its results is going away.
    ~AnagThread();
    AnagThread(const AnagThread&) = delete;
    AnagThread& operator=(const AnagThread&) = delete;

private:
    void Execute(const dico& d, Request request, Done done);

    std::atomic<bool> closing{false};
    std::atomic<bool> finished{false};
    std::thread thread;
};
