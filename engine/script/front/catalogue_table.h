// The built-in rows of the catalogue: the argument definitions and the entries,
// in creation order, as constant data (catalogue_table.cpp holds them).
#pragma once

#include <cstdint>
#include <span>

#include "script/front/catalogue.h"

struct AXTrow {
    const char* name;
    AXTside left, right, results;
    std::uint8_t kind;
    std::int32_t resultOffset;
    std::int32_t shape;  // as computed from the sides; checked at compile time
};

// List variants an entry gets: "°" + name + "°", "°" + name, name + "°".
enum LXvariant : std::uint8_t { kVarP = 1, kVarD = 2, kVarR = 4 };

struct LXrow {
    const char* name;
    LXHandler handler;
    const char* handlerName;
    const char* argdef;  // null: no definition
    std::uint32_t flags;
    std::int32_t priority;
    std::uint8_t variants;  // what construction appends; checked at compile time
};

std::span<const AXTrow> argdefRows();
std::span<const LXrow> entryRows();
