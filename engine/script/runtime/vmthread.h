// VMThread: the run thread of one script run. It runs `Dispatch` (a new program,
// or the paused one resumed) and hands the end-of-run message (kind 7: the run
// state and the paused byte) to whoever started it, the facade's `VmCallBack`.
#pragma once

#include <functional>

#include "script/runtime/zavvm.h"
#include "script/runtime/zthread.h"
#include "zav_api.h"

class LXlist;

class VMThread final : public ZThread {
public:
    using EndOfRun = std::function<void(ZavMessage& message)>;

    // `program` null resumes the paused run. The stamps receive the run's start
    // and end times; they belong to the caller and outlive the thread.
    VMThread(LXlist* program, ZAVVM& vm, EndOfRun onEnd, RunStamp& start, RunStamp& end);
    ~VMThread() override;

protected:
    void Execute() override;

private:
    LXlist* program;
    ZAVVM& vm;
    EndOfRun onEnd;
    RunStamp& start;
    RunStamp& end;
};
