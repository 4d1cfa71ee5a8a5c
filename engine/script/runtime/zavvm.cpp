// The machine: slot reservation and start, the dispatcher that runs or resumes
// a program until no slot is active, futures between a `thread` call and its
// caller, and the end of every thread.
#include "script/runtime/zavvm.h"

#include <algorithm>

#include "platform/engine_flags.h"
#include "platform/log.h"
#include "script/front/lxlist.h"
#include "script/runtime/integer_blocks.h"
#include "script/runtime/operands.h"
#include "script/runtime/zavthread.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "zav_api.h"

using namespace std::chrono_literals;

// One slot: its heap outlives its thread (the thread's values live in it).
struct ZAVVM::Slot {
    std::unique_ptr<PrivateHeap> heap;
    std::unique_ptr<ZAVThread> thread;
    std::vector<tokenfutur*> targets;        // futures to fill, the last made on top (back)
    std::atomic<stack*> delivered{nullptr};  // the child's stack while its results wait
};

std::uint64_t ZAVVM::Changes::seen() const {
    std::lock_guard guard(mutex);
    return count;
}

void ZAVVM::Changes::signal() {
    {
        std::lock_guard guard(mutex);
        ++count;
    }
    cv.notify_all();
}

void ZAVVM::Changes::wait(std::uint64_t seenCount, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(mutex);
    cv.wait_for(guard, timeout, [&] { return count != seenCount; });
}

ZAVVM::ZAVVM(ZavProgress* window, int localVar_, int slots_, std::int64_t phChunkNb_, std::int64_t phChunkNbT_,
             int stackSz_, int optMasque, int optContient_, const std::int32_t* letterValues, bool dumpVarAbend_,
             bool dumpVarAbort_, bool traceVars, const dico* dictionary, ResultSet* results)
    : window_(window),
      localVar(std::max(localVar_, kMinLocalVar)),
      nSlots(std::clamp(slots_, kMinSlots, kMaxSlots)),
      phChunkNb(phChunkNb_),
      phChunkNbT(phChunkNbT_),
      stackSz(stackSz_),
      optMasque_(optMasque),
      optContient(optContient_),
      dumpVarAbend(dumpVarAbend_),
      dumpVarAbort(dumpVarAbort_),
      dictionary_(std::shared_ptr<const dico>(), dictionary),
      results_(results) {
    if (letterValues != nullptr) std::copy_n(letterValues, 26, letterValues_.begin());
    dump_flag = traceVars;
    user_want_stop = false;
    user_emergency_stop = false;
    slots.resize(std::size_t(nSlots));
}

std::shared_ptr<const dico> ZAVVM::dictionary() const {
    std::lock_guard guard(dictionaryLock);
    return dictionary_;
}

void ZAVVM::replaceDictionary(std::shared_ptr<const dico> loaded) {
    std::lock_guard guard(dictionaryLock);
    dictionary_.swap(loaded);
    // The one replaced, when this was its last holder, is freed as `loaded`
    // leaves, after the lock.
}

ZAVVM::~ZAVVM() {
    FinishAllThreads();
    clearGlobals();
    if (postMortem) logStatistics();
    for (auto& slot : slots)
        if (slot) slot->thread.reset();
    for (token* record : retired) delete record;
    retired.clear();
    fileContexts_.clear();
}

void ZAVVM::SetOptions(const ZavParmlist* options) {
    if (options == nullptr) return;
    dump_flag = options->traceVars != 0;
    dumpVarAbend = options->dumpVarAbend != 0;
    dumpVarAbort = options->dumpVarAbort != 0;
    stopSelFull = options->selAbort != 0;
}

ZAVThread* ZAVVM::thread(int slot) const {
    if (slot < 0 || slot >= nSlots) return nullptr;
    std::shared_lock guard(slotLock);
    return slots[std::size_t(slot)] ? slots[std::size_t(slot)]->thread.get() : nullptr;
}

PrivateHeap* ZAVVM::heap(int slot) const {
    if (slot < 0 || slot >= nSlots) return nullptr;
    std::shared_lock guard(slotLock);
    return slots[std::size_t(slot)] ? slots[std::size_t(slot)]->heap.get() : nullptr;
}

// Values of the globals live in the slots' heaps: they go before the heaps do.
void ZAVVM::clearGlobals() {
    if (globals_ == nullptr) return;
    globals_->for_each([](variable* v) { v->set_value(nullptr); });
}

void ZAVVM::retire(token* record) {
    std::lock_guard guard(retiredLock);
    retired.push_back(record);
}

void ZAVVM::logStatistics() const {
    for (const auto& slot : slots)
        if (slot && slot->heap) slot->heap->Stats();
}

// ---- slots -------------------------------------------------------------------------------

int ZAVVM::ActiveThreads() const {
    std::shared_lock guard(slotLock);
    return countActive();
}

int ZAVVM::countActive() const {
    int active = 0;
    for (const auto& slot : slots) {
        if (!slot) continue;
        int s = slot->thread->state.load();
        if (s != ZAVThread::kFinished && s != ZAVThread::kInterrupted && s != ZAVThread::kAbandoned &&
            s != ZAVThread::kEnded)
            ++active;
    }
    return active;
}

// The first slot without a thread, or whose thread is free (state 3); -1 when none.
int ZAVVM::reserveFree(int requester) {
    (void)requester;
    int found = -1;
    {
        std::shared_lock guard(slotLock);
        for (int i = 0; i < nSlots && found < 0; ++i) {
            const auto& slot = slots[std::size_t(i)];
            if (!slot || slot->thread->state.load() == ZAVThread::kFinished) found = i;
        }
    }
    if (found < 0) return -1;
    std::unique_lock guard(slotLock);
    auto& slot = slots[std::size_t(found)];
    if (slot) {
        if (slot->thread->state.load() != ZAVThread::kFinished) return -1;
        slot->targets.clear();
        slot->thread->state = ZAVThread::kReserved;
        return found;
    }
    auto made = std::make_unique<Slot>();
    made->heap = std::make_unique<PrivateHeap>(found == 0 ? phChunkNb : phChunkNbT, found, this);
    made->thread = std::make_unique<ZAVThread>(*this, found, made->heap.get());
    made->thread->Start();
    slot = std::move(made);
    return found;
}

int ZAVVM::ReserveThread(int requester) {
    for (;;) {
        std::uint64_t seen = changes_.seen();
        int slot = reserveFree(requester);
        if (slot >= 0) return slot;
        // A stop is seen here only when there is a wait: a free slot is taken
        // as any instruction would run, and the stop comes after it. So a stop
        // asked before the main program has its slot pauses the run at its
        // first instruction instead of ending a run that never started.
        if (user_want_stop.load()) throw FatalError{kStopInsideInstruction};
        // A parent waiting for a slot collects its children's results, which
        // lets those children end and free their slots.
        ZAVThread* self = ZAVThread::running();
        if (self != nullptr && self->slot() == requester && self->ready.load() > 0)
            self->GetFuture();
        else
            changes_.wait(seen, 100ms);
    }
}

void ZAVVM::StartThread(const std::string& name, int slotNumber, int parent, const token* entry, listevar* table) {
    Slot& slot = *slots[std::size_t(slotNumber)];
    slot.delivered = nullptr;
    for (auto& byte : status[std::size_t(slotNumber)]) byte = 0;
    slot.thread->outstanding = 0;
    slot.thread->ready = 0;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    slot.thread->start(name, parent, entry, table);
}

void ZAVVM::Liaison(variable* var, const token* value, int slotNumber) {
    PrivateHeap* target = heap(slotNumber);
    auto* record = new (target) phtoken(target);
    try {
        record->init(value, 0);
    } catch (...) {
        delete record;
        throw;
    }
    var->set_value(record);
    if (dump_flag.load(std::memory_order_relaxed)) var->dumpvar(slotNumber);
}

int ZAVVM::FinishAllThreads() {
    std::vector<ZAVThread*> threads;
    {
        std::shared_lock guard(slotLock);
        for (auto& slot : slots)
            if (slot) threads.push_back(slot->thread.get());
    }
    for (ZAVThread* t : threads)
        if (!t->isFinished()) t->requestEnd();
    for (ZAVThread* t : threads) {
        while (!t->isFinished()) {
            std::uint64_t seen = changes_.seen();
            if (t->isFinished()) break;
            changes_.wait(seen, 100ms);
        }
    }
    return nSlots;
}

// ---- the dispatcher ----------------------------------------------------------------------

bool ZAVVM::Dispatch(LXlist* program, RunStamp& start, RunStamp& end) {
    start = end = std::chrono::system_clock::now();
    if (program != nullptr) {
        resumable = false;
        program_ = program;
        globals_ = &program->globals();
        allGlobal = program->isGlobal();
        firstInstruction = program->ZAVlist.head;
        if (firstInstruction == nullptr) return false;
        blocks_ = std::make_unique<IntegerBlocks>(program->ZAVlist);
        int slot = ReserveThread(0);
        StartThread("#ZAV", slot, 0, firstInstruction, globals_);
    } else {
        if (!resumable) return false;
        resumable = false;
        if (!resumeThreads()) {
            runState_ = kRunAbandoned;
            return false;
        }
    }
    waitUntilIdle();
    if (user_emergency_stop.load()) settle();
    reviewThreads();
    if (!resumable || user_emergency_stop.load()) {
        FinishAllThreads();
        end = std::chrono::system_clock::now();
        return resumable;
    }
    end = std::chrono::system_clock::now();
    return true;
}

// Answers false when no thread could be resumed (an emergency stop ended them).
// The slot table is read first and the threads woken after: a thread is woken
// under its own lock, which is never taken while the slot table is held.
bool ZAVVM::resumeThreads() {
    std::vector<ZAVThread*> interrupted;
    {
        std::shared_lock guard(slotLock);
        for (auto& slot : slots)
            if (slot && slot->thread->state.load() == ZAVThread::kInterrupted && slot->thread->resumable.load())
                interrupted.push_back(slot->thread.get());
    }
    for (ZAVThread* t : interrupted) t->resume();
    return !interrupted.empty();
}

// After an emergency stop the threads still running stop at their next check:
// they are given a moment to do so, so that the run is reported as they ended.
void ZAVVM::settle() {
    auto limit = std::chrono::steady_clock::now() + kSettleTime;
    for (;;) {
        std::uint64_t seen = changes_.seen();
        if (ActiveThreads() == 0 || std::chrono::steady_clock::now() >= limit) return;
        changes_.wait(seen, 10ms);
    }
}

void ZAVVM::waitUntilIdle() {
    for (;;) {
        std::uint64_t seen = changes_.seen();
        if (ActiveThreads() == 0 || user_emergency_stop.load()) return;
        changes_.wait(seen, 100ms);
    }
}

void ZAVVM::reviewThreads() {
    runState_ = kRunFinished;
    std::shared_lock guard(slotLock);
    for (auto& slot : slots) {
        if (!slot) continue;
        if (slot->thread->resumable.load()) resumable = true;
        if (slot->thread->state.load() == ZAVThread::kAbandoned) {
            resumable = false;
            runState_ = kRunAbandoned;
            return;
        }
    }
    if (resumable) runState_ = kRunPaused;
}

// ---- futures -----------------------------------------------------------------------------

void ZAVVM::expectResults(int parent, int child) {
    thread(parent)->outstanding.fetch_add(1);
    status[std::size_t(parent)][std::size_t(child)] = 1;
}

void ZAVVM::addFutureTarget(int child, tokenfutur* future) { slots[std::size_t(child)]->targets.push_back(future); }

bool ZAVVM::hasFutureTargets(int child) const { return !slots[std::size_t(child)]->targets.empty(); }

int ZAVVM::futureTargetCount(int child) const { return int(slots[std::size_t(child)]->targets.size()); }

void ZAVVM::cancelReservation(int slot) {
    if (ZAVThread* t = thread(slot)) t->state = ZAVThread::kFinished;
    changes_.signal();
}

const LXOperateurBase* ZAVVM::operation(std::string_view name) const {
    const LXOperateur* entry = program_ != nullptr ? program_->catalogue().getLXOper(name) : nullptr;
    if (entry == nullptr || entry->handler == nullptr) internalError("opérateur absent du catalogue");
    return entry;
}

void ZAVVM::deliverResults(int child) {
    ZAVThread* self = thread(child);
    int parent = self->parent();
    auto& byte = status[std::size_t(parent)][std::size_t(child)];
    if (byte.load() != 6) {
        slots[std::size_t(child)]->delivered = self->operands();
        byte = 6;
        thread(parent)->ready.fetch_add(1);
        changes_.signal();
    }
    while (byte.load() == 6) {
        std::uint64_t seen = changes_.seen();
        if (byte.load() != 6) break;
        changes_.wait(seen, 500ms);
        if (self->stopRequest.load() || user_want_stop.load()) throw FatalError{kStopInsideInstruction};
    }
}

void ZAVVM::collectResults(int parent) {
    ZAVThread* self = thread(parent);
    for (int child = 0; child < nSlots; ++child) {
        auto& byte = status[std::size_t(parent)][std::size_t(child)];
        if (byte.load() != 6) continue;
        Slot& slot = *slots[std::size_t(child)];
        stack* results = slot.delivered.load();
        while (!slot.targets.empty()) {
            tokenfutur* future = slot.targets.back();
            const token* value = results != nullptr ? results->get(1) : nullptr;
            if (value != nullptr) {
                future->init(value, 0);
            } else {
                future->release();
                future->set_code(0);
            }
            if (results != nullptr) results->pop();
            slot.targets.pop_back();
        }
        byte = 0;
        self->ready.fetch_sub(1);
        self->outstanding.fetch_sub(1);
        slot.delivered = nullptr;
        changes_.signal();
    }
}

void ZAVVM::releaseChildren(int parent) {
    for (auto& byte : status[std::size_t(parent)]) byte = 0;
    changes_.signal();
}

void ZAVVM::WaitFuture(const token* value, int waitingSlot) {
    ZAVThread* self = ZAVThread::running();
    bool collector = self != nullptr && self->slot() == waitingSlot && &self->vm() == this;
    while (value->code() == tkcode::thr) {
        std::uint64_t seen = changes_.seen();
        if (collector && self->ready.load() > 0)
            self->GetFuture();
        else if (value->code() == tkcode::thr)
            changes_.wait(seen, 500ms);
        if (value->code() == tkcode::thr && user_want_stop.load()) throw FatalError{kStopInsideInstruction};
    }
}
