// The list of the script language: a growable array of values owned by the list,
// all made in one private heap, with its printed form "{a,b,...}".
#pragma once

#include <cstdint>
#include <new>
#include <span>

class PrivateHeap;
class token;

class vecteur {
public:
    static constexpr std::uint32_t kMinCapacity = 32;
    static constexpr std::size_t kPrintSize = 1025;
    static constexpr std::size_t kPrintLimit = 1018;  // characters of elements before "..."

    // Records are made with `new (heap) vecteur(heap, ...)` and freed with `delete`.
    static void* operator new(std::size_t size, PrivateHeap* heap);
    static void operator delete(void* block, PrivateHeap* heap);
    static void operator delete(vecteur* record, std::destroying_delete_t);

    explicit vecteur(PrivateHeap* heap, std::uint32_t capacity = kMinCapacity);
    // A deep copy of `source` in `heap`: texts copied, lists copied, other values shared.
    vecteur(PrivateHeap* heap, const vecteur* source);
    ~vecteur();
    vecteur(const vecteur&) = delete;
    vecteur& operator=(const vecteur&) = delete;

    // Appends `element`, which the list now owns.
    void add(token* element);
    // Moves every element of `other` to the end; `other` is left empty.
    void append(vecteur* other);
    // Grows to room for max(n, twice the capacity); never shrinks.
    void resize(std::uint32_t n);
    // Moves up to `count` elements of `source` from `sourceIndex` to `index`, replacing
    // what was there, and answers how many moved. From another list the moved
    // elements leave it (the gap closes); within one list the places left behind are
    // emptied. Places between the end and `index` are left empty.
    std::uint32_t ixmove(std::uint32_t index, vecteur* source, std::uint32_t sourceIndex, std::uint32_t count);
    // Moves every element that is not a list to the end of `target`, nested lists
    // flattened in order; this list is left empty.
    void flat(vecteur* target);
    void remove(std::int64_t index);  // ignored outside 0..count-1
    token* cut();                     // detaches the last element, null when empty
    // Puts `element` at `index` (< count), destroying the one it replaces; false when
    // out of range (the caller keeps `element`).
    bool settk(std::uint32_t index, token* element);
    void raz();  // destroys every element
    // Replaces the elements by a deep copy of `source`'s.
    void init(const vecteur* source);

    const char* get_string();  // "{a,b}", "..." past the print limit
    void tfcheck() const;      // waits for every pending element

    std::uint32_t size() const { return count_; }
    std::uint32_t capacity() const { return capacity_; }
    token* at(std::uint32_t index) const { return index < count_ ? array_[index] : nullptr; }
    std::span<token* const> elements() const { return {array_, count_}; }
    PrivateHeap* heap() const { return heap_; }

private:
    token** allocate(std::uint32_t capacity);
    void destroy(token* element);
    void flat_into(vecteur* target);

    PrivateHeap* heap_;
    token** array_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t count_ = 0;
    char* print_ = nullptr;
};

// A deep copy of `source`'s elements in `heap`, as a new list.
vecteur* copy_list(PrivateHeap* heap, const vecteur* source);
