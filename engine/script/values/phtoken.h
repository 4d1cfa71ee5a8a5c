// Values that live in a script thread's private heap: `phtoken`, whose record and
// buffers come from that heap and which deep-copies lists, and `tokenfutur`, the
// pending result of a thread function.
#pragma once

#include <new>

#include "script/values/token.h"

class PrivateHeap;

class phtoken : public token {
public:
    // Records are made with `new (heap) phtoken(heap, ...)` and freed with `delete`.
    static void* operator new(std::size_t size, PrivateHeap* heap);
    static void operator delete(void* block, PrivateHeap* heap);  // a throwing constructor
    static void operator delete(phtoken* record, std::destroying_delete_t);

    explicit phtoken(PrivateHeap* heap);
    phtoken(PrivateHeap* heap, std::string_view text);
    phtoken(PrivateHeap* heap, const char* text, std::size_t length);
    phtoken(PrivateHeap* heap, vecteur* list);  // takes the list
    phtoken(PrivateHeap* heap, std::int64_t value, std::uint8_t code);
    phtoken(PrivateHeap* heap, double value);
    // A copy of `source`; code 63 makes a reference to `source` instead.
    phtoken(PrivateHeap* heap, const token* source, std::uint8_t code);
    ~phtoken() override;

    char* TKgetmain(std::size_t size) const override;
    void TKfreemain(char*& buffer) const override;
    // As the base token's, except that a list is deep-copied into this token's heap.
    void init(const token* source, std::uint8_t code) override;

    PrivateHeap* heap() const { return heap_; }

private:
    PrivateHeap* heap_;
};

// Whoever fills pending results: the machine waits until a value is no longer pending.
class FutureWaiter {
public:
    virtual void WaitFuture(const token* value, int waitingSlot) = 0;

protected:
    ~FutureWaiter() = default;
};

// A pending result: an integer (the slot of the thread that will produce it) with
// code 72 until the machine writes the result into it.
class tokenfutur : public phtoken {
public:
    tokenfutur(PrivateHeap* heap, FutureWaiter* vm, int childSlot, int waitingSlot);

    void tfcheck() const override;
    int get_Tidto() const override { return waitingSlot_; }

private:
    FutureWaiter* vm_;
    std::uint16_t waitingSlot_;
};
