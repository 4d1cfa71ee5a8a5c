// The private heap: slot order and reuse, the large heap for big requests and when
// slots run out, statistics, and exhaustion of a bounded heap.
#include "script/values/private_heap.h"

#include <cstring>

#include "values_fixture.h"

namespace values_test {
namespace {

using PrivateHeapTest = ValuesTest;

TEST_F(PrivateHeapTest, SlotsGoOutInAddressOrderThenTheLargeHeapTakesOver) {
    // Four slots, heap id 3. The 72-byte distance checked below is the slot size.
    PrivateHeap small(4, 3, nullptr);
    void* s[4];
    for (auto& slot : s) slot = small.Getmain(72);
    // Slots are handed out in ascending address order, each 72 bytes after the previous one.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(static_cast<char*>(s[i]) - static_cast<char*>(s[i - 1]), 72) << i;
    for (void* slot : s) EXPECT_TRUE(small.isSlot(slot));

    // All four slots are out, so even an 8-byte request goes to the large heap. This counts once
    // in full and once in nOSget.
    void* overflow = small.Getmain(8);
    EXPECT_FALSE(small.isSlot(overflow));
    EXPECT_EQ(small.counters().full, 1);
    EXPECT_EQ(small.counters().nOSget, 1);

    small.Freemain(s[1]);
    // The slot just freed is the next one handed out.
    EXPECT_EQ(small.Getmain(1), s[1]);  // the slot just freed is the next one out
    small.Freemain(overflow);
    EXPECT_EQ(small.counters().nOSfree, 1);
    // All four slots were out at once, so the high-water mark reached 0 free slots.
    EXPECT_EQ(small.counters().hwm, 0);
}

TEST_F(PrivateHeapTest, RequestsAboveASlotAreBigAndAlignedForAnyValue) {
    // 73 bytes is one more than a slot holds, so the block comes from the large heap.
    void* block = heap.Getmain(73);
    EXPECT_FALSE(heap.isSlot(block));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::memset(block, 0xAB, 73);  // the whole block is usable
    EXPECT_EQ(heap.counters().big, 1);
    EXPECT_EQ(heap.bigBytes(), 73u);
    heap.Freemain(block);
    // Freeing null changes no counter: nOSfree stays at 1.
    heap.Freemain(nullptr);
    EXPECT_EQ(heap.bigBytes(), 0u);
    EXPECT_EQ(heap.counters().nOSfree, 1);
}

TEST_F(PrivateHeapTest, StatisticsLine) {
    // Ten slots, heap id 2, which is the "Heap2" in the line.
    PrivateHeap h(10, 2, nullptr);
    void* a = h.Getmain(10);
    void* b = h.Getmain(20);
    void* big = h.Getmain(500);
    h.Freemain(a);
    h.Freemain(big);
    char line[256];
    // Two slots taken and one returned give idx = 9 and hwm = 8. The 500-byte block accounts for
    // big, nOSget and nOSfree.
    const char* expected =
        "Heap2 sz = 10, idx = 9, full = 0, big = 1, hwm = 8, nOSget = 1, nOSfree = 1, nPHget = 2, nPHfree = 1";
    // The returned length counts the terminating null.
    EXPECT_EQ(h.snprintout(line, sizeof line), int(std::strlen(expected)) + 1);
    EXPECT_STREQ(line, expected);
    h.Stats();
    EXPECT_EQ(lastLog(), expected);
    h.Freemain(b);

    char shortBuffer[8];
    // When the buffer is too short, the return value is the buffer size. The text is cut to 7
    // characters plus the null.
    EXPECT_EQ(h.snprintout(shortBuffer, sizeof shortBuffer), 8);
    EXPECT_STREQ(shortBuffer, "Heap2 s");
}

TEST_F(PrivateHeapTest, BoundedHeapRunsOutWithTheAllocationFailure) {
    // Two slots, id 7, and a bound of 1000 bytes on the large heap.
    PrivateHeap bounded(2, 7, nullptr, 1000);
    void* first = bounded.Getmain(600);
    // 600 + 600 would exceed the 1000-byte bound. tryGetmain returns null, while Getmain ends the
    // run with a message naming the id and the size.
    EXPECT_EQ(bounded.tryGetmain(600), nullptr);
    expectFin([&] { bounded.Getmain(600); }, "Getmain HeapAlloc Failed, id7, sz = 600");
    bounded.Freemain(first);
    void* again = bounded.Getmain(600);  // room again once the block is back
    EXPECT_NE(again, nullptr);
    // Slots do not count against the bound.
    EXPECT_NE(bounded.Getmain(72), nullptr);
    EXPECT_NE(bounded.Getmain(72), nullptr);
    // 600 + 500 is over the bound. The two 72-byte slots used just before are not counted.
    EXPECT_EQ(bounded.tryGetmain(500), nullptr);
    void* small = bounded.Getmain(10);  // slots used up: a small request goes big
    EXPECT_FALSE(bounded.isSlot(small));
    EXPECT_EQ(bounded.counters().full, 1);
    // The big blocks now held are 600 + 10 bytes.
    EXPECT_EQ(bounded.bigBytes(), 610u);
}

TEST_F(PrivateHeapTest, AHeapWithoutSlotsServesEverythingFromTheLargeHeap) {
    // With zero slots, the first request already counts as full.
    PrivateHeap none(0, 1, nullptr);
    void* p = none.Getmain(4);
    EXPECT_FALSE(none.isSlot(p));
    EXPECT_EQ(none.counters().full, 1);
    none.Freemain(p);
}

TEST_F(PrivateHeapTest, BlocksLeftAtDestructionAreFreedWithTheHeap) {
    // Under LeakSanitizer a leak here fails the run.
    auto* h = new PrivateHeap(4, 1, nullptr);
    // Ten large blocks and one slot are left allocated on purpose. Deleting the heap must release
    // them all.
    for (int i = 0; i < 10; ++i) h->Getmain(1000 + i);
    h->Getmain(10);
    delete h;
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(PrivateHeapTest, AFreedSlotCannotBeReadUnderAddressSanitizer) {
    PrivateHeap h(4, 0, nullptr);
    // The pointer is volatile so that the store after the free is actually performed.
    auto* slot = static_cast<volatile char*>(h.Getmain(8));
    slot[0] = 'x';
    h.Freemain(const_cast<char*>(slot));
    // A freed slot is poisoned, so a write to it is reported as use-after-poison.
    EXPECT_DEATH(slot[0] = 'y', "use-after-poison");
}
#endif

TEST_F(PrivateHeapTest, ImpossibleSizeEndsTheRun) {
    // A slot count this large cannot be created. The run ends with a message naming id 5 and the
    // byte size requested.
    expectFin([] { PrivateHeap(std::int64_t(1) << 40, 5, nullptr); }, "PH HeapCreate Failed, id5, sz = 79164837200896");
}

}  // namespace
}  // namespace values_test
