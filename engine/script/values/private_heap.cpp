// The private heap: slots handed out from a stack of free indices, larger blocks
// from malloc kept on a list so that destroying the heap frees them all. Under
// AddressSanitizer free slots are poisoned, so a value used after it was freed is
// caught as it would be with malloc.
#include "script/values/private_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZAV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZAV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZAV_POISON(p, n) ((void)(p), (void)(n))
#define ZAV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Header of a block from the large heap; 32 bytes keep the block 16-byte aligned.
struct PrivateHeap::BigBlock {
    // Doubly linked so that freeBig unlinks any block without walking the list.
    BigBlock* prev;
    BigBlock* next;
    std::size_t size;
    std::size_t pad;
};
static_assert(sizeof(PrivateHeap::Counters) == 7 * sizeof(std::int64_t));

void PrivateHeap::SlotArea::operator()(unsigned char* area) const {
    // The byte count comes from the deleter itself; a heap of zero slots keeps a null area and
    // unmaps nothing.
    if (area != nullptr) munmap(area, bytes);
}

PrivateHeap::PrivateHeap(std::int64_t slots, int number, ZAVVM* vm, std::size_t bigLimit)
    : slots_(slots), number_(number), vm_(vm), bigLimit_(bigLimit), area_(nullptr, SlotArea{0}), top_(0) {
    std::int64_t bytes = slots * std::int64_t(kSlotSize);
    // Slot indices are stored as uint32, hence the upper bound. The reported size rounds down to a
    // multiple of 1024 and adds 1024, so 1000 slots are 72000 bytes, reported as 72704.
    if (slots < 0 || slots > std::numeric_limits<std::uint32_t>::max())
        fin("PH HeapCreate Failed, id%d, sz = %lld", number, static_cast<long long>(bytes / 1024 * 1024 + 1024));
    if (slots > 0) {
        void* area = mmap(nullptr, std::size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
            fin("PH HeapCreate Failed, id%d, sz = %lld", number, static_cast<long long>(bytes / 1024 * 1024 + 1024));
        area_ = {static_cast<unsigned char*>(area), SlotArea{std::size_t(bytes)}};
        freeStack_.reset(new (std::nothrow) std::uint32_t[std::size_t(slots)]);
        if (!freeStack_) fin("PH HeapAlloc Failed, id%d, sz = %lld", number, static_cast<long long>(bytes));
        // Every slot starts poisoned; takeSlot unpoisons exactly the slot it hands out.
        ZAV_POISON(area_.get(), std::size_t(bytes));
    }
    // Bottom to top: N-1 ... 0, so that slots go out in increasing address order.
    for (std::int64_t i = 0; i < slots; ++i) freeStack_[std::size_t(i)] = std::uint32_t(slots - 1 - i);
    top_ = slots;
    counters_.hwm = slots;
}

PrivateHeap::~PrivateHeap() {
    while (bigList_ != nullptr) {
        BigBlock* next = bigList_->next;
        std::free(bigList_);
        bigList_ = next;
    }
    // area_'s deleter unmaps after this body, so the range is unpoisoned first and no poison
    // outlives the mapping.
    if (area_) ZAV_UNPOISON(area_.get(), std::size_t(slots_) * kSlotSize);
}

void* PrivateHeap::takeSlot() {
    // Callers check top_ > 0 first. With 3 slots the stack holds 2, 1, 0 from the bottom, so the
    // first two takes give slots 0 and 1.
    std::uint32_t index = freeStack_[std::size_t(--top_)];
    if (top_ < counters_.hwm) counters_.hwm = top_;
    ++counters_.nPHget;
    unsigned char* slot = area_.get() + std::size_t(index) * kSlotSize;
    ZAV_UNPOISON(slot, kSlotSize);
    return slot;
}

void* PrivateHeap::takeBig(std::int64_t size) {
    if (size < 0 || std::uint64_t(size) > std::numeric_limits<std::size_t>::max() - sizeof(BigBlock)) return nullptr;
    std::size_t bytes = std::size_t(size);
    // The test is written as a subtraction so that bigBytes_ + bytes cannot overflow, and bytes >
    // bigLimit_ is checked first so the subtraction cannot wrap. With a limit of 1000 and 900
    // held, a request for 200 gives 900 > 800, so it is refused.
    if (bigLimit_ != 0 && (bytes > bigLimit_ || bigBytes_ > bigLimit_ - bytes)) return nullptr;
    auto* block = static_cast<BigBlock*>(std::malloc(sizeof(BigBlock) + bytes));
    if (block == nullptr) return nullptr;
    block->prev = nullptr;
    block->next = bigList_;
    block->size = bytes;
    if (bigList_ != nullptr) bigList_->prev = block;
    bigList_ = block;
    bigBytes_ += bytes;
    ++counters_.nOSget;
    // The caller's block starts just past the header; freeBig steps back one header to find it.
    return block + 1;
}

void* PrivateHeap::tryGetmain(std::int64_t size) {
    // Oversized requests count as big, and small ones that meet an empty free stack count as full;
    // both go to the large heap.
    if (size > std::int64_t(kSlotSize)) {
        ++counters_.big;
    } else if (top_ > 0) {
        return takeSlot();
    } else {
        ++counters_.full;
    }
    return takeBig(size);
}

void* PrivateHeap::Getmain(std::int64_t size) {
    void* block = tryGetmain(size);
    if (block == nullptr) fin("Getmain HeapAlloc Failed, id%d, sz = %lld", number_, static_cast<long long>(size));
    return block;
}

void PrivateHeap::freeBig(void* p) {
    BigBlock* block = static_cast<BigBlock*>(p) - 1;
    if (block->prev != nullptr)
        block->prev->next = block->next;
    else
        bigList_ = block->next;
    if (block->next != nullptr) block->next->prev = block->prev;
    bigBytes_ -= block->size;
    ++counters_.nOSfree;
    std::free(block);
}

void PrivateHeap::Freemain(void* block) {
    if (block == nullptr) return;
    // Any address outside the slot area is taken to come from takeBig.
    if (!isSlot(block)) {
        freeBig(block);
        return;
    }
    auto offset = std::size_t(static_cast<unsigned char*>(block) - area_.get());
    // The slot index is pushed back on top, so the next takeSlot hands this slot out again first;
    // offset 144 gives slot 2.
    freeStack_[std::size_t(top_++)] = std::uint32_t(offset / kSlotSize);
    ++counters_.nPHfree;
    // Rounding the offset down to its slot start poisons the whole slot even for an address inside
    // it: offset 150 poisons from 144.
    ZAV_POISON(area_.get() + offset / kSlotSize * kSlotSize, kSlotSize);
}

int PrivateHeap::snprintout(char* buffer, std::size_t size) const {
    int n = std::snprintf(buffer, size,
                          "Heap%d sz = %lld, idx = %lld, full = %lld, big = %lld, hwm = %lld, nOSget = %lld, "
                          "nOSfree = %lld, nPHget = %lld, nPHfree = %lld",
                          number_, static_cast<long long>(slots_), static_cast<long long>(top_),
                          static_cast<long long>(counters_.full), static_cast<long long>(counters_.big),
                          static_cast<long long>(counters_.hwm), static_cast<long long>(counters_.nOSget),
                          static_cast<long long>(counters_.nOSfree), static_cast<long long>(counters_.nPHget),
                          static_cast<long long>(counters_.nPHfree));
    if (n < 0) return 0;
    // snprintf answers the untruncated length, so the count is capped at what fit: a 600-character
    // line in 512 bytes answers 511 + 1 = 512, and a zero size answers 1.
    return (size == 0 ? 0 : std::min<int>(n, int(size) - 1)) + 1;
}

void PrivateHeap::Stats() const {
    char line[512];
    snprintout(line, sizeof line);
    AddLogSimple(line);
}
