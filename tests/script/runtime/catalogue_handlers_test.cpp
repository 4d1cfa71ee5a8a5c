// Every entry of the catalogue reaches its own handler: none still stands on
// `handlerNotBuilt`, except "," and "__filtre", which the language never
// calls (the first separates operands, the second names the expert search's
// filter) and whose rows therefore name no handler.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "script/front/catalogue_table.h"
#include "script/front/handlers.h"

namespace {

bool callable(const LXrow& row) { return std::string_view(row.handlerName) != ""; }

TEST(CatalogueHandlers, EveryCalledEntryHasItsOwnHandler) {
    std::vector<std::string> waiting, uncalled;
    for (const LXrow& row : entryRows()) {
        if (!callable(row))
            uncalled.emplace_back(row.name);
        else if (row.handler == handlerNotBuilt || row.handler == nullptr)
            waiting.push_back(std::string(row.name) + " (" + row.handlerName + ")");
    }
    EXPECT_EQ(waiting, std::vector<std::string>{}) << "entries still waiting for their handler";
    EXPECT_EQ(uncalled, (std::vector<std::string>{"__filtre", ","}));
}

// The list variants take the handlers of the internal entries, so they are
// reached as soon as those are.
TEST(CatalogueHandlers, ListVariantsReachTheInternalHandlers) {
    LXcatalogue catalogue;
    const std::string degree = "\xB0";  // "°" in the engine's code page
    for (const std::string& name : {degree + "Anagramme", degree + "Boggle" + degree, degree + "Fichierliste",
                                    degree + "Shell", "Inclus" + degree, degree + "Masque"}) {
        const LXOperateur* variant = catalogue.getLXOper(name);
        ASSERT_NE(variant, nullptr) << name;
        EXPECT_NE(variant->handler, handlerNotBuilt) << name;
        ASSERT_NE(variant->base, nullptr) << name;
        EXPECT_NE(variant->base->handler, handlerNotBuilt) << name;
    }
}

}  // namespace
