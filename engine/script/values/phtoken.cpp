// Values of a private heap: records and buffers from the heap, lists deep-copied
// into it; pending results that wait for the machine before they are read.
#include "script/values/phtoken.h"

#include "script/values/private_heap.h"
#include "script/values/vecteur.h"

// Every value record takes exactly one slot of its heap.
static_assert(sizeof(phtoken) <= PrivateHeap::kSlotSize);
static_assert(sizeof(tokenfutur) <= PrivateHeap::kSlotSize);
static_assert(sizeof(vecteur) <= PrivateHeap::kSlotSize);
static_assert(alignof(tokenfutur) <= 8 && PrivateHeap::kSlotSize % 8 == 0);

void* phtoken::operator new(std::size_t size, PrivateHeap* heap) { return heap->Getmain(std::int64_t(size)); }

void phtoken::operator delete(void* block, PrivateHeap* heap) { heap->Freemain(block); }

void phtoken::operator delete(phtoken* record, std::destroying_delete_t) {
    PrivateHeap* heap = record->heap_;
    record->~phtoken();  // virtual: the most derived record's destructor
    heap->Freemain(record);
}

phtoken::phtoken(PrivateHeap* heap) : heap_(heap) {}

phtoken::phtoken(PrivateHeap* heap, std::string_view text) : heap_(heap) { set_string(text); }

phtoken::phtoken(PrivateHeap* heap, const char* text, std::size_t length) : heap_(heap) { set_string(text, length); }

phtoken::phtoken(PrivateHeap* heap, vecteur* list) : heap_(heap) { set_vecteur(list); }

phtoken::phtoken(PrivateHeap* heap, std::int64_t value, std::uint8_t code) : heap_(heap) { set_long(value, code); }

phtoken::phtoken(PrivateHeap* heap, double value) : heap_(heap) { set_double(value); }

phtoken::phtoken(PrivateHeap* heap, const token* source, std::uint8_t code) : heap_(heap) {
    if (code == tkcode::tkpt) {
        kind_ = Kind::reference;
        code_ = code;
        value_.ref = const_cast<token*>(source);
        return;
    }
    init(source, code);
}

// Buffers go back to the heap here: once the base destructor runs, this record's
// own `TKfreemain` is no longer the one called.
phtoken::~phtoken() { release(); }

char* phtoken::TKgetmain(std::size_t size) const { return static_cast<char*>(heap_->Getmain(std::int64_t(size) + 1)); }

void phtoken::TKfreemain(char*& buffer) const {
    heap_->Freemain(buffer);
    buffer = nullptr;
}

void phtoken::init(const token* source, std::uint8_t code) {
    if (source == this || source->kind() != Kind::list) {
        token::init(source, code);
        return;
    }
    source->tfcheck();
    std::uint8_t newCode = code != 0 ? code : source->code();
    vecteur* copy = copy_list(heap_, source->get_vecteur());
    release();
    value_.list = copy;
    kind_ = Kind::list;
    code_ = newCode;
}

tokenfutur::tokenfutur(PrivateHeap* heap, FutureWaiter* vm, int childSlot, int waitingSlot)
    : phtoken(heap, std::int64_t(childSlot), tkcode::thr), vm_(vm), waitingSlot_(std::uint16_t(waitingSlot)) {}

void tokenfutur::tfcheck() const {
    if (code() == tkcode::thr && vm_ != nullptr) vm_->WaitFuture(this, waitingSlot_);
}
