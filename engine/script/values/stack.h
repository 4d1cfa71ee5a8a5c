// The evaluation stack of a script thread: borrowed, owned and copied entries, with
// one preconstructed copy value per position so that pushing a copy of a number
// allocates nothing. Positions are counted from the top: slot 1 is the top.
#pragma once

#include <cstdint>

class PrivateHeap;
class phtoken;
class token;

class stack {
public:
    stack(PrivateHeap* heap, int capacity);
    ~stack();
    stack(const stack&) = delete;
    stack& operator=(const stack&) = delete;

    void pushptr(token* element);         // the stack owns and destroys it
    void pushptrc(token* element);        // borrowed: never destroyed by the stack
    void pushcopy(const token* element);  // copied into the position's copy value
    void pop();                           // releases the top
    void pop(int n);
    void raz();  // pops every entry
    // Removes the top entry and hands it to the caller once it is no longer pending;
    // a copy entry cannot leave the stack.
    token* cut();
    // The value at `slot` for keeping: an owned entry is handed over as is (the stack
    // no longer destroys it); otherwise its value is copied into `destination`, or,
    // without one, into a new value of the heap that the caller owns.
    token* smartcopy(token* destination, int slot);
    void realloc();  // doubles the capacity, entries keep their distance from the top

    token* get(int slot) const;  // slot 1 is the top; null outside the stack
    // Replaces the entry at `slot` by `element`, owned, releasing the old entry.
    void setptr(int slot, token* element);
    bool isCopy(int slot) const;
    bool isOwned(int slot) const;
    int count() const { return capacity_ - 1 - top_; }
    int capacity() const { return capacity_; }
    PrivateHeap* heap() const { return heap_; }

private:
    enum : std::uint8_t { kCopy = 1, kOwned = 2 };

    int position(int slot) const;  // array index of a slot, or -1
    void push(token* element, std::uint8_t flags);
    void release(int position);
    void allocate(int capacity);
    void free_arrays();

    PrivateHeap* heap_;
    int capacity_ = 0;
    int top_ = 0;  // next free position; positions fill downwards
    token** entries_ = nullptr;
    std::uint8_t* flags_ = nullptr;
    phtoken** copies_ = nullptr;  // copy value of each position
};
