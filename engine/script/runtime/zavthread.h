// ZAVThread: one slot of the script machine. A long-lived worker that sleeps
// between code paths and runs one at a time (the main program, or the body of a
// `thread` function): its heap, operand stack, call stack and variable-table
// stack, the instruction loop `runZAV`, traces and supervisor calls. Every
// catalogue handler runs on the thread that executes its instruction.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine_flags.h"
#include "script/runtime/zthread.h"
#include "script/values/variable.h"

class ResultSet;
struct IntegerBlock;
struct IntegerRegisters;
class ZAVVM;
class PrivateHeap;
class listevar;
class stack;
class token;
class variable;
struct ZavProgress;

class ZAVThread final : public ZThread {
public:
    // Thread states, as `ActiveThreads` and `Dispatch` read them.
    enum State : int {
        kReserved = 0,        // handed out by ReserveThread, not started yet
        kStartRequested = 1,  // StartThread, or a resume
        kRunning = 2,
        kFinished = 3,     // free for reuse
        kInterrupted = 4,  // stopped by a stop request (codes 0 and 1)
        kAbandoned = 5,    // ended by an error
        kEnded = 9,        // left its loop on its stop request
    };

    ZAVThread(ZAVVM& vm, int slot, PrivateHeap* heap);
    ~ZAVThread() override;

    // The slot thread running the calling code, or null off the machine's threads.
    static ZAVThread* running();

    // ---- what handlers use ------------------------------------------------------
    ZAVVM& vm() const { return machine; }
    PrivateHeap* heap() const { return heap_; }
    stack* operands() const { return operandStack.get(); }
    int slot() const { return slot_; }
    int parent() const { return parentSlot; }
    const std::string& displayName() const { return display; }
    // The current variable table (top of the variable-table stack) and the globals.
    listevar* currentTable() const { return tables.empty() ? nullptr : tables.back().table; }
    listevar* globals() const;
    bool allGlobal() const { return allGlobal_; }
    ZavProgress* window() const;
    const std::int32_t* letterValues() const;
    int localVarSize() const { return localVar; }

    // Call records: each names the last instruction done; execution continues
    // with its successor. A control handler jumps by rewriting the top record.
    void pushCall(const token* at) { calls.push_back(at); }
    void popCall() {
        if (!calls.empty()) calls.pop_back();
    }
    bool noCall() const { return calls.empty(); }
    const token*& topCall() { return calls.back(); }

    // Variable tables: a table pushed `owned` is destroyed when popped.
    void pushTable(listevar* table, bool owned);
    void pushTable(std::unique_ptr<listevar> table);
    void popTable();

    // The variable a target operand names (a variable record, or a name looked up
    // with the "_" rule); null for an empty name.
    variable* targetVariable(const token* target) const;
    // Stores the value at `valueSlot` of the operand stack into `var`: an existing
    // value record of this thread is overwritten, otherwise a new record of this
    // heap takes the value (an owned operand is taken over as it is). Dumps the
    // variable when `dump_flag` is set.
    void store(variable* var, int valueSlot);
    void store(variable* var, const token* value);
    void storeText(variable* var, std::string_view text);
    void storeInteger(variable* var, std::int64_t value);
    // Detaches and answers the variable's value record when it is one of this
    // thread's heap (the caller owns it then); null otherwise.
    token* ownRecord(variable* var);
    // The variable of that name: "_" names in the globals, others in the current table.
    variable* namedVariable(std::string_view variableName) const;
    // The content of a variable; "Variable %s sans contenu" when it has none.
    const token* content(const variable* var) const {
        if (var->value == nullptr) noContent(var);
        return var->value;
    }
    void dumpIfTraced(const variable* var) const {
        if (dump_flag.load(std::memory_order_relaxed)) var->dumpvar(slot_);
    }

    // Runs the instructions after `start` to their end on this thread, inside
    // the current instruction (Execute): a call record and `table` stand on the
    // stacks for the time of the run and leave them however it ends.
    void runNested(const token* start, listevar* table);

    // Collects the results children have delivered to this thread.
    void GetFuture();
    // Waits until every child started by this thread has delivered its results,
    // collecting them; a stop request interrupts the wait (code 1).
    void waitForChildren();
    // Pending results this thread waits for, and those delivered, not collected yet.
    std::atomic<int> outstanding{0};
    std::atomic<int> ready{0};

    // One trace line (or more) of the instruction and the operand stack.
    void trace_psw(const token* instruction) const;
    // Dumps the current variable table with this slot's number; never throws.
    void dumpvar() const;
    void ZAVraz();
    int getZAVnumtoken() const;
    int getZAVligne() const;
    const char* getZAVsrc() const;
    const token* currentInstruction() const { return current; }

    // The thread's own result set (joker state of the word-game built-ins).
    ResultSet& workSet();

    // 15 random bits (0..32767) from this thread's generator.
    int random15() { return int(generator() & 0x7FFF); }

    bool instructionTrace = false;   // toggled by svc(103)
    int dicoLoopDepth = 0;           // dictionary loops between their first pass and their end
    int optionJoker = 0;             // joker option of the word-game built-ins
    bool selectionOverflow = false;  // the last Selection found the result set full
    int executeDepth = 0;            // Execute runs nested on this thread
    std::int64_t executed = 0;       // instructions executed since the thread was made

    // ---- what the machine uses ----------------------------------------------------
    std::atomic<int> state{kReserved};
    std::atomic<bool> resumable{false};
    bool reexecute = false;  // the next resume performs the remembered instruction again

    // Starts a code path (StartThread) or resumes one (entry null) under the
    // thread's lock, and wakes the thread.
    void start(const std::string& name, int parent, const token* entry, listevar* table);
    void resume();
    // Sets the stop request and wakes the thread; it leaves its loop at once
    // when it sleeps, at its next stop check otherwise.
    void requestEnd();

protected:
    void Execute() override;
    void Finished() override;

private:
    struct TableRecord {
        listevar* table;
        bool owned;
    };

    [[noreturn]] static void noContent(const variable* var);
    void runPath();
    void runZAV();
    void runInstructions();
    bool runInstruction(const token* ip, listevar*& table, const token*& after);
    bool startsBlocks(const token* ip, listevar* table, const token*& after);
    variable* lookup(listevar* table, const token* instruction) const;
    // Runs integer blocks (integer_blocks.cpp) from `block`, one after the
    // other while the next instruction (or the target of a "goto" after the
    // last one) starts another and no stop is requested: true when at least
    // one did the work of its instructions, `after` then naming the last
    // instruction done; false, with nothing changed, when the first one
    // leaves its instructions to run one by one.
    bool runBlocks(const IntegerBlock* block, listevar* table, const token*& after);
    // Runs blocks one after the other from `block`, as runBlocks.
    [[gnu::noinline]] bool runChain(const IntegerBlock* block, listevar* table, const token*& after);
    const IntegerBlock* follow(const IntegerBlock& block, int path, const token*& after);
    // One block: the path it took (0, or 1 for a condition's jump), or kBlockFailed.
    static constexpr int kBlockFailed = -1;
    int runBlock(const IntegerBlock& block, IntegerRegisters& r, const token*& after);
    int increment(const IntegerBlock& block, listevar* table, const token*& after);
    int compound(const IntegerBlock& block, listevar* table, const token*& after);
    int fromStack(const IntegerBlock& block, const token*& after);
    bool assignFromStack();
    // Blocks that failed lately on this thread, each skipped on its next
    // starts from the instruction loop: once after a failure, up to 63 times
    // after a run of them, so a block whose values stay texts costs a try now
    // and then (no block record is written: blocks are shared by every
    // thread); and a block that failed inside a chain, on its instructions'
    // next start only. A direct-mapped cache.
    struct FailedBlock {
        const IntegerBlock* block = nullptr;
        std::uint8_t skips = 0;   // starts still skipped
        std::uint8_t streak = 0;  // failures in a row
    };
    static constexpr std::size_t kFailedBlocks = 16;
    FailedBlock& failedEntry(const IntegerBlock* block);
    void blockFailed(const IntegerBlock* block);
    void skipNextStart(const IntegerBlock* block);
    void pushBorrowed(const token* value);
    void settle(variable* var) const;
    void replaceRecord(variable* var, token* record);
    void afterException(int code, const char* what);
    // Logs the end line of an interrupted or abandoned path: display name, the
    // optional text of an internal error, source, line and instruction number.
    void logEnd(const char* format, const char* what) const;

    ZAVVM& machine;
    PrivateHeap* heap_;
    int slot_;
    int parentSlot = 0;
    int localVar;
    bool allGlobal_ = false;
    std::string name;     // "#ZAV" for the main program, the function's name otherwise
    std::string display;  // "ZAV" or "thread %s:%d"
    const token* entry = nullptr;
    const token* current = nullptr;

    std::mutex lock;  // held while the thread is awake
    std::condition_variable wake;

    std::vector<const token*> calls;
    std::vector<TableRecord> tables;
    std::unique_ptr<stack> operandStack;
    std::minstd_rand generator;
    std::unique_ptr<ResultSet> workResults;
    std::array<FailedBlock, kFailedBlocks> failedBlocks{};
};
