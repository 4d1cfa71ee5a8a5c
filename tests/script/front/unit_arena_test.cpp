// The memory of a compilation unit: alignment and room of what it hands out,
// rewinding to a mark across blocks, kept texts, and the tokens made in it
// (destroyed by `delete` without freeing, the texts they change copied out).
#include "script/front/unit_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "script/front/lxtoken.h"
#include "script/values/chains.h"

namespace {

bool alignedOn(const void* p, std::size_t align) { return reinterpret_cast<std::uintptr_t>(p) % align == 0; }

// Fills `n` bytes with a pattern of `seed`, so that an overlap shows as a changed byte.
void fill(void* p, std::size_t n, unsigned char seed) { std::memset(p, seed, n); }
bool holds(const void* p, std::size_t n, unsigned char seed) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != seed) return false;
    return true;
}

TEST(UnitArena, PiecesAreAlignedAndDoNotOverlap) {
    struct Request {
        std::size_t size, align;
    };
    // Odd sizes between aligned ones, a piece larger than any block, tiny ones after it.
    const Request requests[] = {{1, 1}, {40, 8},      {3, 1}, {64, 16}, {5000, 8}, {7, 2},  {1, 16},
                                {0, 8}, {600000, 16}, {9, 4}, {48, 8},  {4095, 1}, {72, 8}, {2, 2}};
    UnitArena arena;
    std::vector<std::pair<void*, std::size_t>> given;
    unsigned char seed = 1;
    for (int round = 0; round < 20; ++round)
        for (const Request& r : requests) {
            void* p = arena.allocate(r.size, r.align);
            ASSERT_TRUE(alignedOn(p, r.align)) << "size " << r.size << " align " << r.align;
            fill(p, r.size, seed++);
            given.emplace_back(p, r.size);
        }
    seed = 1;
    for (const auto& [p, n] : given) EXPECT_TRUE(holds(p, n, seed++)) << "piece of " << n << " bytes overwritten";
    EXPECT_GE(arena.bytesHeld(), 20u * 600000u);
}

TEST(UnitArena, RewindGivesBackWhatFollowsTheMarkOnly) {
    UnitArena arena;
    char* before = arena.keep("avant");
    UnitArena::Mark mark = arena.mark();
    // Enough to cross several blocks, so that the rewind goes back to an earlier one.
    std::vector<void*> after;
    for (int i = 0; i < 2000; ++i) after.push_back(arena.allocate(200, 8));
    std::size_t held = arena.bytesHeld();
    arena.rewind(mark);
    EXPECT_STREQ(before, "avant");
    EXPECT_EQ(arena.allocate(200, 8), after.front());  // the same bytes again
    // The same amount again fits in the blocks already held.
    for (int i = 1; i < 2000; ++i) arena.allocate(200, 8);
    EXPECT_EQ(arena.bytesHeld(), held);
}

TEST(UnitArena, NestedMarksRewindInTurn) {
    UnitArena arena;
    UnitArena::Mark empty = arena.mark();  // taken before any block exists
    void* a = arena.allocate(100, 8);
    UnitArena::Mark inner = arena.mark();
    void* b = arena.allocate(100000, 8);
    arena.rewind(inner);
    EXPECT_EQ(arena.allocate(100000, 8), b);
    arena.rewind(empty);
    EXPECT_EQ(arena.allocate(100, 8), a);
}

TEST(UnitArena, KeptTextsAreTerminatedCopies) {
    UnitArena arena;
    std::string source = "tantque";
    char* kept = arena.keep(source);
    source[0] = 'X';
    EXPECT_STREQ(kept, "tantque");
    EXPECT_STREQ(arena.keep(""), "");
    EXPECT_STREQ(arena.keep(std::string_view("abc", 2)), "ab");
}

// A chain of tokens made in the arena goes with `delete` as a heap chain does:
// what a token took from the heap afterwards (a changed text, a print buffer)
// is freed (a leak shows under the sanitizer), and a text it shared stays.
TEST(UnitArena, TokensInTheArenaFreeWhatTheyTookFromTheHeap) {
    UnitArena arena;
    char* kept = arena.keep("alpha");
    liste chain;
    auto* text = new (arena) InArena<LXtoken>(kept, 0);
    auto* number = new (arena) InArena<token>(std::int64_t(42), 0);
    auto* changed = new (arena) InArena<LXtoken>(kept, 0);
    chain.add(text);
    chain.add(number);
    chain.add(changed);
    EXPECT_STREQ(number->get_string(), "42");  // a print buffer from the heap
    changed->set_string(std::string_view("un texte plus long que le premier"));
    EXPECT_STREQ(changed->get_string(), "un texte plus long que le premier");
    EXPECT_STREQ(text->get_string(), "alpha");
    EXPECT_STREQ(kept, "alpha");  // never written over
    changed->add_string("!");
    EXPECT_STREQ(changed->get_string(), "un texte plus long que le premier!");
    chain.clear();
    EXPECT_STREQ(kept, "alpha");
}

}  // namespace
