// The private heap of one script thread: fixed 72-byte slots handed out from a
// stack of free indices without a lock, and a large heap for bigger blocks or when
// every slot is taken. Not thread-safe by design: one heap per script thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ZAVVM;

class PrivateHeap {
public:
    static constexpr std::size_t kSlotSize = 72;

    // What the heap has done since its creation.
    struct Counters {
        std::int64_t hwm = 0;      // lowest number of free slots reached
        std::int64_t full = 0;     // small requests that found no free slot
        std::int64_t big = 0;      // requests larger than a slot
        std::int64_t nOSget = 0;   // blocks taken from the large heap
        std::int64_t nOSfree = 0;  // blocks returned to the large heap
        std::int64_t nPHget = 0;   // slots taken
        std::int64_t nPHfree = 0;  // slots returned
    };

    // `slots` slots of 72 bytes; `number` names the heap in messages (the thread's
    // slot). A nonzero `bigLimit` bounds the bytes held from the large heap at once,
    // so that tests and memory probes can exhaust a heap without exhausting the machine.
    PrivateHeap(std::int64_t slots, int number, ZAVVM* vm, std::size_t bigLimit = 0);
    ~PrivateHeap();
    PrivateHeap(const PrivateHeap&) = delete;
    PrivateHeap& operator=(const PrivateHeap&) = delete;

    // A block of at least `size` bytes, aligned for any value record; a failure ends
    // the script run through `fin`.
    void* Getmain(std::int64_t size);
    // The same, answering null instead of ending the run.
    void* tryGetmain(std::int64_t size);
    // Gives a block back to where it came from; null is ignored.
    void Freemain(void* block);

    // Logs the statistics line; `snprintout` writes it and answers its length + 1.
    void Stats() const;
    int snprintout(char* buffer, std::size_t size) const;

    const Counters& counters() const { return counters_; }
    std::int64_t slotCount() const { return slots_; }
    std::int64_t freeSlots() const { return top_; }
    std::size_t bigBytes() const { return bigBytes_; }
    int number() const { return number_; }
    ZAVVM* vm() const { return vm_; }
    bool isSlot(const void* block) const {
        auto* p = static_cast<const unsigned char*>(block);
        return area_ && p >= area_.get() && p < area_.get() + std::size_t(slots_) * kSlotSize;
    }

private:
    struct BigBlock;
    struct SlotArea {
        void operator()(unsigned char* area) const;
        std::size_t bytes;
    };

    void* takeSlot();
    void* takeBig(std::int64_t size);
    void freeBig(void* block);

    std::int64_t slots_;
    int number_;
    ZAVVM* vm_;
    std::size_t bigLimit_;
    std::size_t bigBytes_ = 0;  // bytes currently held from the large heap
    std::unique_ptr<unsigned char[], SlotArea> area_;
    std::unique_ptr<std::uint32_t[]> freeStack_;  // indices of free slots, top last
    std::int64_t top_;                            // number of free slots
    BigBlock* bigList_ = nullptr;                 // blocks held, freed with the heap
    Counters counters_;
};
