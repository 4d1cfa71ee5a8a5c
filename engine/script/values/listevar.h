// The variable table: a fixed number of buckets chosen by hashing the name, each a
// chain of variables sorted by name in ascending byte order. A table shared by
// several script threads guards its chains with a shared mutex.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string_view>

#include "script/values/variable.h"

class listevar {
public:
    // `shared`: the table is read and changed by several threads (the globals).
    explicit listevar(int size, bool shared = false);
    ~listevar();
    listevar(const listevar&) = delete;
    listevar& operator=(const listevar&) = delete;

    // Bucket of a name: h = h * 127 XOR byte (a signed byte), modulo the size.
    std::uint32_t hash(std::string_view name) const;
    variable* cherche(std::string_view name) const;  // null when absent
    // The variable of that name, created as a `V` when absent.
    template <class V = variable>
    variable* addvar(std::string_view name) {
        return insert(name, [](std::string_view n) -> variable* { return new V(n); });
    }
    bool remove(std::string_view name);  // destroys the variable; false when absent
    void clear();                        // destroys every variable

    // Logs "%d variables, %d souches, %d variables à la plus longue souche".
    void stats() const;
    // Dumps every variable bucket by bucket; stops when the user asked to stop.
    void dumpvar(int trace) const;

    int size() const { return size_; }
    int count() const;
    // Calls `visit(variable*)` for each variable, bucket by bucket, in chain order;
    // `visit` must not add or remove variables of this table.
    template <class F>
    void for_each(F&& visit) const {
        std::shared_lock lock(mutex_, std::defer_lock);
        if (shared_) lock.lock();
        for (int b = 0; b < size_; ++b)
            for (variable* v = buckets_[b]; v != nullptr; v = v->next) visit(v);
    }

private:
    using Maker = variable* (*)(std::string_view);
    variable* insert(std::string_view name, Maker make);

    int size_;
    bool shared_;
    std::unique_ptr<variable*[]> buckets_;
    mutable std::shared_mutex mutex_;  // guards the chains when shared_
};
