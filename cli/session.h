// The command's link to the engine: creates the facade through GetZAV_I, loads
// the dictionaries, receives the engine's messages and prints results.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "zav_api.h"
#include "zav_host.h"

namespace cli {

struct SessionOptions {
    std::string dico;         // ";"-separated list, empty: the default dictionary
    bool phonetic = false;
    unsigned capacity = 2000;
    bool verbose = false;
    bool loadDico = true;
};

class Session {
public:
    explicit Session(const SessionOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ZAV_API& engine() { return *engine_; }
    // Empty when the dictionary loaded; otherwise the reason, already reported.
    bool ok() const { return ok_; }
    double loadSeconds() const { return loadSeconds_; }
    const std::string& dicoFiles() const { return files_; }

    // Runs GetResult and answers the words in the engine's order (CP1252).
    std::vector<std::string> fetchResults(int order);
    // Runs GetResult and hands the text as the engine sends it (each result
    // followed by a carriage return) to `sink` while the message lasts: a
    // long list is not copied.
    void fetchResultText(int order, const std::function<void(std::string_view text)>& sink);
    // True when the engine flagged this result for emphasis (a palindrome in itself).
    bool isFlagged(const std::string& word) const { return flagged_.count(word) != 0; }
    // Waits for the end message of a multi-word anagram search (kind 8).
    int waitAnagramEnd();
    // Gives the engine a progress sink (null for none); it must outlive its use.
    void setProgress(ZavProgress* progress);

    // Receives every engine message.
    void onMessage(ZavMessage* message);

private:
    ZavParmlist parms_{};
    ZAV_API* engine_ = nullptr;
    bool ok_ = false;
    bool verbose_ = false;
    double loadSeconds_ = 0;
    std::string files_;
    std::string lastText_;
    const std::function<void(std::string_view)>* textSink_ = nullptr;  // takes the text in place of lastText_
    std::set<std::string> flagged_;  // results the engine asked to emphasise
    std::mutex mutex_;
    std::condition_variable anagDone_;
    bool anagEnded_ = false;  // guarded by mutex_
    int anagCount_ = 0;       // guarded by mutex_
};

// The default dictionary next to the program: <bin>/../data/francais.qor in the
// build tree, <bin>/../share/verbolune/francais.qor once installed.
std::string defaultDico();

// Scrabble values of French letters, A..Z, and Boggle points by word length,
// 1..15 letters and more: the tables the engine is given.
inline const std::span<const std::int32_t, 26> kLetterValues = zavhost::defaultLetterValues();
inline const std::span<const std::int32_t, 15> kBogglePoints = zavhost::defaultBogglePoints();

}  // namespace cli
