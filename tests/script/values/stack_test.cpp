// The evaluation stack: owned, borrowed and copied entries, growth that keeps the
// entries' distance from the top, hand-over and copies of entries.
#include "script/values/stack.h"

#include "script/values/phtoken.h"
#include "script/values/vecteur.h"
#include "values_fixture.h"

namespace values_test {
namespace {

using StackTest = ValuesTest;

TEST_F(StackTest, AThirdEntryDoublesACapacityOfTwo) {
    // Capacity 2. Positions count from the top: get(1) is the top entry.
    stack s(&heap, 2);
    phtoken a(&heap, std::int64_t(1), 0), b(&heap, std::int64_t(2), 0), c(&heap, std::int64_t(3), 0);
    // pushptrc stores a borrowed pointer, pushcopy stores a copy that the stack makes, and pushptr
    // stores a pointer whose ownership passes to the stack.
    s.pushptrc(&a);
    s.pushcopy(&b);
    token* copyOfB = s.get(1);
    s.pushptrc(&c);
    // The third push doubles the capacity from 2 to 4. Each entry keeps its distance from the top,
    // so the copy of b stays at position 2 and keeps the same pointer.
    EXPECT_EQ(s.capacity(), 4);
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(s.get(1), &c);
    EXPECT_EQ(s.get(2), copyOfB);  // the copy entry still holds its own copy value
    EXPECT_TRUE(s.isCopy(2));
    EXPECT_EQ(s.get(2)->get_long(), 2);
    EXPECT_EQ(s.get(3), &a);
    // Positions outside 1..count, including 0, give null.
    EXPECT_EQ(s.get(4), nullptr);
    EXPECT_EQ(s.get(0), nullptr);
}

TEST_F(StackTest, PopsDestroyOnlyOwnedEntries) {
    // Heap counters are taken before the scope. The check after it shows that every record taken
    // inside was returned.
    auto before = heap.counters();
    {
        stack s(&heap, 4);
        phtoken borrowed(&heap, std::string_view("garde"));
        s.pushptrc(&borrowed);
        s.pushptr(new (&heap) phtoken(&heap, std::string_view("à moi")));
        s.pushcopy(&borrowed);
        EXPECT_NE(s.get(1), &borrowed);
        EXPECT_STREQ(s.get(1)->get_string(), "garde");
        // pop(2) removes the top two entries: the copy and the owned token, both of which are
        // destroyed.
        s.pop(2);
        s.pop();
        EXPECT_STREQ(borrowed.get_string(), "garde");
        EXPECT_EQ(s.count(), 0);
        // The borrowed entry was popped without destroying it, and a pop on an empty stack does
        // nothing.
        s.pop();  // nothing left: ignored
    }
    EXPECT_EQ(heap.counters().nPHget - before.nPHget, heap.counters().nPHfree - before.nPHfree);
}

TEST_F(StackTest, CopiesOfNumbersAllocateNothing) {
    stack s(&heap, 8);
    phtoken n(&heap, std::int64_t(5), 0);
    auto before = heap.counters();
    // Eight copies of an integer fill the capacity without growth. Neither slots nor large blocks
    // are taken for them.
    for (int i = 0; i < 8; ++i) s.pushcopy(&n);
    s.raz();
    EXPECT_EQ(heap.counters().nPHget, before.nPHget);
    EXPECT_EQ(heap.counters().nOSget, before.nOSget);
}

TEST_F(StackTest, CopiesOfListsAreDeep) {
    stack s(&heap, 4);
    auto* v = new (&heap) vecteur(&heap);
    v->add(new (&heap) phtoken(&heap, std::string_view("a")));
    phtoken l(&heap, v);
    s.pushcopy(&l);
    // This element is added to the original after the copy, so the copy must not show it.
    v->add(new (&heap) phtoken(&heap, std::string_view("b")));
    EXPECT_STREQ(s.get(1)->get_string(), "{a}");
    s.pop();  // the copy's list goes back to the heap with the pop
}

TEST_F(StackTest, CutHandsTheTopOver) {
    stack s(&heap, 4);
    s.pushptr(new (&heap) phtoken(&heap, std::int64_t(9), 0));
    // cut removes the top entry and passes ownership to the caller, which is why the caller
    // deletes it.
    token* top = s.cut();
    EXPECT_EQ(top->get_long(), 9);
    EXPECT_EQ(s.count(), 0);
    delete top;
    EXPECT_EQ(s.cut(), nullptr);

    phtoken n(&heap, std::int64_t(1), 0);
    s.pushcopy(&n);
    // A copy entry cannot be handed over. The run ends and the entry stays on the stack.
    expectFin([&] { s.cut(); }, "Erreur : stack::cut sur token copie");
    EXPECT_EQ(s.count(), 1);
}

TEST_F(StackTest, Smartcopy) {
    stack s(&heap, 4);
    phtoken borrowed(&heap, std::string_view("emprunt"));
    auto* owned = new (&heap) phtoken(&heap, std::string_view("possédé"));
    s.pushptr(owned);
    s.pushptrc(&borrowed);

    // With no destination and a borrowed entry, a new token is made that the caller must delete.
    token* fresh = s.smartcopy(nullptr, 1);  // borrowed: a new value the caller owns
    EXPECT_NE(fresh, &borrowed);
    EXPECT_STREQ(fresh->get_string(), "emprunt");
    delete fresh;

    phtoken destination(&heap, std::int64_t(0), 0);
    // With a destination, the value is copied into it and the destination is returned.
    EXPECT_EQ(s.smartcopy(&destination, 1), &destination);
    EXPECT_STREQ(destination.get_string(), "emprunt");

    // An owned entry is returned as is and loses its ownership flag, so raz leaves it alive.
    EXPECT_EQ(s.smartcopy(nullptr, 2), owned);  // owned: handed over as is
    EXPECT_FALSE(s.isOwned(2));
    s.raz();
    EXPECT_STREQ(owned->get_string(), "possédé");  // the stack no longer destroys it
    delete owned;
    // After raz the stack is empty, so position 1 yields null.
    EXPECT_EQ(s.smartcopy(nullptr, 1), nullptr);
}

TEST_F(StackTest, ReplacingAnEntryReleasesTheOldOne) {
    stack s(&heap, 2);
    phtoken n(&heap, std::int64_t(1), 0);
    s.pushcopy(&n);
    s.pushptr(new (&heap) phtoken(&heap, std::int64_t(2), 0));
    // setptr destroys the entry it replaces and takes ownership of the new token.
    s.setptr(2, new (&heap) phtoken(&heap, std::int64_t(3), 0));
    EXPECT_TRUE(s.isOwned(2));
    EXPECT_EQ(s.get(2)->get_long(), 3);
    // A copy entry can also be replaced; its copy value is released.
    s.setptr(1, new (&heap) phtoken(&heap, std::int64_t(4), 0));
    EXPECT_EQ(s.get(1)->get_long(), 4);
}

TEST_F(StackTest, ManyEntriesThroughSeveralGrowths) {
    stack s(&heap, 2);
    for (int i = 0; i < 100; ++i) {
        phtoken n(&heap, std::int64_t(i), 0);
        if (i % 2 == 0)
            s.pushcopy(&n);
        else
            s.pushptr(new (&heap) phtoken(&heap, std::int64_t(i), 0));
    }
    // Capacity doubles from 2 through 4, 8, 16, 32 and 64 to 128 to hold 100 entries.
    EXPECT_EQ(s.capacity(), 128);
    // The last value pushed is 99, so position p holds 100 - p, whichever kind of push stored it.
    for (int slot = 1; slot <= 100; ++slot) ASSERT_EQ(s.get(slot)->get_long(), 100 - slot) << slot;
}

}  // namespace
}  // namespace values_test
