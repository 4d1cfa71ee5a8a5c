// Facade operation of the expert tab: the logic text (filter numbers joined by
// "et", "ou" and parentheses) compiled by the script front end into a postfix
// list, then the dictionary walk with up to six filters.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dico/expert.h"
#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "script/front/lx_codes.h"
#include "script/front/lxlist.h"
#include "zav_engine.h"

namespace {

constexpr std::size_t kLogicBuffer = 128;  // the built text keeps 127 characters
constexpr int kExpertVariables = 17;       // a valid logic names no variable

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// "__filtre(" + logic + ")" cut at 127 characters, then "&&" for every "et"
// and "||" for every "ou", wherever they stand.
std::string filterText(const char* logic) {
    std::string text = "__filtre(" + std::string(logic != nullptr ? logic : "") + ")";
    if (text.size() > kLogicBuffer - 1) text.resize(kLogicBuffer - 1);
    replaceAll(text, "et", "&&");
    replaceAll(text, "ou", "||");
    return text;
}

// The postfix form of a compiled logic: its numbers and its "&&" and "||",
// the opening jump and the closing "__filtre" aside. Anything else (a name, a
// text, a real, another operator) makes the logic invalid.
std::optional<std::vector<ExpertStep>> postfixOf(const liste& program) {
    std::vector<ExpertStep> steps;
    for (const token* t = program.head; t != nullptr; t = t->next) {
        bool isNumber = (t->code() == ZI_CTE || t->code() == ZI_CTEC) && t->kind() == token::Kind::integer;
        const char* name = t->code() == ZI_OPER ? t->get_string() : "";
        if (t == program.head && t->code() == ZI_GOTO) continue;
        if (isNumber) {
            std::int64_t n = t->get_long();
            steps.push_back({ExpertStep::kSlot, n >= 1 && n <= 6 ? int(n) : 0});
        } else if (std::strcmp(name, "&&") == 0 || std::strcmp(name, "||") == 0) {
            steps.push_back({name[0] == '&' ? ExpertStep::kAnd : ExpertStep::kOr});
        } else if (std::strcmp(name, "__filtre") != 0 || t->next != nullptr) {
            return std::nullopt;
        }
    }
    return steps;
}

std::optional<std::vector<ExpertStep>> compileLogic(const char* logic, ZavProgress* window) {
    LXlist unit(window, kExpertVariables);
    if (unit.include(filterText(logic), "Expert") != 0 || unit.compile() != 0) return std::nullopt;
    auto steps = postfixOf(unit.ZAVlist);
    if (!steps)
        AddLog("Expert : seuls les numéros de filtre, les parenthèses, \"et\" et \"ou\" sont permis : %s",
               logic != nullptr ? logic : "");
    return steps;
}

// Number after the first comma of the value, which is cut there; `absent`
// when there is no comma.
int cutAtComma(std::string& value, int absent) {
    std::size_t comma = value.find(',');
    if (comma == std::string::npos) return absent;
    int n = std::atoi(value.c_str() + comma + 1);
    value.resize(comma);
    return n;
}

// The predicate of a filter number with the argument and flag its value gives.
void setSlot(ExpertSlots& slots, std::size_t i, int filter, std::string& value) {
    slots.filters[i] = dico::filters[std::size_t(filter)];
    switch (filter) {
        case 2:
            slots.arguments[i] = cutAtComma(value, -1);
            if (slots.arguments[i] < 0) slots.arguments[i] = int(value.size());
            break;
        case 3:
        case 13:
            slots.arguments[i] = cutAtComma(value, 0);
            break;
        case 7:
        case 8:
        case 9:
        case 10:
            slots.arguments[i] = std::atoi(value.c_str());
            break;
        default:
            break;
    }
}

}  // namespace

int ZavEngine::Expert(int minLen, int maxLen, char* word, char* const values[6], const int filters[6], char* logic) {
    if (!ready()) return -2;
    try {
        std::array<std::string, 6> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (values == nullptr || values[i] == nullptr) continue;
            Dico->AutoUpr(values[i]);
            texts[i] = values[i];
        }
        Rset->Init(Dico, letterValues);
        auto steps = compileLogic(logic, hwndProgress);
        if (!steps) return -1;
        ExpertSlots slots;
        // Any number outside 0..15 is a slot left empty (the desktop program passes -1).
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (filters != nullptr && filters[i] >= 0 && filters[i] <= 15) setSlot(slots, i, filters[i], texts[i]);
        for (std::size_t i = 0; i < texts.size(); ++i) slots.values[i] = texts[i].c_str();
        if (word != nullptr) Dico->AutoUpr(word);
        // A stop request left over from an earlier search would end this one at once.
        user_want_stop = false;
        SearchContext search{*Rset, letterValues};
        expert(*Dico, search, minLen, maxLen, word, slots, *steps);
    } catch (const FatalError&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    handBack(word);
    return 0;
}
