// Construction and lookups of the catalogue: definitions with their shapes,
// entries with their counts, the list variants appended after each entry, and
// the registration of user functions.
#include "script/front/catalogue.h"

#include <stdexcept>

#include "platform/log.h"
#include "script/front/catalogue_table.h"

// `first` is the position of the first value of group g. A repeat group covers every position from
// its start. Example: sizes {1, 2} without repeat, position 2: group 0 covers only position 0,
// then group 1 starts at 1 and covers 1..2, so flags[1] is the answer.
std::int32_t AXTside::flagsAt(int position, int lastPosition) const {
    int first = 0;
    for (int g = 0; g < groups; ++g) {
        bool covers = (flags[g] & kAXRepeat) != 0 || position < first + size[g];
        if (covers && position >= first) {
            // A lastPosition of -1 never matches, so a variadic side never switches to the last
            // group's flags.
            if (position == lastPosition && (flags[g] & kAXLastGroup) != 0) return flags[groups - 1];
            return flags[g];
        }
        first += size[g];
    }
    return -1;
}

std::int32_t AXTargdef::operandFlags(int position) const {
    // With a variadic left side, every operand is counted on the left.
    if (left.arity < 0) return left.flagsAt(position, -1);
    // Example: with left arity 2, positions 0 and 1 stay on the left with last position 1, and
    // position 3 becomes position 1 on the right.
    if (position < left.arity) return left.flagsAt(position, left.arity - 1);
    int onRight = position - left.arity;
    return right.flagsAt(onRight, right.arity >= 0 ? right.arity - 1 : -1);
}

// Installed on variants whose internal entry was absent when they were built; calling it throws
// logic_error naming the entry and, when known, the awaited ZAVThread handler.
void handlerNotBuilt(ZAVThread&, stack*, listevar*, const LXOperateurBase& called) {
    const auto& self = static_cast<const LXOperateur&>(called);
    std::string what = std::string("l'entrée \"") + self.name + "\" du catalogue";
    if (self.handlerName[0] == 0) throw std::logic_error(what + " n'a pas de gestionnaire");
    throw std::logic_error(what + " attend son gestionnaire ZAVThread::" + self.handlerName);
}

LXcatalogue::LXcatalogue() {
    // Definitions are loaded before entries so that addLXOper can resolve each entry's definition
    // by name.
    for (const AXTrow& row : argdefRows()) {
        AXTargdef d;
        d.left = row.left;
        d.right = row.right;
        d.results = row.results;
        d.kind = row.kind;
        d.resultOffset = row.resultOffset;
        d.name = row.name;
        addAXTdef(d);
    }
    for (const LXrow& row : entryRows()) {
        LXOperateur e;
        e.name = row.name;  // addLXOper keeps its own copy
        e.handler = row.handler;
        e.handlerName = row.handlerName;
        // A null argdef leaves LXOAXTname empty, so the entry has no definition.
        if (row.argdef != nullptr) e.LXOAXTname = row.argdef;
        e.flags = row.flags;
        e.priority = row.priority;
        addLXOper(e);
    }
}

const AXTargdef* LXcatalogue::addAXTdef(const AXTargdef& definition) {
    // The duplicate check comes before the append, so a refused definition leaves the list
    // unchanged.
    if (definitionIndex.find(definition.name) != nullptr) {
        AddLog("addAXTdef: argdef %s déja créé", definition.name.c_str());
        return nullptr;
    }
    // A deque keeps element addresses on emplace_back, which keeps the pointer stored in the index
    // valid.
    AXTargdef& added = definitionList.emplace_back(definition);
    added.shape = computeShape(added.left, added.right, added.results);
    definitionIndex.insert(added.name, &added);
    return &added;
}

const AXTargdef* LXcatalogue::getAXTdef(std::string_view name) const { return definitionIndex.find(name); }

void LXcatalogue::indexName(LXOperateur& added) {
    added.sameName = nullptr;
    // A non-null answer is the entry already filed under this name; the new entry is chained after
    // the last one of that list.
    LXOperateur* first = byName.insert(added.name, &added);
    if (first == nullptr) return;
    while (first->sameName != nullptr) first = first->sameName;
    first->sameName = &added;
}

LXOperateur* LXcatalogue::addLXOper(const LXOperateur& entry) {
    LXOperateur& added = entryList.emplace_back(entry);
    // The name is re-pointed at the catalogue's own copy, so the caller's string need not outlive
    // the call.
    added.name = keepName(entry.name);
    indexName(added);
    added.definition = nullptr;
    // Counts and shape are reset because a copied model, as in addUserFunction, brings its own.
    added.nOperands = added.nResults = added.shape = 0;
    if (added.LXOAXTname.empty()) return &added;
    added.definition = getAXTdef(added.LXOAXTname);
    if (added.definition == nullptr) {
        AddLog("addLXOper: argdef %s non trouvé", added.LXOAXTname.c_str());
        return &added;
    }
    const AXTargdef& d = *added.definition;
    added.shape = d.shape;
    added.nResults = d.results.arity < 0 ? -1 : d.results.arity;
    // A variadic side gets no list variants.
    if (d.left.arity < 0 || d.right.arity < 0) {
        added.nOperands = -1;
        return &added;
    }
    added.nOperands = d.left.arity + d.right.arity;
    addVariants(added);
    return &added;
}

// The variants come right after their base, in the order P, D, R.
void LXcatalogue::addVariants(const LXOperateur& added) {
    // Example: a binary entry x with one result gets "°x°", "°x" and "x°", in that order.
    if (added.nOperands > 1) addLXOpervariante("@lstprdext", "°%s°", added, &added);
    if (added.nOperands > 0) addLXOpervariante("@lstdistrib", "°%s", added, &added);
    if (added.nOperands == 2 && added.nResults == 1) addLXOpervariante("@lstreduc", "%s°", added, &added);
}

LXOperateur* LXcatalogue::addLXOpervariante(std::string_view handlerEntry, std::string_view format,
                                            const LXOperateur& model, const LXOperateur* base) {
    // Only entries already present are found. If the internal entry comes later, the variant keeps
    // handlerNotBuilt.
    const LXOperateur* internal = getLXOper(handlerEntry);
    LXOperateur variant = model;
    std::string name(format);
    // Only the first "%s" is replaced by the base name.
    if (auto at = name.find("%s"); at != std::string::npos) name.replace(at, 2, base->name);
    variant.name = keepName(name);
    variant.handler = internal != nullptr ? internal->handler : handlerNotBuilt;
    variant.handlerName = internal != nullptr ? internal->handlerName : "";
    bool ownDefinition = internal != nullptr && !internal->LXOAXTname.empty();
    // The variant takes the internal entry's definition when that entry has one, otherwise the
    // base's.
    variant.LXOAXTname = ownDefinition ? internal->LXOAXTname : base->LXOAXTname;
    variant.definition = getAXTdef(variant.LXOAXTname);
    variant.flags |= LXOperateur::kVariant;
    variant.base = base;
    variant.priority = model.priority;
    LXOperateur& added = entryList.emplace_back(std::move(variant));
    // Variants are not passed back through addLXOper, so they get no variants of their own.
    indexName(added);
    return &added;
}

void LXcatalogue::setEntryPoint(const LXOperateur& entry, token* at) {
    if (at == nullptr) return;
    // Sets the entry point on the first entry of the name, which need not be `entry` itself.
    if (LXOperateur* first = getLXOper(entry.name)) first->entry = at;
}

int LXcatalogue::addUserFunction(std::string_view name, int parameters, int results, bool isThread) {
    // Example: function f gets definition "0f".
    std::string definitionName("0");
    definitionName += name;
    // Registering a name again answers 91 and adds nothing.
    if (getAXTdef(definitionName) != nullptr) return 91;
    AXTargdef d;
    // One repeating group of read-only values. Example: f(a, b) with 1 result gives nOperands 2
    // and nResults 1, so addLXOper appends °f°, °f and f°.
    d.right = {1, parameters, {1}, {kAXValue | kAXReadOnly | kAXRepeat}};
    d.results = {1, results, {1}, {kAXValue | kAXRepeat}};
    d.name = definitionName;
    addAXTdef(d);
    const LXOperateur* model = getLXOper(isThread ? "@Tuserfct" : "@userfct");
    // The copy takes the model's handler, flags and priority.
    LXOperateur e = *model;
    e.name = keepName(name);
    e.LXOAXTname = definitionName;
    // The model's links are dropped; the entry point is set later through setEntryPoint.
    e.base = nullptr;
    e.entry = nullptr;
    addLXOper(e);
    return 0;
}

// Deque elements never move, so each c_str() stays valid for the catalogue's life.
const char* LXcatalogue::keepName(std::string_view name) { return names.emplace_back(name).c_str(); }
