// The catalogue as the parser and the code generator use it: choosing an entry
// by name and shape, the list variants placed after each entry, operand flags
// by position, user functions, and the handler of entries not built yet.
#include "script/front/catalogue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/log_capture.h"
#include "zav_host.h"

namespace {

// .value() throws std::bad_optional_access if a character has no CP1252 form, which fails the test
// at once.
std::string cp(std::string_view utf8) { return zavhost::utf8ToCp1252(utf8).value(); }

using test::LogCapture;

// Names of the entries that follow `name`'s first entry, up to the next entry
// that is not one of its variants.
std::vector<std::string> variantsAfter(const LXcatalogue& cat, std::string_view name, std::int32_t shape = 0) {
    // If the name is not found, base is null and no entry's address equals it, so the result is
    // empty.
    const LXOperateur* base = cat.getLXOper(name, shape);
    std::vector<std::string> names;
    const auto& all = cat.entries();
    for (auto it = all.begin(); it != all.end(); ++it) {
        // Entries are matched by address. base must point into the very container that entries()
        // returns.
        if (&*it != base) continue;
        // This inner loop moves `it` on its own. The break that follows keeps the outer ++it from
        // stepping past end().
        for (++it; it != all.end() && it->base == base; ++it) names.push_back(it->name);
        break;
    }
    return names;
}

TEST(Catalogue, EntryChosenByShape) {
    LXcatalogue cat;
    struct Case {
        const char* name;
        std::int32_t shape;
        const char* handler;  // expected runtime operation; "" for none
    } cases[] = {
        {"-", 4, "moins"},
        {"-", 1, "umoins"},
        {"-", 0, "moins"},
        {"-", 33, "umoins"},
        {"-", 36, "moins"},
        {"++", 36, "decale"},
        {"++", 33, "preinc"},
        {"++", 34, "postinc"},
        {"++", 2, "postinc0"},
        {"--", 33, "predec"},
        {"--", 34, "postdec"},
        {"--", 2, "postdec0"},
        {"[]", 28, "__adrtab"},
        {"[]", 44, "__argtab"},
        {"*", 17, "starptrlv"},
        {"*", 33, "starptrrv"},
        {"*", 36, "multiplie"},
        {"=", 4, "affecte"},
        {"=", 12, "egalmulti"},
        {"Dicoliste", 1, "dicoliste"},
        {"Dicoliste", 9, "dicolistelg"},
        {"Existe", 41, "existeval"},
        {"@if", 63, "__if"},
        {"-", 2, ""},
        {"Inconnu", 0, ""},
        {"+", 8 | 1, ""},
    };
    // The same name with different shapes picks different handlers; for example, "-" with shape 4
    // gives moins and with 33 gives umoins. A shape that fits no entry of the name, or an unknown
    // name, gives null.
    for (const Case& c : cases) {
        const LXOperateur* e = cat.getLXOper(c.name, c.shape);
        // A null entry is mapped to "", so the no-match cases compare like the others.
        std::string got = e != nullptr ? e->handlerName : "";
        EXPECT_EQ(got, c.handler) << c.name << " shape " << c.shape;
    }
}

TEST(Catalogue, NamesAreCaseSensitiveAndOperatorsKnown) {
    LXcatalogue cat;
    // isName is case-sensitive. It accepts CP1252 names holding µ or °, and rejects "+-".
    EXPECT_TRUE(cat.isName("Max"));
    EXPECT_FALSE(cat.isName("max"));
    EXPECT_TRUE(cat.isName(cp("µ")));
    EXPECT_TRUE(cat.isName(cp("°+°")));
    EXPECT_FALSE(cat.isName("+-"));
    EXPECT_NE(cat.getAXTdef("DEF-V-C-R"), nullptr);
    EXPECT_EQ(cat.getAXTdef("def-v-c-r"), nullptr);
    EXPECT_EQ(cat.getAXTdef(""), nullptr);
    // The built-in definitions number exactly kArgdefCount.
    EXPECT_EQ(cat.definitions().size(), std::size_t(LXcatalogue::kArgdefCount));
}

TEST(Catalogue, RepeatedDefinitionIsRefusedAndLogged) {
    LXcatalogue cat;
    LogCapture log;
    // This is a copy of an existing definition, keeping its name, with only the arity changed.
    AXTargdef again = *cat.getAXTdef("DEFegal");
    again.right.arity = 7;
    // A definition whose name already exists is refused with nullptr. The stored one keeps arity
    // 1, and one log line names the definition.
    EXPECT_EQ(cat.addAXTdef(again), nullptr);
    EXPECT_EQ(cat.getAXTdef("DEFegal")->right.arity, 1);
    EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{cp("addAXTdef: argdef DEFegal déja créé")});
}

TEST(Catalogue, EntryWithUnknownDefinitionIsKeptWithoutCounts) {
    LXcatalogue cat;
    LogCapture log;
    // The copied "+" entry is renamed and pointed at a definition name that does not exist.
    LXOperateur e = *cat.getLXOper("+", 4);
    e.name = "plus2";
    e.LXOAXTname = "DEFnul";
    // The entry is still added. Its definition is null, its counts and shape are 0, it matches any
    // shape (63 is used here), and no variants follow it.
    const LXOperateur* added = cat.addLXOper(e);
    EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{cp("addLXOper: argdef DEFnul non trouvé")});
    EXPECT_EQ(added->definition, nullptr);
    EXPECT_EQ(added->nOperands, 0);
    EXPECT_EQ(added->shape, 0);
    EXPECT_EQ(cat.getLXOper("plus2", 63), added);  // a missing definition matches any use
    EXPECT_EQ(&cat.entries().back(), added);       // no variants
}

TEST(Catalogue, VariantsFollowTheirBase) {
    LXcatalogue cat;
    struct Case {
        const char* name;
        std::int32_t shape;
        std::vector<std::string> variants;  // UTF-8
    } cases[] = {
        {"+", 0, {"°+°", "°+", "+°"}},    {"=", 4, {"°=°", "°="}},        {"Imprime", 0, {}},
        {"@lstreduc", 0, {"°@lstreduc"}}, {"??", 0, {"°??°", "°??"}},     {"Heure", 0, {}},
        {"Comptelettres", 0, {}},         {"__filtre", 0, {"°__filtre"}}, {"++", 2, {"°++"}},
    };
    // The catalogue holds CP1252 names, so the UTF-8 expectations are converted first.
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& v : c.variants) expected.push_back(cp(v));
        EXPECT_EQ(variantsAfter(cat, c.name, c.shape), expected) << c.name;
    }
}

TEST(Catalogue, VariantTakesTheInternalHandlerAndDefinition) {
    LXcatalogue cat;
    const LXOperateur* plus = cat.getLXOper("+", 4);
    // Variants are looked up by their CP1252 names alone, with the default shape.
    const LXOperateur* reduc = cat.getLXOper(cp("+°"));
    const LXOperateur* distrib = cat.getLXOper(cp("°+"));
    const LXOperateur* product = cat.getLXOper(cp("°+°"));
    ASSERT_TRUE(plus && reduc && distrib && product);
    EXPECT_EQ(reduc->base, plus);
    EXPECT_EQ(std::string(reduc->handlerName), "__lstreduc");
    EXPECT_EQ(reduc->LXOAXTname, "DEF-0-V-R");
    EXPECT_EQ(reduc->definition->shape, 33);
    EXPECT_EQ(std::string(distrib->handlerName), "__lstdistrib");
    EXPECT_EQ(distrib->LXOAXTname, "DEF-V-C-R");
    EXPECT_EQ(std::string(product->handlerName), "__lstprdext");
    // All three variants carry the kVariant flag and priority 100.
    for (const LXOperateur* v : {reduc, distrib, product}) {
        EXPECT_EQ(v->flags & LXOperateur::kVariant, LXOperateur::kVariant);
        EXPECT_EQ(v->priority, 100);
    }
    // A prefix use of "+°" (one list) finds the reduction through its own definition.
    EXPECT_EQ(cat.getLXOper(cp("+°"), 33), reduc);
    // Shape 36 does not fit the reduction's definition, so no entry is found.
    EXPECT_EQ(cat.getLXOper(cp("+°"), 36), nullptr);
}

TEST(Catalogue, CountsAndShapesComeFromTheDefinition) {
    LXcatalogue cat;
    struct Case {
        const char* name;
        std::int32_t nOperands, nResults, shape;
        std::uint32_t flags;
        std::int32_t priority;
    } cases[] = {
        {"@if", 0, 0, 0, 0x01, 0},     {"=", 2, 0, 4, 0, 10},
        {"Imprime", -1, 0, 9, 0, 160}, {"Comptelettres", -1, -1, 41, 0, 160},
        {"Poids", 26, 0, 9, 0, 160},   {"Heure", 0, 1, 32, 0, 160},
        {"[]", -1, 1, 28, 0, 150},     {"Evalue", 1, 0, 1, 0x21, 160},
        {":=", -1, 0, 12, 0x20, 10},   {"@Tuserfct", 0, 0, 0, 0x05, 160},
        {",", 0, 0, 0, 0, 20},
    };
    // Counts, shape, flags and priority are read as the entry holds them after construction.
    for (const Case& c : cases) {
        const LXOperateur* e = cat.getLXOper(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->nOperands, c.nOperands) << c.name;
        EXPECT_EQ(e->nResults, c.nResults) << c.name;
        EXPECT_EQ(e->shape, c.shape) << c.name;
        EXPECT_EQ(e->flags, c.flags) << c.name;
        EXPECT_EQ(e->priority, c.priority) << c.name;
    }
}

TEST(Catalogue, OperandFlagsByPosition) {
    LXcatalogue cat;
    struct Case {
        const char* definition;
        int position;
        std::int32_t flags;
    } cases[] = {
        {"DEFegal", 0, 38},      {"DEFegal", 1, 5},       {"DEFegal", 2, -1},      {"DEF-0-V-R", 0, 1},
        {"DEF-0-V-R", 1, -1},    {"DEFnarg1ret", 0, 1},   {"DEFnarg1ret", 1, 13},  {"DEFnarg1ret", 40, 13},
        {"DEF-0-VCV-R", 2, 1},   {"DEF-0-VCC-R", 2, 5},   {"DEFchangevar", 0, 34}, {"DEFindexlv", 1, 1},
        {"DEFtableaulv", 0, 34}, {"DEFtableaulv", 5, 13}, {"DEFegalm", 3, 46},     {"DEF-0-0-R", 0, -1},
    };
    // Past the defined positions, some definitions return -1 (DEFegal at 2, DEF-0-V-R at 1).
    // DEFnarg1ret instead repeats 13 for position 1 and position 40 alike.
    for (const Case& c : cases) {
        const AXTargdef* d = cat.getAXTdef(c.definition);
        ASSERT_NE(d, nullptr) << c.definition;
        EXPECT_EQ(d->operandFlags(c.position), c.flags) << c.definition << " position " << c.position;
    }
}

TEST(Catalogue, LastOperandTakesTheLastGroupWhenAsked) {
    // The cases below show flagsAt(position, used) giving the first group at position 0 and 5 at
    // the last position of a use of 1 or 2. Position 3 of a use of 2 gives -1.
    AXTside side{2, 3, {2, 1}, {1 | kAXLastGroup, 5}};
    EXPECT_EQ(side.flagsAt(0, 2), 1 | kAXLastGroup);
    EXPECT_EQ(side.flagsAt(1, 1), 5);  // the last of a shorter use
    EXPECT_EQ(side.flagsAt(2, 2), 5);
    EXPECT_EQ(side.flagsAt(3, 2), -1);
}

TEST(Catalogue, UserFunctions) {
    LXcatalogue cat;
    struct Case {
        const char* name;
        int parameters, results;
        bool isThread;
        std::vector<std::string> variants;
        std::int32_t shape;
    } cases[] = {
        {"f", 2, 1, false, {"°f°", "°f", "f°"}, 41},
        {"g", 0, 1, false, {}, 33},
        {"h", 1, 2, false, {"°h"}, 33},
        {"t", 3, 0, true, {"°t°", "°t"}, 41},
    };
    for (const Case& c : cases) {
        // addUserFunction returns 0 on success. The entry's definition is then named "0" followed
        // by the function name.
        ASSERT_EQ(cat.addUserFunction(c.name, c.parameters, c.results, c.isThread), 0) << c.name;
        const LXOperateur* e = cat.getLXOper(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->LXOAXTname, std::string("0") + c.name);
        EXPECT_EQ(e->nOperands, c.parameters);
        EXPECT_EQ(e->nResults, c.results);
        EXPECT_EQ(e->definition->shape, c.shape) << c.name;
        // Thread functions get flags 0x05 and handler __Tuserfct; the others get 0x03 and
        // __userfct. All of them get priority 160.
        EXPECT_EQ(e->flags, c.isThread ? 0x05u : 0x03u) << c.name;
        EXPECT_EQ(std::string(e->handlerName), c.isThread ? "__Tuserfct" : "__userfct");
        EXPECT_EQ(e->priority, 160);
        std::vector<std::string> expected;
        for (const std::string& v : c.variants) expected.push_back(cp(v));
        // The variants follow the counts: 2 parameters give three variants, 1 parameter gives
        // "°h", none gives no variant, and the 3-parameter thread function gives two.
        EXPECT_EQ(variantsAfter(cat, c.name), expected) << c.name;
    }
    // The definition "0f" exists now: the name is reserved.
    EXPECT_EQ(cat.addUserFunction("f", 1, 1, false), 91);
}

TEST(Catalogue, EntryPointGoesToTheFirstEntryOfTheName) {
    LXcatalogue cat;
    ASSERT_EQ(cat.addUserFunction("f", 1, 1, false), 0);
    const LXOperateur* f = cat.getLXOper("f");
    token* marker = reinterpret_cast<token*>(&cat);  // only compared, never read
    // A copy outside the catalogue that shares only its name with "f".
    LXOperateur sameName = *f;
    // The entry point is set on the catalogue's first entry of that name, not on the copy passed
    // in.
    cat.setEntryPoint(sameName, marker);
    EXPECT_EQ(f->entry, marker);
    // The variant "°f" keeps no entry point of its own.
    EXPECT_EQ(cat.getLXOper(cp("°f"))->entry, nullptr);
    cat.setEntryPoint(*f, nullptr);
    // Passing nullptr leaves the entry point already set.
    EXPECT_EQ(f->entry, marker);
}

// The handler of an entry whose operation is not written, and of the two
// entries that never run.
TEST(Catalogue, UnbuiltHandlerEndsTheRunNamingTheEntry) {
    LXcatalogue cat;
    alignas(64) char thread[64] = {};  // never looked at
    // A default-constructed entry that is not in the catalogue. Only its name and handler name are
    // set.
    LXOperateur pending;
    pending.name = "=";
    pending.handlerName = "affecte";
    const LXOperateur* filter = cat.getLXOper("__filtre");
    const LXOperateur* comma = cat.getLXOper(",");
    EXPECT_EQ(filter->handler, &handlerNotBuilt);
    EXPECT_EQ(comma->handler, &handlerNotBuilt);
    EXPECT_EQ(cat.getLXOper(cp("°Max")), nullptr);  // variadic: no variant
    struct Case {
        const LXOperateur* entry;
        std::string message;
    } cases[] = {
        {&pending, cp("l'entrée \"=\" du catalogue attend son gestionnaire ZAVThread::affecte")},
        {filter, cp("l'entrée \"__filtre\" du catalogue n'a pas de gestionnaire")},
        {comma, cp("l'entrée \",\" du catalogue n'a pas de gestionnaire")},
    };
    for (const Case& c : cases) {
        try {
            // handlerNotBuilt throws std::logic_error. When the entry has a handler name, the
            // message names the ZAVThread handler it waits for; otherwise it says there is none.
            handlerNotBuilt(*reinterpret_cast<ZAVThread*>(thread), nullptr, nullptr, *c.entry);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << c.entry->name;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
