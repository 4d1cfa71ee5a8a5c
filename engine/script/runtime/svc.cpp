// Supervisor calls (`svc`): diagnostics of the machine reached from a script —
// help, executed-instruction count, variable statistics and dumps, the trace
// switches, record sizes, heap and memory statistics, and a memory probe.
#include <sys/sysinfo.h>

#include <cstdint>
#include <memory>

#include "platform/engine_flags.h"
#include "platform/log.h"
#include "script/front/handlers.h"
#include "script/runtime/operands.h"
#include "script/runtime/zavvm.h"
#include "script/values/listevar.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"

namespace {

// Runs the diagnostic supervisor call a script makes with a numeric code. svc reads the code from
// its one operand, brackets the work with start and end log lines, and perform picks the action.
// The actions log a help text, the thread's executed-instruction count, variable statistics or
// dumps, a size table, system memory, the slot heap's statistics or a heap probe, or toggle the
// thread's instruction trace and the global dump_flag. Any other code logs only the two bracket
// lines.
void help() {
    AddLogSimple("--- supervisor calls and undocumented features ---");
    AddLogSimple("0 = this help\r\n100 = exetk\r\n101 = var->stats\r\n102 = var->dump");
    AddLogSimple("103 = switch psw_flag\r\n104 = sizeof tokens\r\n105 = stats post mortem");
    AddLogSimple("106 = trace_psw()\r\n107 = Win Mem Stats\r\n108 = Phvp stats");
    AddLogSimple("109 = switch trace\r\nflags : #ZAVlist #LXlist #AXlist");
    AddLogSimple("Outils onglet 4 : CTRL+Click sur dico.txt ==> dico.qor");
}

void sizes() {
    AddLog("token(%d) phtoken(%d) tokenfutur(%d) PHCHUNKSZ(%d) TKCORESIZE(%d)", int(sizeof(token)),
           int(sizeof(phtoken)), int(sizeof(tokenfutur)), int(PrivateHeap::kSlotSize), int(sizeof(token)));
    AddLog("unsigned int(%d) unsigned long(%d) unsigned long long(%d) __int64(%d) UINT64(%d) SIZE_T(%d) INTPH(%d)",
           int(sizeof(unsigned int)), int(sizeof(unsigned long)), int(sizeof(unsigned long long)),
           int(sizeof(std::int64_t)), int(sizeof(std::uint64_t)), int(sizeof(std::size_t)), int(sizeof(std::intptr_t)));
}

void memoryStats() {
    AddLogSimple("--- Stats GlobalMemoryStatus ---");
    struct sysinfo info {};
    sysinfo(&info);
    // Converts a sysinfo count into MiB: counts are in units of mem_unit bytes, so 2097152 units
    // of 4096 bytes are 8 GiB, and shifting right by 20 gives 8192.
    auto mib = [&](unsigned long amount) { return int((std::uint64_t(amount) * info.mem_unit) >> 20); };
    AddLog("Mem Total : %*d M", 7, mib(info.totalram));
    AddLog("Mem Free  : %*d M", 7, mib(info.freeram));
}

// The memory probe: two heaps of 4.2 GB asked for, each on a heap bounded to
// the machine's test size, so the probe reports without exhausting the machine.
void memoryProbe() {
    constexpr long long kAsked = 4200000000LL;
    // Both heaps stay alive until the end, so the second request is made while the first block is
    // still held; a failure to create or allocate is logged and stops further attempts.
    std::unique_ptr<PrivateHeap> heaps[2];
    void* blocks[2] = {};
    for (int i = 0; i < 2; ++i) {
        try {
            heaps[i] = std::make_unique<PrivateHeap>(0, -1, nullptr, ZAVVM::kSvcTestHeap);
        } catch (...) {
            AddLog("HeapCreate %d Failed, sz = %lld", i + 1, kAsked);
            break;
        }
        AddLog("HeapCreate %d successfull, sz = %lld", i + 1, kAsked);
        blocks[i] = heaps[i]->tryGetmain(kAsked);
        if (blocks[i] == nullptr) {
            AddLog("HeapAlloc %d Failed, sz = %lld", i + 1, kAsked);
            break;
        }
        AddLog("HeapAlloc %d successfull, sz = %lld", i + 1, kAsked);
    }
    // Only heaps that were created get Freemain, each with the block asked of it.
    for (int i = 0; i < 2; ++i)
        if (heaps[i]) heaps[i]->Freemain(blocks[i]);
}

void perform(ZAVThread& thread, listevar* variables, int code) {
    switch (code) {
        case 0:
            help();
            break;
        case 100:
            AddLog("ZAVcodes exécutés : %lld", static_cast<long long>(thread.executed));
            break;
        case 101:
            if (variables != nullptr) variables->stats();
            break;
        case 102:
            if (variables != nullptr) variables->dumpvar(thread.slot());
            break;
        case 103:
            // Toggling instructionTrace makes runInstructions call trace_psw before each
            // instruction and keeps integer blocks from running, so every instruction is traced
            // singly.
            thread.instructionTrace = !thread.instructionTrace;
            break;
        case 104:
            sizes();
            break;
        case 105:
            thread.vm().requestStatistics();
            break;
        case 106:
            thread.trace_psw(thread.currentInstruction());
            break;
        case 107:
            memoryStats();
            break;
        case 108:
            AddLogSimple("--- Stats PrivateHeap ZAV ---");
            thread.heap()->Stats();
            break;
        case 109:
            // dump_flag is read by dumpIfTraced, so while it is set every store into a variable
            // dumps it.
            dump_flag = !dump_flag.load();
            break;
        case 110:
            memoryProbe();
            break;
        default:
            break;
    }
}

}  // namespace

void zavh::svc(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    // The code is the first operand read as a long and cut to int.
    int code = int(operand(operands, 1)->get_long());
    AddLog("========== start of svc(%d) ==========", code);
    perform(thread, variables, code);
    AddLog("========== end of  svc(%d) ==========", code);
    yieldNothing(operands, 1);
}
