// Lists: a growable array of owned values in one private heap, the moves between
// lists, deep copies and the printed form.
#include "script/values/vecteur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/log.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"

// Records are placed in the heap passed to new; the matching placement delete below gives the
// block back if the constructor throws.
void* vecteur::operator new(std::size_t size, PrivateHeap* heap) { return heap->Getmain(std::int64_t(size)); }

void vecteur::operator delete(void* block, PrivateHeap* heap) { heap->Freemain(block); }

void vecteur::operator delete(vecteur* record, std::destroying_delete_t) {
    // The heap is read before the destructor runs, since the record's memory goes back to that
    // very heap afterwards.
    PrivateHeap* heap = record->heap_;
    record->~vecteur();
    heap->Freemain(record);
}

vecteur::vecteur(PrivateHeap* heap, std::uint32_t capacity) : heap_(heap) {
    capacity_ = std::max(capacity, kMinCapacity);
    array_ = allocate(capacity_);
}

vecteur::vecteur(PrivateHeap* heap, const vecteur* source) : vecteur(heap, source->capacity_) { init(source); }

vecteur::~vecteur() {
    raz();
    heap_->Freemain(array_);
    heap_->Freemain(print_);
}

vecteur* copy_list(PrivateHeap* heap, const vecteur* source) { return new (heap) vecteur(heap, source); }

token** vecteur::allocate(std::uint32_t capacity) {
    auto* array = static_cast<token**>(heap_->tryGetmain(std::int64_t(capacity) * std::int64_t(sizeof(token*))));
    if (array == nullptr) fin("vecteur::resize échec = %s, alloc = %u", "mémoire insuffisante", capacity);
    // New slots start null, so an index past the count that ixmove fills leaves null slots in the
    // gap.
    std::fill_n(array, capacity, nullptr);
    return array;
}

void vecteur::destroy(token* element) { delete element; }

void vecteur::resize(std::uint32_t n) {
    if (n <= capacity_) return;
    // Growth takes the larger of n and twice the capacity, saturating at UINT32_MAX: capacity 8
    // and n = 9 give 16, n = 40 gives 40.
    std::uint32_t doubled = capacity_ > UINT32_MAX / 2 ? UINT32_MAX : capacity_ * 2;
    std::uint32_t capacity = std::max(n, doubled);
    token** array = allocate(capacity);
    std::copy_n(array_, count_, array);
    heap_->Freemain(array_);
    array_ = array;
    capacity_ = capacity;
}

void vecteur::add(token* element) {
    if (count_ == capacity_) resize(count_ + 1);
    array_[count_++] = element;
}

void vecteur::append(vecteur* other) {
    // Pointers move without copying; other is left empty but alive, and appending a list to itself
    // does nothing.
    if (other == this || other->count_ == 0) return;
    resize(count_ + other->count_);
    std::copy_n(other->array_, other->count_, array_ + count_);
    count_ += other->count_;
    std::fill_n(other->array_, other->count_, nullptr);
    other->count_ = 0;
}

std::uint32_t vecteur::ixmove(std::uint32_t index, vecteur* source, std::uint32_t sourceIndex, std::uint32_t count) {
    if (sourceIndex >= source->count_) return 0;
    std::uint32_t n = std::min(count, source->count_ - sourceIndex);
    if (n == 0) return 0;
    if (index > UINT32_MAX - n) fin("vecteur::resize échec = %s, alloc = %u", "mémoire insuffisante", UINT32_MAX);
    resize(index + n);
    token** from = source->array_ + sourceIndex;
    // Elements about to be overwritten are destroyed, unless they are among those moved.
    for (std::uint32_t i = index; i < index + n && i < count_; ++i)
        if (source != this || i < sourceIndex || i >= sourceIndex + n) destroy(array_[i]);
    // Within one list: count 5, index 0, sourceIndex 3, count 2 destroys slots 0 and 1, moves 3
    // and 4 down, then nulls 3 and 4; the count stays 5.
    if (source == this) {
        std::memmove(array_ + index, from, n * sizeof(token*));
        for (std::uint32_t i = sourceIndex; i < sourceIndex + n; ++i)
            if (i < index || i >= index + n) array_[i] = nullptr;
    } else {
        std::copy_n(from, n, array_ + index);
        // From another list, the places of the moved elements are closed up and the freed tail
        // nulled.
        std::copy(from + n, source->array_ + source->count_, from);
        source->count_ -= n;
        std::fill_n(source->array_ + source->count_, n, nullptr);
    }
    // The count only grows, so a target range beyond the end leaves null slots between.
    count_ = std::max(count_, index + n);
    return n;
}

void vecteur::flat_into(vecteur* target) {
    for (std::uint32_t i = 0; i < count_; ++i) {
        token* element = array_[i];
        // Each slot is emptied as it is read, so this list ends empty: {1,{2,3},4} puts 1, 2, 3, 4
        // into target, and null elements are dropped.
        array_[i] = nullptr;
        if (element == nullptr) continue;
        if (vecteur* nested = element->get_vecteur()) {
            nested->flat_into(target);
            // The token that held the nested list is destroyed once that list has been emptied.
            destroy(element);
        } else {
            target->add(element);
        }
    }
    count_ = 0;
}

void vecteur::flat(vecteur* target) {
    if (target == this) {
        // Flattening a list into itself goes through a scratch list of the same heap.
        vecteur scratch(heap_);
        // flat_into empties the list it walks, so the elements are gathered elsewhere first and
        // appended back.
        flat_into(&scratch);
        append(&scratch);
        return;
    }
    flat_into(target);
}

void vecteur::remove(std::int64_t index) {
    // An index out of range is ignored; later elements shift down one place.
    if (index < 0 || index >= std::int64_t(count_)) return;
    destroy(array_[index]);
    std::copy(array_ + index + 1, array_ + count_, array_ + index);
    array_[--count_] = nullptr;
}

token* vecteur::cut() {
    if (count_ == 0) return nullptr;
    token* last = array_[--count_];
    array_[count_] = nullptr;
    return last;
}

bool vecteur::settk(std::uint32_t index, token* element) {
    if (index >= count_) return false;
    // Storing the element already there keeps it alive instead of destroying it.
    if (array_[index] != element) destroy(array_[index]);
    array_[index] = element;
    return true;
}

void vecteur::raz() {
    for (std::uint32_t i = 0; i < count_; ++i) {
        destroy(array_[i]);
        array_[i] = nullptr;
    }
    count_ = 0;
}

void vecteur::init(const vecteur* source) {
    if (source == this) return;
    raz();
    // Each element becomes a new phtoken in this list's heap; null slots stay null.
    resize(source->count_);
    for (token* element : source->elements())
        array_[count_++] = element != nullptr ? new (heap_) phtoken(heap_, element, 0) : nullptr;
}

void vecteur::tfcheck() const {
    for (token* element : elements())
        if (element != nullptr) element->tfcheck();
}

const char* vecteur::get_string() {
    if (print_ == nullptr) print_ = static_cast<char*>(heap_->Getmain(kPrintSize));
    std::size_t pos = 0;
    print_[pos++] = '{';
    for (token* element : elements()) {
        const char* text = element != nullptr ? element->get_string() : nullptr;
        std::size_t n = text != nullptr ? std::strlen(text) : 0;
        // The text stops once the next element and its comma would pass kPrintLimit, ending with
        // "...}" and its terminator.
        if (pos + n + 1 > kPrintLimit) {
            std::memcpy(print_ + pos, "...}", 5);
            return print_;
        }
        if (n != 0) std::memcpy(print_ + pos, text, n);
        pos += n;
        print_[pos++] = ',';
    }
    // Each element leaves a trailing comma that becomes the closing brace: "{1,2," ends at pos 5,
    // giving "{1,2}"; an empty list steps pos to 2 so "{}" results.
    if (count_ == 0) pos++;
    print_[pos - 1] = '}';
    print_[pos] = '\0';
    return print_;
}
