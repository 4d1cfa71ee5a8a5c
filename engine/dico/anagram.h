// Multi-word anagram search on worker threads, and the facade's thread that runs one.
#pragma once

#include <thread>

class AnagThread {
public:
    ~AnagThread() {
        if (thread.joinable()) thread.join();
    }
    std::thread thread;
};
