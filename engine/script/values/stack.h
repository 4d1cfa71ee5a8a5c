// The evaluation stack of a script thread: borrowed, owned and copied entries, with
// one preconstructed copy value per position so that pushing a copy of a number
// allocates nothing. Positions are counted from the top: slot 1 is the top.
#pragma once

#include <cstdint>

#include "script/values/phtoken.h"

class PrivateHeap;

class stack {
public:
    stack(PrivateHeap* heap, int capacity);
    ~stack();
    stack(const stack&) = delete;
    stack& operator=(const stack&) = delete;

    void pushptr(token* element) { push(element, kOwned); }  // the stack owns and destroys it
    void pushptrc(token* element) { push(element, 0); }      // borrowed: never destroyed by the stack
    void pushcopy(const token* element);                     // copied into the position's copy value
    // A copy entry holding the integer `value` with code `code`.
    void pushInteger(std::int64_t value, std::uint8_t code) {
        if (top_ < 0) realloc();
        copies_[top_]->set_long(value, code);
        push(copies_[top_], kCopy);
    }
    void pop();  // releases the top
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

    token* get(int slot) const {  // slot 1 is the top; null outside the stack
        int p = position(slot);
        return p < 0 ? nullptr : entries_[p];
    }
    // Replaces the entry at `slot` by `element`, owned, releasing the old entry.
    void setptr(int slot, token* element);
    bool isCopy(int slot) const {
        int p = position(slot);
        return p >= 0 && (flags_[p] & kCopy) != 0;
    }
    bool isOwned(int slot) const {
        int p = position(slot);
        return p >= 0 && (flags_[p] & kOwned) != 0;
    }
    // The entry at `slot` when it may be written in place (the slot's copy value or
    // an owned entry), else null.
    token* writableAt(int slot) const {
        int p = position(slot);
        return p >= 0 && flags_[p] != 0 ? entries_[p] : nullptr;
    }
    int count() const { return capacity_ - 1 - top_; }
    int capacity() const { return capacity_; }
    PrivateHeap* heap() const { return heap_; }

private:
    enum : std::uint8_t { kCopy = 1, kOwned = 2 };

    // Array index of a slot, or -1.
    int position(int slot) const { return slot >= 1 && slot <= count() ? top_ + slot : -1; }
    void push(token* element, std::uint8_t flags) {
        if (top_ < 0) realloc();
        entries_[top_] = element;
        flags_[top_] = flags;
        --top_;
    }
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

inline void stack::pushcopy(const token* element) {
    if (top_ < 0) realloc();
    phtoken* copy = copies_[top_];
    // A plain integer is set directly; other values (and pending results, which
    // are waited for) go through the value's own copy.
    if (element->kind() == token::Kind::integer && element->code() != tkcode::thr)
        copy->set_long(element->integer_value(), element->code());
    else
        copy->init(element, 0);
    push(copy, kCopy);
}

inline void stack::pop() {
    if (count() == 0) return;
    int p = ++top_;
    // A free copy value keeps its text buffer for the next copy, not a list.
    if ((flags_[p] & kOwned) != 0 || ((flags_[p] & kCopy) != 0 && copies_[p]->kind() == token::Kind::list)) {
        release(p);
        return;
    }
    entries_[p] = nullptr;
    flags_[p] = 0;
}
