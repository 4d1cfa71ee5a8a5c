// The variable table: hashing a name to its bucket, walking the sorted chain to
// find or insert a variable, statistics and the dump of every variable.
#include "script/values/listevar.h"

#include <algorithm>
#include <mutex>

#include "platform/engine_flags.h"
#include "platform/log.h"

// The size is raised to at least 1 so the modulo in hash never divides by zero, and the trailing
// () sets every bucket to null, the end-of-chain mark that every walk below stops at.
listevar::listevar(int size, bool shared)
    : size_(std::max(size, 1)), shared_(shared), buckets_(new variable*[std::size_t(size_)]()) {}

listevar::~listevar() { clear(); }

void listevar::clear() {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (shared_) lock.lock();
    for (int b = 0; b < size_; ++b) {
        delete buckets_[b];  // a variable destroys the chain after it
        buckets_[b] = nullptr;
    }
}

std::uint32_t listevar::hash(std::string_view name) const {
    std::uint32_t h = 0;
    // The byte is sign-extended before the XOR, and the product wraps modulo 2^32. Example, name
    // "ab" with 100 buckets: h = 97, then 97 * 127 = 12319, XOR 98 gives 12413, which is bucket
    // 13.
    for (char c : name) h = (h * 127u) ^ std::uint32_t(std::int32_t(static_cast<std::int8_t>(c)));
    return h % std::uint32_t(size_);
}

variable* listevar::cherche(std::string_view name) const {
    std::shared_lock lock(mutex_, std::defer_lock);
    if (shared_) lock.lock();
    for (variable* v = buckets_[hash(name)]; v != nullptr; v = v->next) {
        int c = v->name().compare(name);
        if (c == 0) return v;
        if (c > 0) return nullptr;  // chains are sorted: the name would have been here
    }
    return nullptr;
}

variable* listevar::insert(std::string_view name, Maker make) {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (shared_) lock.lock();
    // link points at the pointer to rewrite, either the bucket itself or a predecessor's next, so
    // inserting first, in the middle or last is the same code.
    variable** link = &buckets_[hash(name)];
    while (*link != nullptr) {
        int c = (*link)->name().compare(name);
        if (c == 0) return *link;
        if (c > 0) break;
        link = &(*link)->next;
    }
    // make runs under the lock and only when the name is absent; a name already present returns
    // its variable and make is never called.
    variable* created = make(name);
    created->next = *link;
    *link = created;
    return created;
}

bool listevar::remove(std::string_view name) {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (shared_) lock.lock();
    for (variable** link = &buckets_[hash(name)]; *link != nullptr; link = &(*link)->next) {
        int c = (*link)->name().compare(name);
        if (c > 0) return false;
        if (c == 0) {
            variable* found = *link;
            *link = found->next;
            // The link is cut before delete, since destroying a variable destroys the chain after
            // it, as clear relies on.
            found->next = nullptr;
            delete found;
            return true;
        }
    }
    return false;
}

int listevar::count() const {
    int n = 0;
    // for_each takes the lock itself, and a std::shared_mutex is not recursive, so count must not
    // be called from inside a for_each visit on a shared table.
    for_each([&n](variable*) { ++n; });
    return n;
}

void listevar::stats() const {
    int variables = 0, used = 0, longest = 0;
    std::shared_lock lock(mutex_, std::defer_lock);
    if (shared_) lock.lock();
    for (int b = 0; b < size_; ++b) {
        int chain = 0;
        for (variable* v = buckets_[b]; v != nullptr; v = v->next) ++chain;
        variables += chain;
        used += chain > 0 ? 1 : 0;
        longest = std::max(longest, chain);
    }
    AddLog("%d variables, %d souches, %d variables à la plus longue souche", variables, used, longest);
}

void listevar::dumpvar(int trace) const {
    std::shared_lock lock(mutex_, std::defer_lock);
    if (shared_) lock.lock();
    for (int b = 0; b < size_; ++b) {
        for (variable* v = buckets_[b]; v != nullptr; v = v->next) {
            if (user_want_stop.load(std::memory_order_relaxed)) return;
            v->dumpvar(trace);
        }
    }
}
