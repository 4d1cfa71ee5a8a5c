// The evaluation stack: positions fill from the highest index downwards, each with
// its entry, its flags and its own copy value made once in the thread's heap.
#include "script/values/stack.h"

#include <algorithm>

#include "platform/log.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"

namespace {

template <class T>
T* take_array(PrivateHeap* heap, int n) {
    void* block = heap->tryGetmain(std::int64_t(n) * std::int64_t(sizeof(T)));
    if (block == nullptr) fin("ZAV échec de réallocation de la stack. %s", "mémoire insuffisante");
    return static_cast<T*>(block);
}

}  // namespace

stack::stack(PrivateHeap* heap, int capacity) : heap_(heap) {
    allocate(std::max(capacity, 2));
    top_ = capacity_ - 1;
}

stack::~stack() {
    raz();
    free_arrays();
}

void stack::allocate(int capacity) {
    entries_ = take_array<token*>(heap_, capacity);
    flags_ = take_array<std::uint8_t>(heap_, capacity);
    copies_ = take_array<phtoken*>(heap_, capacity);
    capacity_ = capacity;
    std::fill_n(entries_, capacity, nullptr);
    std::fill_n(flags_, capacity, std::uint8_t(0));
    std::fill_n(copies_, capacity, nullptr);
    for (int p = 0; p < capacity; ++p) copies_[p] = new (heap_) phtoken(heap_);
}

void stack::free_arrays() {
    for (int p = 0; p < capacity_; ++p) delete copies_[p];
    heap_->Freemain(entries_);
    heap_->Freemain(flags_);
    heap_->Freemain(copies_);
    entries_ = nullptr;
    flags_ = nullptr;
    copies_ = nullptr;
    capacity_ = 0;
}

void stack::realloc() {
    token** entries = entries_;
    std::uint8_t* flags = flags_;
    phtoken** copies = copies_;
    int old = capacity_;
    if (old > (1 << 29)) fin("ZAV échec de réallocation de la stack. %s", "capacité maximale atteinte");
    // The new lower half gets fresh copy values; the old entries and their copy values
    // move to the upper half, so that copy entries still point at their own position's.
    entries_ = take_array<token*>(heap_, 2 * old);
    flags_ = take_array<std::uint8_t>(heap_, 2 * old);
    copies_ = take_array<phtoken*>(heap_, 2 * old);
    capacity_ = 2 * old;
    std::fill_n(entries_, old, nullptr);
    std::fill_n(flags_, old, std::uint8_t(0));
    for (int p = 0; p < old; ++p) copies_[p] = new (heap_) phtoken(heap_);
    std::copy_n(entries, old, entries_ + old);
    std::copy_n(flags, old, flags_ + old);
    std::copy_n(copies, old, copies_ + old);
    top_ += old;
    heap_->Freemain(entries);
    heap_->Freemain(flags);
    heap_->Freemain(copies);
}

void stack::release(int p) {
    if ((flags_[p] & kCopy) != 0) {
        // A free copy value keeps its text buffer for the next copy, not a list.
        if (copies_[p]->kind() == token::Kind::list) copies_[p]->release();
    } else if ((flags_[p] & kOwned) != 0) {
        delete entries_[p];
    }
    entries_[p] = nullptr;
    flags_[p] = 0;
}

void stack::pop(int n) {
    for (int i = 0; i < n && count() > 0; ++i) pop();
}

void stack::raz() {
    while (count() > 0) pop();
}

void stack::setptr(int slot, token* element) {
    int p = position(slot);
    if (p < 0) return;
    release(p);
    entries_[p] = element;
    flags_[p] = kOwned;
}

token* stack::cut() {
    int p = position(1);
    if (p < 0) return nullptr;
    if ((flags_[p] & kCopy) != 0) fin("Erreur : stack::cut sur token copie");
    token* element = entries_[p];
    if (element != nullptr) element->tfcheck();
    entries_[p] = nullptr;
    flags_[p] = 0;
    ++top_;
    return element;
}

token* stack::smartcopy(token* destination, int slot) {
    int p = position(slot);
    if (p < 0) return nullptr;
    token* element = entries_[p];
    if ((flags_[p] & kOwned) != 0) {
        flags_[p] &= std::uint8_t(~kOwned);
        return element;
    }
    if (destination != nullptr) {
        destination->init(element, 0);
        return destination;
    }
    auto* copy = new (heap_) phtoken(heap_);
    try {
        copy->init(element, 0);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}
