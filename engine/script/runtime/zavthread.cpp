// The slot thread: its loop between code paths, the instruction loop, the end
// of a path (normal, interrupted, abandoned), and the variable stores that
// every handler shares.
#include "script/runtime/zavthread.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "script/front/handlers.h"
#include "script/front/lx_codes.h"
#include "script/runtime/integer_blocks.h"
#include "script/runtime/operators_support.h"
#include "script/runtime/zavvm.h"
#include "script/values/loop_contexts.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"

namespace {

// Runs one slot of the script machine: Execute sleeps until start or resume sets kStartRequested,
// then runPath runs the path through runZAV and runInstructions, which walk instruction tokens
// from the top call record and dispatch each in runInstruction. A path ends finished, interrupted
// (resumable, its record naming where to go on) or abandoned. Handlers share the call-record and
// table stacks and jump by rewriting the top record. The store methods reuse a value record of
// this thread's heap in place and otherwise replace it. runningThread, set as Execute starts, is
// what running() answers.
thread_local ZAVThread* runningThread = nullptr;

// The loop context named by a marker's key in `table`, made on first use.
variable* loopContext(listevar* table, const token* marker, ZavProgress* window) {
    // The key in decimal, as "%lld" writes it (once per pass of the loop).
    char digits[24];
    // to_chars writes no terminator, so the view's length comes from the end pointer: key 42 gives
    // the two characters "42"; 24 bytes hold any 64-bit value.
    std::string_view name(digits,
                          std::size_t(std::to_chars(digits, digits + sizeof digits, marker->get_long()).ptr - digits));
    // The marker's code picks the context kind; only ZI_CLDP contexts get the progress window, and
    // every other code, ZI_CLDI included, gets a contextedic.
    switch (marker->code()) {
        case ZI_CLFI:
            return table->addvar<contextefic>(name);
        case ZI_CLST:
            return table->addvar<contextelst>(name);
        case ZI_CLDP: {
            variable* context = table->addvar<contextedic>(name);
            context->set_pb(window);
            return context;
        }
        default:
            return table->addvar<contextedic>(name);
    }
}

}  // namespace

ZAVThread* ZAVThread::running() { return runningThread; }

ZAVThread::ZAVThread(ZAVVM& vm, int slot, PrivateHeap* heap)
    : machine(vm),
      heap_(heap),
      slot_(slot),
      localVar(vm.localVarSize()),
      operandStack(std::make_unique<stack>(heap, vm.stackSize())) {
    optionJoker = vm.optMasque();
}

ZAVThread::~ZAVThread() {
    // The stop request must come before Join, since Execute's loop leaves only on it; the stacks
    // are cleared once no code of the thread can use them.
    requestEnd();
    Join();
    ZAVraz();
}

listevar* ZAVThread::globals() const { return machine.globals(); }
ZavProgress* ZAVThread::window() const { return machine.window(); }
const std::int32_t* ZAVThread::letterValues() const { return machine.letterValues(); }

void ZAVThread::pushTable(listevar* table, bool owned) { tables.push_back({table, owned}); }

void ZAVThread::pushTable(std::unique_ptr<listevar> table) { tables.push_back({table.release(), true}); }

void ZAVThread::popTable() {
    if (tables.empty()) return;
    // The record is copied before pop_back so the table is deleted after it has left the stack;
    // popping an empty stack does nothing.
    TableRecord top = tables.back();
    tables.pop_back();
    if (top.owned) delete top.table;
}

void ZAVThread::ZAVraz() {
    calls.clear();
    while (!tables.empty()) popTable();
    if (operandStack) operandStack->raz();
}

// ---- starting, resuming, ending --------------------------------------------------

void ZAVThread::start(const std::string& pathName, int parentSlot_, const token* entryAt, listevar* table) {
    // Execute holds this lock while awake and releases it only inside its wait, so a path is never
    // set up while the thread runs one.
    std::lock_guard guard(lock);
    name = pathName;
    parentSlot = parentSlot_;
    allGlobal_ = machine.isAllGlobal();
    ZAVraz();
    // The machine's globals are pushed unowned so popping them never deletes them; any other table
    // becomes the thread's to delete.
    pushTable(table, table != machine.globals());
    entry = entryAt;
    current = nullptr;
    reexecute = false;
    resumable = false;
    state = kStartRequested;
    wake.notify_one();
}

void ZAVThread::resume() {
    std::lock_guard guard(lock);
    // With no entry, runPath pushes no call record and runInstructions goes on from the record the
    // interrupted path left on top.
    entry = nullptr;
    state = kStartRequested;
    wake.notify_one();
}

void ZAVThread::requestEnd() {
    stopRequest = true;
    wake.notify_one();
}

void ZAVThread::Finished() { machine.changes().signal(); }

void ZAVThread::Execute() {
    runningThread = this;
    // The seed mixes the clock with the object's address so slots started at the same moment draw
    // different numbers.
    auto counter = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(this));
    generator.seed(std::uint32_t((counter & 0xFFFFFFFFu) * (address & 0xFFFFFFFFu) % 321457456267ULL));
    generator.discard(1);
    std::unique_lock guard(lock);
    for (;;) {
        // The stop request is checked before a pending start, so a stopped thread never begins a
        // new path.
        if (stopRequest) {
            state = kEnded;
            return;
        }
        if (state == kStartRequested) {
            runPath();
            machine.changes().signal();
            continue;
        }
        // The change signal is raised before every wait, and the wait lasts at most 100 ms, so
        // waiters on the machine hear from a sleeping thread at least that often.
        machine.changes().signal();
        wake.wait_for(guard, std::chrono::milliseconds(100),
                      [this] { return stopRequest.load() || state.load() == kStartRequested; });
    }
}

void ZAVThread::runPath() {
    // The entry is pushed as the record of the last instruction done, so execution starts at its
    // successor.
    if (entry != nullptr) pushCall(entry);
    failedBlocks = {};  // the blocks of an earlier run may be gone
    state = kRunning;
    // A name starting with "#" is shown as "ZAV"; a path "scan" on slot 3 is shown as "thread
    // scan:3".
    if (name.starts_with("#")) {
        display = "ZAV";
    } else {
        char text[160];
        std::snprintf(text, sizeof text, "thread %s:%d", name.c_str(), slot_);
        display = text;
    }
    try {
        runZAV();
        resumable = false;
        reexecute = false;
        state = kFinished;
    } catch (const FatalError& error) {
        // A FatalError passes its code; any other exception is logged as an internal error with
        // code -1 and its text.
        afterException(error.code, nullptr);
    } catch (const std::exception& error) {
        afterException(-1, error.what());
    }
}

void ZAVThread::logEnd(const char* format, const char* what) const {
    const char* source = getZAVsrc();
    if (what != nullptr)
        AddLog(format, display.c_str(), what, source, getZAVligne(), getZAVnumtoken());
    else
        AddLog(format, display.c_str(), source, getZAVligne(), getZAVnumtoken());
}

void ZAVThread::afterException(int code, const char* what) {
    // The two stop codes without a text interrupt the path: it can be resumed, and a stop inside
    // an instruction marks that instruction to be performed again.
    if (what == nullptr && (code == kStopAfterInstruction || code == kStopInsideInstruction)) {
        logEnd(code == kStopAfterInstruction ? "%s - Exécution interrompue de \"%s\" en ligne %d (code %d)."
                                             : "%s - Instruction interrompue de \"%s\" en ligne %d (code %d).",
               nullptr);
        resumable = true;
        reexecute = code == kStopInsideInstruction;
        if (machine.dumpsOnAbort() && !calls.empty()) dumpvar();
        state = kInterrupted;
        return;
    }
    if (what != nullptr)
        logEnd("%s - Erreur interne %s à l'exécution de \"%s\" en ligne %d (code %d).", what);
    else
        logEnd("%s - Exécution abandonnée de \"%s\" en ligne %d (code %d).", nullptr);
    // An abandoned path raises user_want_stop, which the instruction loop and waitForChildren
    // check, clears resumability and has the machine release this slot's children.
    user_want_stop = true;
    resumable = false;
    machine.releaseChildren(slot_);
    if (machine.dumpsOnAbend()) dumpvar();
    state = kAbandoned;
}

// ---- the instruction loop -------------------------------------------------------------

void ZAVThread::runZAV() {
    try {
        runInstructions();
        waitForChildren();
    } catch (const FatalError& error) {
        // The top record is not updated per instruction; on a stop inside one it is set to the
        // current instruction, so a resume with reexecute starts there.
        if (error.code == kStopInsideInstruction && !calls.empty() && current != nullptr) calls.back() = current;
        throw;
    }
}

void ZAVThread::waitForChildren() {
    while (outstanding.load() > 0) {
        // The change count is read before ready is tested and given to the wait, so a signal
        // raised after the test is counted against it.
        std::uint64_t seen = machine.changes().seen();
        if (ready.load() > 0)
            GetFuture();
        else
            machine.changes().wait(seen, std::chrono::milliseconds(100));
        if (user_want_stop.load(std::memory_order_relaxed)) throw FatalError{kStopInsideInstruction};
    }
}

// One instruction; false when it ends the path.
// Runs the integer blocks an instruction starts, if any (never while
// instructions are traced): true when they did its work.
[[gnu::always_inline]] inline bool ZAVThread::startsBlocks(const token* ip, listevar* table, const token*& after) {
    const IntegerBlock* block = static_cast<const ZAVinstbase*>(ip)->block;
    // Blocks never run while instructions are traced, so each one is traced and counted singly.
    return block != nullptr && !instructionTrace && runBlocks(block, table, after);
}

// One instruction, or the integer blocks it starts (each kind that may start
// one asks first); false when it ends the path.
[[gnu::always_inline]] inline bool ZAVThread::runInstruction(const token* ip, listevar*& table, const token*& after) {
    auto count = [&] {
        current = ip;
        ++executed;
    };
    stack& s = *operandStack;
    switch (ip->code()) {
        case ZI_OPER: {
            if (startsBlocks(ip, table, after)) return true;
            count();
            LXOperateurBase* entryCalled = ip->get_oper();
            entryCalled->handler(*this, &s, table, *entryCalled);
            return true;
        }
        case ZI_DPSW: {
            count();
            LXOperateurBase* entryCalled = ip->get_oper();
            // The top record names this instruction before its handler runs, so a control handler
            // can rewrite, push or pop records; afterwards execution follows the top record and
            // its table, and an empty call stack ends the path.
            calls.back() = ip;
            entryCalled->handler(*this, &s, table, *entryCalled);
            if (calls.empty()) return false;
            after = calls.back();
            table = currentTable();
            return true;
        }
        case ZI_GOTO:
            count();
            after = ip->get_ref();
            return after != nullptr;  // `exit` at top level ends the program
        case ZI_ARV:
        case ZI_ARVC:
        case ZI_ARL:
        case ZI_ARLC: {
            if (startsBlocks(ip, table, after)) return true;
            count();
            // A resolved variable, or a local found by name; "c" pushes it borrowed.
            const bool resolved = ip->code() == ZI_ARV || ip->code() == ZI_ARVC;
            const token* value = content(resolved ? ip->get_variable() : lookup(table, ip));
            if (ip->code() == ZI_ARV || ip->code() == ZI_ARL)
                s.pushcopy(value);
            else
                pushBorrowed(value);
            return true;
        }
        case ZI_CTEC:
        case ZI_ADVC:
        case ZI_ADLC:
        case ZI_TKPT:
            if (startsBlocks(ip, table, after)) return true;
            count();
            // Constants and references are pushed as pointers to the instruction token itself,
            // without a copy.
            s.pushptrc(const_cast<token*>(ip));
            return true;
        case ZI_FTER:
            count();
            s.pushptrc(const_cast<token*>(ip));
            return true;
        case ZI_CLDI:
        case ZI_CLDP:
        case ZI_CLFI:
        case ZI_CLST: {
            count();
            // The context token is built on the C++ stack and copied onto the operand stack, so
            // the stack never points at it.
            token context(loopContext(table, ip, machine.window()), ip->code());
            s.pushcopy(&context);
            return true;
        }
        default:
            if (startsBlocks(ip, table, after)) return true;
            count();
            s.pushcopy(ip);
            return true;
    }
}

void ZAVThread::runInstructions() {
    if (calls.empty()) return;
    const token* ip = calls.back();
    // The top record names the last instruction done, so the loop starts at its successor; after
    // an interruption inside an instruction, reexecute makes it start at that instruction again,
    // once.
    if (!reexecute) ip = ip != nullptr ? ip->next : nullptr;
    reexecute = false;
    listevar* table = currentTable();
    while (ip != nullptr) {
        if (instructionTrace) trace_psw(ip);
        const token* after = ip;  // execution goes on with the successor of `after`
        if (!runInstruction(ip, table, after)) return;
        if (user_want_stop.load(std::memory_order_relaxed)) {
            // On a stop request the record names the last instruction done, so a resume goes on
            // with its successor.
            calls.back() = after;
            throw FatalError{kStopAfterInstruction};
        }
        ip = after->next;
    }
}

void ZAVThread::runNested(const token* start, listevar* table) {
    const token* caller = current;
    auto leave = [&] {
        popTable();
        popCall();
        current = caller;
    };
    pushCall(start);
    pushTable(table, false);
    // leave runs on both the normal and the exceptional exit, so the call and table stacks stay
    // balanced and current names the calling instruction again.
    try {
        runInstructions();
    } catch (...) {
        leave();
        throw;
    }
    leave();
}

variable* ZAVThread::lookup(listevar* table, const token* instruction) const {
    const char* variableName = instruction->get_string();
    variable* found = table->cherche(variableName);
    if (found == nullptr) fin("Variable %s inconnue", variableName);
    return found;
}

// A borrowed content is read in place only when it is a record of this
// thread's heap; a record of another thread (a global it wrote) is copied, as
// reading a number may write into the record's print buffer.
void ZAVThread::pushBorrowed(const token* value) {
    if (heap_->isSlot(value))
        operandStack->pushptrc(const_cast<token*>(value));
    else
        operandStack->pushcopy(value);
}

// ---- variables ------------------------------------------------------------------------

variable* ZAVThread::targetVariable(const token* target) const {
    // The name is resolved against the current table and the globals; an unresolved target is
    // reported as an unknown variable.
    variable* var = target->add_var(currentTable(), globals());
    if (var == nullptr) fin("Variable %s inconnue", target->get_string() != nullptr ? target->get_string() : "");
    return var;
}

void ZAVThread::noContent(const variable* var) { fin("Variable %s sans contenu", var->get_name()); }

// A pending result stays where it is until it is filled: the child that
// produces it writes into that very record.
void ZAVThread::settle(variable* var) const {
    if (var->value != nullptr && var->value->code() == tkcode::thr) var->value->tfcheck();
}

void ZAVThread::replaceRecord(variable* var, token* record) {
    // The old value is detached before the new one is set; a record of this heap is deleted here,
    // one of another heap is handed to machine.retire.
    token* old = var->take_value();
    var->value = record;
    if (old == nullptr) return;
    if (heap_->isSlot(old))
        delete old;
    else
        machine.retire(old);
}

void ZAVThread::store(variable* var, int valueSlot) {
    settle(var);
    stack& s = *operandStack;
    if (s.isOwned(valueSlot)) {
        // Handed over as it is: a pending result moved into a variable keeps its
        // identity and receives the value when the child delivers.
        replaceRecord(var, s.smartcopy(nullptr, valueSlot));
    } else if (var->value != nullptr && heap_->isSlot(var->value)) {
        const token* value = s.get(valueSlot);
        if (value != nullptr && value->kind() == token::Kind::integer && value->code() != tkcode::thr)
            var->value->set_long(value->integer_value(), value->code());  // as `init` would, without its calls
        else
            var->value->init(value, 0);
    } else {
        // Otherwise, for a borrowed operand into a variable with no record or a foreign one,
        // smartcopy makes a new record that replaces the old.
        replaceRecord(var, s.smartcopy(nullptr, valueSlot));
    }
    dumpIfTraced(var);
}

void ZAVThread::store(variable* var, const token* value) {
    settle(var);
    if (var->value != nullptr && heap_->isSlot(var->value)) {
        var->value->init(value, 0);
    } else {
        // The new record lives on this heap; it is deleted if init throws, before any variable
        // owns it.
        auto* record = new (heap_) phtoken(heap_);
        try {
            record->init(value, 0);
        } catch (...) {
            delete record;
            throw;
        }
        replaceRecord(var, record);
    }
    dumpIfTraced(var);
}

void ZAVThread::storeText(variable* var, std::string_view text) {
    settle(var);
    if (var->value != nullptr && heap_->isSlot(var->value))
        var->value->set_string(text);
    else
        replaceRecord(var, new (heap_) phtoken(heap_, text));
    dumpIfTraced(var);
}

void ZAVThread::storeInteger(variable* var, std::int64_t value) {
    settle(var);
    if (var->value != nullptr && heap_->isSlot(var->value))
        var->value->set_long(value, 0);
    else
        replaceRecord(var, new (heap_) phtoken(heap_, value, 0));
    dumpIfTraced(var);
}

token* ZAVThread::ownRecord(variable* var) {
    if (var->value == nullptr || !heap_->isSlot(var->value) || var->value->code() == tkcode::thr) return nullptr;
    return var->take_value();
}

variable* ZAVThread::namedVariable(std::string_view variableName) const {
    // A leading underscore picks the globals: "_total" is looked up there, "total" in the current
    // table; an empty name or no table is reported as unknown.
    listevar* table = !variableName.empty() && variableName[0] == '_' ? globals() : currentTable();
    if (table == nullptr || variableName.empty())
        fin("Variable %.*s inconnue", int(variableName.size()), variableName.data());
    return table->addvar(variableName);
}

// Every joker starts free to stand for any letter of the run's dictionary, as
// after a search's Init (which is not used: the set must not keep the
// dictionary, which Chargerdico may replace).
ResultSet& ZAVThread::workSet() {
    if (workResults) return *workResults;
    workResults = std::make_unique<ResultSet>(0);
    std::shared_ptr<const dico> words = machine.dictionary();
    if (words != nullptr && words->isOK) {
        // Letters are counted up to the field's size less one, so a missing terminator cannot run
        // past it; with no usable dictionary the alphabets stay as the new set made them.
        std::size_t n = strnlen(words->JeuDeLettres, sizeof words->JeuDeLettres - 1);
        for (auto& alphabet : workResults->alphabets) std::memcpy(alphabet.data(), words->JeuDeLettres, n);
    }
    return *workResults;
}

// ---- futures, dumps, positions ----------------------------------------------------------

void ZAVThread::GetFuture() { machine.collectResults(slot_); }

void ZAVThread::dumpvar() const {
    // Exceptions are swallowed because the dump runs from afterException, inside runPath's
    // handlers, where a throw would escape them.
    try {
        if (listevar* table = currentTable()) table->dumpvar(slot_);
    } catch (...) {
    }
}

int ZAVThread::getZAVnumtoken() const { return current != nullptr ? current->get_numtoken() : 0; }

int ZAVThread::getZAVligne() const { return current != nullptr ? current->get_ligne() : 0; }

const char* ZAVThread::getZAVsrc() const {
    const char* source = current != nullptr ? current->get_src() : nullptr;
    return source != nullptr ? source : "";
}
