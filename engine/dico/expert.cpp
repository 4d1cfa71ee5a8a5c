// The walk of the combined filter search: the postfix logic evaluated on each
// word over a small stack of answers.
#include "dico/expert.h"

#include <cstring>
#include <vector>

#include "dico/result_set.h"
#include "platform/engine_flags.h"

namespace {

constexpr unsigned kStopPoll = 4096;  // words between two looks at the stop flag

// Evaluates the postfix steps for one word at a time over a stack of answers; one instance serves
// the whole walk, and the stack is cleared at each call.
class Logic {
public:
    Logic(const dico& d, SearchContext& s, const ExpertSlots& slots, std::span<const ExpertStep> steps)
        : d(d), s(s), slots(slots), steps(steps) {
        answers.reserve(steps.size());
    }

    // For the steps slot 1, slot 2, kAnd, this pushes a and then b, pops b and replaces a with a
    // && b; both slots run before they are combined.
    bool holds(const char* word) {
        answers.clear();
        for (const ExpertStep& step : steps) {
            if (step.kind == ExpertStep::kSlot) {
                answers.push_back(slot(step.slot, word));
                continue;
            }
            // An operator with fewer than two answers on the stack is skipped, and the stack is
            // left as it is.
            if (answers.size() < 2) continue;  // the compiler gives every operator two operands
            bool popped = answers.back();
            answers.pop_back();
            answers.back() = step.kind == ExpertStep::kAnd ? answers.back() && popped : answers.back() || popped;
        }
        // Empty logic answers false, so no word is added.
        return !answers.empty() && answers.back();
    }

private:
    bool slot(int k, const char* word) const {
        if (k < 1 || k > 6) return true;
        // Slots 1..6 map to array places 0..5.
        auto i = std::size_t(k - 1);
        Filter f = slots.filters[i];
        return f == nullptr || (d.*f)(s, word, slots.values[i], slots.arguments[i], slots.flags[i]);
    }

    const dico& d;
    SearchContext& s;
    const ExpertSlots& slots;
    std::span<const ExpertStep> steps;
    std::vector<bool> answers;
};

}  // namespace

void expert(const dico& d, SearchContext& s, int minLen, int maxLen, const char* startWord, const ExpertSlots& slots,
            std::span<const ExpertStep> logic) {
    if (!d.isOK || d.first() == nullptr) return;
    if (startWord == nullptr) startWord = "";
    ItemTable items;
    SearchContext search = s;
    // Every lexique slot reads the single table pointed to by search.items, so the last lexique
    // slot with a value decides the items for all of them.
    for (std::size_t i = 0; i < slots.filters.size(); ++i)
        if (slots.filters[i] == &dico::lexique && slots.values[i] != nullptr) {
            items = ItemTable();
            dico::SetItemLex(slots.values[i], items);
            search.items = &items;
        }
    cell* c = startWord[0] != 0 ? d.get_index(startWord) : d.first();
    while (c != nullptr && std::strcmp(c->word(), startWord) == 0) c = c->next;
    ResultSet& rs = s.rs;
    Logic test(d, search, slots, logic);
    for (unsigned n = 1; c != nullptr; c = c->next, ++n) {
        // Since n starts at 1, the first look at the stop flag comes at word 4096.
        if (n % kStopPoll == 0 && user_want_stop.load(std::memory_order_relaxed)) break;
        // The joker bytes are cleared for each word, so captures come only from this word's tests.
        rs.RazJoker1();
        if (c->len < minLen || c->len > maxLen || !test.holds(c->word())) continue;
        if (rs.AddWord(c) != 0) break;
    }
}
