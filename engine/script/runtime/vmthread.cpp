// The run thread: dispatch, then the end-of-run message.
#include "script/runtime/vmthread.h"

#include <exception>

#include "platform/log.h"
#include "platform/messages.h"

VMThread::VMThread(LXlist* program_, ZAVVM& vm_, EndOfRun onEnd_, RunStamp& start_, RunStamp& end_)
    : program(program_), vm(vm_), onEnd(std::move(onEnd_)), start(start_), end(end_) {}

VMThread::~VMThread() { Join(); }

void VMThread::Execute() {
    bool paused = false;
    try {
        paused = vm.Dispatch(program, start, end);
    } catch (const FatalError&) {
        // A fatal error before the main program could start: nothing ran.
        end = std::chrono::system_clock::now();
    } catch (const std::exception& error) {
        AddLog("ZAV - Erreur interne %s au lancement de l'exécution", error.what());
        end = std::chrono::system_clock::now();
    }
    ZavMessage message = platform::makeRunEnd(vm.runState(), paused);
    onEnd(message);
}
