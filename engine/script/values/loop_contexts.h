// Loop contexts: variables, named by the loop's key in decimal, that hold the state
// of a dictionary, file or list reading loop between passes, and the shared record
// of a file read by such loops.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "script/values/variable.h"

struct cell;
class dico;

// State of a dictionary-reading loop (`liredico`, `liredicoex`).
class contextedic : public variable {
public:
    using variable::variable;
    void set_pb(ZavProgress* progress) override { pb = progress; }
    contextedic* get_contextedic() override { return this; }

    static constexpr int kWordSize = 100;

    const cell* word = nullptr;  // last word given to the loop variable; none when idle
    // The dictionary `word` belongs to, held from the first pass to the end of
    // the loop: another thread may load a new one meanwhile.
    std::shared_ptr<const dico> words;
    char start[kWordSize] = "";  // first word not below this text
    std::int32_t counter = 0;    // words given so far
    std::int32_t last = 0;       // last progress position sent
    std::int32_t step = 0;       // progress sent every `step` words
    std::int32_t minLen = 0;     // words outside these lengths are skipped
    std::int32_t maxLen = 99;
    bool started = false;
    ZavProgress* pb = nullptr;  // the host's progress bar, loops of the main program only
};

// The shared record of one file path read by file loops, in the machine's table of
// file contexts: the open file and its readers. Closing happens when the last
// reader ends, or with the record.
class contextedcb : public variable {
public:
    using variable::variable;
    ~contextedcb() override;
    contextedcb* get_contextedcb() override { return this; }

    bool open(const char* path);  // for reading; false when it cannot be opened
    void close();

    std::FILE* file = nullptr;
    int readers = 0;       // loops reading the file now
    bool writing = false;  // the path is open for writing by the script
    bool created = false;  // written by this run: writing again appends, without asking
};

// State of a file-reading loop (`lirefichier`).
class contextefic : public variable {
public:
    using variable::variable;
    contextefic* get_contextefic() override { return this; }

    contextedcb* shared = nullptr;  // record of the file being read
    bool openNeeded = true;         // the next pass opens the file
};

// State of a list-reading loop (`lireliste`).
class contextelst : public variable {
public:
    using variable::variable;
    contextelst* get_contextelst() override { return this; }

    std::int32_t index = 0;  // position of the element last given
    bool firstPass = true;   // the next pass starts at element 0
};
