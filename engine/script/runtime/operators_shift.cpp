// Shifts and rotation: ">>" drops the last n elements or characters, "<<" the
// first n, "<>" rotates to the right. They work on a list in place, or on the
// text of any other operand (a number becomes its text).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "script/front/handlers.h"
#include "script/runtime/operators_support.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace {

// What a shift keeps of a sequence of `size` items: `count` items from `first`,
// then (for a rotation) the items before `first`.
struct Kept {
    std::uint64_t first, count;
    bool wrap;
};

// Elements [first, first + count) move to a new list, then, for a rotation, the
// elements before them; the rest is destroyed with the old list.
void rebuildList(token* holder, Kept kept) {
    vecteur* list = holder->get_vecteur();
    PrivateHeap* heap = list->heap();
    std::unique_ptr<vecteur> rebuilt(new (heap) vecteur(heap, list->size()));
    rebuilt->ixmove(0, list, std::uint32_t(kept.first), std::uint32_t(kept.count));
    if (kept.wrap) rebuilt->ixmove(rebuilt->size(), list, 0, std::uint32_t(kept.first));
    replaceList(holder, rebuilt.release());
}

std::string rebuildText(std::string_view text, Kept kept) {
    std::string out(text.substr(kept.first, kept.count));
    if (kept.wrap) out += text.substr(0, kept.first);
    return out;
}

// Applies `keep(size, n)` to the operand in slot 2 (n on top); `keep` answers
// null to leave the operand as it is.
template <class Keep>
void shift(ZAVThread& thread, stack* operands, Keep&& keep) {
    std::int64_t n = operand(operands, 1)->get_long();
    const token* value = operand(operands, 2);
    if (isList(value)) {
        if (auto kept = keep(std::uint64_t(value->get_vecteur()->size()), n))
            rebuildList(writable(thread, operands, 2), *kept);
    } else {
        std::string text(textOf(value));
        if (auto kept = keep(std::uint64_t(text.size()), n))
            writable(thread, operands, 2)->set_string(rebuildText(text, *kept));
    }
    operands->pop();
}

using Choice = std::optional<Kept>;

Choice dropLast(std::uint64_t size, std::int64_t n) {
    if (n < 0) return std::nullopt;
    std::uint64_t drop = std::uint64_t(n) < size ? std::uint64_t(n) : size;
    return Kept{0, size - drop, false};
}

Choice dropFirst(std::uint64_t size, std::int64_t n) {
    if (n < 0) return std::nullopt;
    std::uint64_t drop = std::uint64_t(n) < size ? std::uint64_t(n) : size;
    return Kept{drop, size - drop, false};
}

// Rotation to the right by n: the last n items come first.
Choice rotateRight(std::uint64_t size, std::int64_t n) {
    if (size == 0) return std::nullopt;
    std::int64_t r = n % std::int64_t(size);
    if (r < 0) r += std::int64_t(size);
    return Kept{size - std::uint64_t(r), std::uint64_t(r), true};
}

}  // namespace

void zavh::shiftd(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    shift(thread, operands, dropLast);
}

void zavh::shiftg(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    shift(thread, operands, dropFirst);
}

void zavh::rotation(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    shift(thread, operands, rotateRight);
}
