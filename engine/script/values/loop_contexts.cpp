// The shared record of a file read by file loops: it owns the open file.
#include "script/values/loop_contexts.h"

contextedcb::~contextedcb() { close(); }

bool contextedcb::open(const char* path) {
    close();
    file = std::fopen(path, "rb");
    return file != nullptr;
}

void contextedcb::close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}
