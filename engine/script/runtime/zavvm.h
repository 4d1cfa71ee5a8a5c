// ZAVVM: the script machine of one compiled program. It owns a fixed table of
// thread slots (each a ZAVThread with its private heap), the futures that link a
// `thread` call to its caller, the file records shared by file loops and the
// machine's locks; `Dispatch` runs or resumes the program until no slot is active.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "script/values/listevar.h"
#include "script/values/phtoken.h"

class IntegerBlocks;
class LXlist;
class PrivateHeap;
class ResultSet;
class ZAVThread;
class dico;
class stack;
class variable;
struct ZavParmlist;
struct ZavProgress;

// Wall-clock time stamps of a run (start and end), for the facade's duration line.
using RunStamp = std::chrono::system_clock::time_point;

// Codes thrown (as FatalError) to stop a thread: after an instruction, or inside one.
inline constexpr int kStopAfterInstruction = 0;
inline constexpr int kStopInsideInstruction = 1;

class ZAVVM final : public FutureWaiter {
public:
    static constexpr int kMinSlots = 4;
    static constexpr int kMaxSlots = 32;
    static constexpr int kMinLocalVar = 16;
    // Bytes the heaps of supervisor call 110 may take: a bounded stand-in for the
    // two 4.2 GB heaps, so that the probe never exhausts the machine.
    static constexpr std::size_t kSvcTestHeap = std::size_t(64) << 20;
    // How long an emergency stop waits for running threads to reach their stop check.
    static constexpr std::chrono::milliseconds kSettleTime{1000};

    // Run states after `Dispatch`.
    enum RunState : std::int32_t { kRunFinished = 3, kRunPaused = 4, kRunAbandoned = 5 };

    // `dictionary` and `results` are the engine's dictionary and result set in
    // force when the machine is made (either may be null).
    ZAVVM(ZavProgress* window, int localVar, int slots, std::int64_t phChunkNb, std::int64_t phChunkNbT, int stackSz,
          int optMasque, int optContient, const std::int32_t* letterValues, bool dumpVarAbend, bool dumpVarAbort,
          bool traceVars, const dico* dictionary = nullptr, ResultSet* results = nullptr);
    ~ZAVVM();
    ZAVVM(const ZAVVM&) = delete;
    ZAVVM& operator=(const ZAVVM&) = delete;

    void SetOptions(const ZavParmlist* options);

    // Runs `program` from its start, or resumes the paused run (null), until no
    // slot is active; answers the resumable flag.
    bool Dispatch(LXlist* program, RunStamp& start, RunStamp& end);
    // A free slot for `requester`, whose thread is created on first use. Waits
    // (collecting the requester's results meanwhile) while every slot is busy.
    int ReserveThread(int requester);
    void StartThread(const std::string& name, int slot, int parent, const token* entry, listevar* table);
    // Stores a copy of `value`, made in `slot`'s heap, into `var`.
    void Liaison(variable* var, const token* value, int slot);
    void WaitFuture(const token* value, int waitingSlot) override;
    int FinishAllThreads();
    int ActiveThreads() const;

    // ---- futures -------------------------------------------------------------------
    // `parent` now waits for `child`'s results (status 1); `future` is filled when
    // the child delivers (targets pair by position, the last made on top).
    void expectResults(int parent, int child);
    void addFutureTarget(int child, tokenfutur* future);
    // The child's side of `@Treturn`: publishes its operand stack, tells the
    // parent and waits until the parent has collected the results.
    void deliverResults(int child);
    // The parent's side: copies every delivered result into its future.
    void collectResults(int parent);
    bool hasFutureTargets(int child) const;
    int futureTargetCount(int child) const;
    // A reserved slot whose start failed is free again.
    void cancelReservation(int slot);
    // An abandoned parent's children waiting to deliver are let go.
    void releaseChildren(int parent);

    // ---- what handlers and threads read ------------------------------------------------
    ZAVThread* thread(int slot) const;
    PrivateHeap* heap(int slot) const;
    int slotCount() const { return nSlots; }
    int localVarSize() const { return localVar; }
    int stackSize() const { return stackSz; }
    int optMasque() const { return optMasque_; }
    std::int32_t* letterValues() { return letterValues_.data(); }
    bool dumpsOnAbend() const { return dumpVarAbend; }
    bool dumpsOnAbort() const { return dumpVarAbort; }
    bool isAllGlobal() const { return allGlobal; }
    listevar* globals() const { return globals_; }
    LXlist* program() const { return program_; }
    ZavProgress* window() const { return window_; }
    // The run's dictionary, held by the caller: `Chargerdico` may replace it
    // while other threads read it, and a replaced one lives until its last
    // holder lets it go. The engine's own dictionary is not owned.
    std::shared_ptr<const dico> dictionary() const;
    void replaceDictionary(std::shared_ptr<const dico> loaded);
    ResultSet* results() const { return results_; }
    std::int32_t runState() const { return runState_.load(); }
    void requestStatistics() { postMortem = true; }
    // The operator entry of that name used by the compound assignments ("+", "-").
    const LXOperateurBase* operation(std::string_view name) const;

    listevar& fileContexts() { return fileContexts_; }
    std::mutex& fileLock() { return fileLock_; }        // file loops and file closing
    std::mutex& messageLock() { return messageLock_; }  // Message, Tracemessage, Selection
    std::mutex& writeLock() { return writeLock_; }      // file-writing built-ins

    // A value record of another thread's heap that a thread has replaced: freed
    // with the machine, when no thread runs any more.
    void retire(token* record);

    // Every change a waiter of the machine may wait for (a thread went to sleep,
    // ended or freed its slot, results delivered or collected) bumps one counter
    // and wakes every waiter; a waiter reads the counter before checking its
    // condition, so no wake-up is lost, and waits at most `timeout` otherwise.
    class Changes {
    public:
        std::uint64_t seen() const;
        void signal();
        void wait(std::uint64_t seen, std::chrono::milliseconds timeout) const;

    private:
        mutable std::mutex mutex;
        mutable std::condition_variable cv;
        std::uint64_t count = 0;  // guarded by mutex
    };
    Changes& changes() { return changes_; }

private:
    struct Slot;

    void StartThreadLocked(Slot& slot, const std::string& name, int parent, const token* entry, listevar* table);
    int countActive() const;
    void waitUntilIdle();
    bool resumeThreads();
    void settle();
    void reviewThreads();
    int reserveFree(int requester);
    void waitForSlot(int requester);
    void clearGlobals();
    void logStatistics() const;

    ZavProgress* window_;
    int localVar;
    int nSlots;
    std::int64_t phChunkNb, phChunkNbT;
    int stackSz;
    int optMasque_;
    int optContient;
    std::array<std::int32_t, 26> letterValues_{};
    bool dumpVarAbend, dumpVarAbort;
    bool postMortem = false;
    bool allGlobal = false;
    std::atomic<bool> resumable{false};
    std::atomic<std::int32_t> runState_{0};

    mutable std::mutex dictionaryLock;
    std::shared_ptr<const dico> dictionary_;  // guarded by dictionaryLock
    ResultSet* results_;
    LXlist* program_ = nullptr;
    // The integer blocks of the program, attached to its instructions before it starts.
    std::unique_ptr<IntegerBlocks> blocks_;
    listevar* globals_ = nullptr;
    const token* firstInstruction = nullptr;

    listevar fileContexts_{11, true};
    // Stands for the events "QOR.ZAVVM::Dispatch", "QOR.ZAVVM::ReserveThread",
    // "QOR.ZAVVM::FutureReady" and the per-slot FutureReady and TReturn events.
    Changes changes_;
    std::mutex fileLock_, messageLock_, writeLock_;
    mutable std::shared_mutex slotLock;  // over the slot table

    std::vector<std::unique_ptr<Slot>> slots;
    // status[parent][child]: 0 nothing, 1 results awaited, 6 delivered.
    std::array<std::array<std::atomic<std::uint8_t>, kMaxSlots>, kMaxSlots> status{};

    std::mutex retiredLock;
    std::vector<token*> retired;
};
