// The unit's arena: blocks that double in size up to 256 KB, texts kept in
// them, rewinding to a mark, and the poisoning of free bytes under
// AddressSanitizer.
#include "script/front/unit_arena.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define ZAV_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAV_ARENA_POISON 1
#endif
#endif

#ifdef ZAV_ARENA_POISON
#include <sanitizer/asan_interface.h>
#endif

void* UnitArena::reveal(std::byte* at, std::size_t size) {
#ifdef ZAV_ARENA_POISON
    ASAN_UNPOISON_MEMORY_REGION(at, size);
#else
    (void)size;
#endif
    return at;
}

void UnitArena::hide(std::byte* at, std::size_t size) {
#ifdef ZAV_ARENA_POISON
    ASAN_POISON_MEMORY_REGION(at, size);
#else
    (void)at;
    (void)size;
#endif
}

UnitArena::~UnitArena() {
    for (Block& b : blocks) reveal(b.bytes.get(), b.size);
}

// The next block after the current one is reused when it is large enough
// (after a rewind); otherwise a new one goes there.
void* UnitArena::allocateInNewBlock(std::size_t size, std::size_t align) {
    std::size_t next = blocks.empty() ? 0 : current + 1;
    std::size_t needed = size + align;
    if (next >= blocks.size() || blocks[next].size < needed) {
        std::size_t grown = blocks.empty() ? kFirstBlock : std::min(kLargestBlock, blocks.back().size * 2);
        std::size_t bytes = std::max(needed, grown);
        Block block{std::make_unique_for_overwrite<std::byte[]>(bytes), bytes};
        hide(block.bytes.get(), bytes);
        blocks.insert(blocks.begin() + std::ptrdiff_t(std::min(next, blocks.size())), std::move(block));
    }
    current = next;
    used = 0;
    return allocate(size, align);
}

void UnitArena::rewind(Mark to) {
    if (to.block >= blocks.size()) return;  // nothing was allocated when the mark was taken
    for (std::size_t b = to.block; b <= current && b < blocks.size(); ++b) {
        std::size_t from = b == to.block ? to.used : 0;
        hide(blocks[b].bytes.get() + from, blocks[b].size - from);
    }
    current = to.block;
    used = to.used;
}

std::size_t UnitArena::bytesHeld() const {
    std::size_t total = 0;
    for (const Block& b : blocks) total += b.size;
    return total;
}
