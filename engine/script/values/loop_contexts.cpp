// The shared record of a file read by file loops: it owns the open file.
#include "script/values/loop_contexts.h"

#include <string>

#include "platform/cp1252.h"

contextedcb::~contextedcb() { close(); }

// Scripts hold CP1252 text; the system names files in UTF-8.
bool contextedcb::open(const char* path) {
    close();
    file = std::fopen(platform::cp1252ToUtf8(path).c_str(), "rbe");
    return file != nullptr;
}

void contextedcb::close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}
