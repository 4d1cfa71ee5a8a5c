// Walks of masks whose symbols carry no joker number, which the walk decides
// without the full matcher: the words found, and what the walk leaves in the
// result set (star and plus captures, joker bytes), set against the plain
// predicate tried on each word in turn, for whole walks and walks that stop
// at a full result set.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "globals.h"
#include "support/test_support.h"

namespace {

struct State {
    std::vector<std::string> words;
    std::array<std::string, ResultSet::kSlots> stars, pluses;
    std::array<std::uint8_t, ResultSet::kSlots> jokers{};
    bool operator==(const State&) const = default;
};

State leftBehind(std::vector<std::string> words) {
    State s;
    s.words = std::move(words);
    for (int n = 0; n < ResultSet::kSlots; ++n) {
        s.stars[std::size_t(n)] = *Rset->GetSlot2(n);
        s.pluses[std::size_t(n)] = *Rset->GetSlot3(n);
    }
    s.jokers = Rset->jokers;
    return s;
}

// Words from minLen to maxLen letters after the continuation word.
struct Window {
    int minLen = 1, maxLen = 99;
    std::string after;
};

State walked(test::Engine& e, int filter, const std::string& mask, const Window& window = {}) {
    std::string value = mask;
    char cont[100] = {};
    std::snprintf(cont, sizeof cont, "%s", window.after.c_str());
    EXPECT_EQ(e->Explore(value.data(), window.minLen, window.maxLen, filter, cont, 0, 0), 0);
    return leftBehind(e.results(0));
}

// Each word in turn, joker bytes cleared, tried by the predicate itself; the
// walk ends on the word the full result set refuses.
State oneByOne(int filter, const std::string& mask, int capacity, const Window& window = {}) {
    Rset->Init(Dico);
    SearchContext search{*Rset};
    std::vector<std::string> found;
    for (const cell* c = Dico->first(); c != nullptr; c = c->next) {
        if (std::string(c->word()) <= window.after) continue;
        Rset->RazJoker1();
        if (c->len < window.minLen || c->len > window.maxLen) continue;
        if (!(Dico->*dico::filters[std::size_t(filter)])(search, c->word(), mask.c_str(), 0, 0)) continue;
        if (int(found.size()) == capacity) break;
        found.emplace_back(c->word());
    }
    return leftBehind(found);
}

std::vector<std::string> words() {
    std::mt19937 random(3);
    const std::string letters = "ABEST";
    std::set<std::string> out;
    while (out.size() < 3000) {
        std::string w;
        for (std::size_t len = 1 + random() % 9; w.size() < len;) w += letters[random() % letters.size()];
        out.insert(w);
    }
    return {out.begin(), out.end()};
}

// Words of the letters of `others` and of the masks' letters, half of each,
// so that the masks still match often whatever the size of the alphabet.
std::vector<std::string> wordsOver(const std::string& others, unsigned seed) {
    std::mt19937 random(seed);
    const std::string masks = "ABEST";
    std::set<std::string> out;
    while (out.size() < 3000) {
        std::string w;
        for (std::size_t len = 1 + random() % 12; w.size() < len;) {
            const std::string& from = random() % 2 == 0 ? masks : others;
            w += from[random() % from.size()];
        }
        out.insert(w);
    }
    return {out.begin(), out.end()};
}

const char* const kMasks[] = {"*E*E*E*", "*E*",   "*E*E*E*E*", "*E*E*E*E*E*", "*TES", "?A?S?",  "BE*S", "*AB*", "*A?B*",
                              "+A+",     "A+*B",  "??*??",     "**",          "*+*",  "+",      "?",    "*",    "A*B*A",
                              "*S*S*S*", "*T+E*", "S+",        "+S*T",        "?*?",  "EEEEEE", "*AA*", "X*"};

TEST(PlainMaskWalk, SameWordsAndSameStateAsThePredicate) {
    for (int capacity : {5000, 7}) {
        test::Engine e(words(), unsigned(capacity));
        for (int filter : {4, 5}) {
            for (const char* mask : kMasks) {
                SCOPED_TRACE(std::string(filter == 4 ? "masque " : "saufmasque ") + mask + " capacity " +
                             std::to_string(capacity));
                State walk = walked(e, filter, mask);
                State reference = oneByOne(filter, mask, capacity);
                EXPECT_EQ(walk.words, reference.words);
                EXPECT_EQ(walk.stars, reference.stars);
                EXPECT_EQ(walk.pluses, reference.pluses);
                EXPECT_EQ(walk.jokers, reference.jokers);
            }
        }
    }
}

// Alphabets whose letter counts take one to five vector words, and full
// result sets that stop the walk at any place of the cells it decides
// together (64 at a time): the first, the last, just after a group.
TEST(PlainMaskWalk, EveryVectorWidthAndAFullSetAnywhere) {
    struct Alphabet {
        std::string letters;
        int vecWords;
    } alphabets[] = {
        {"ABEST", 1},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", 3},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 4},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#@$%&=!<>", 5},
    };
    const char* const masks[] = {"*E*E*E*", "*E*", "*E*E*", "*TES", "?A?S?", "*A?B*", "+S*T", "*", "X*", "*T*T*T*T*"};
    for (std::size_t a = 0; a < std::size(alphabets); ++a) {
        std::vector<std::string> list = wordsOver(alphabets[a].letters, unsigned(a + 11));
        for (int capacity : {5000, 1, 63, 64, 65, 129, 700}) {
            test::Engine e(list, unsigned(capacity));
            ASSERT_EQ(Dico->vecWords, alphabets[a].vecWords) << Dico->JeuDeLettres;
            for (int filter : {4, 5}) {
                for (const char* mask : masks) {
                    SCOPED_TRACE(std::string(filter == 4 ? "masque " : "saufmasque ") + mask + " capacity " +
                                 std::to_string(capacity) + " alphabet " + alphabets[a].letters);
                    EXPECT_EQ(walked(e, filter, mask), oneByOne(filter, mask, capacity));
                    EXPECT_EQ(walked(e, filter, mask, {2, 7, "B"}), oneByOne(filter, mask, capacity, {2, 7, "B"}));
                }
            }
        }
    }
}

// The walk reads a cell only when its word may be added; the length window
// and the continuation word still hold, and the state left behind is that of
// the last word looked at, whether its length let the mask be tried or not.
TEST(PlainMaskWalk, LengthWindowAndContinuationWord) {
    const Window windows[] = {{1, 99, "B"}, {3, 5, ""}, {7, 99, "AT"}, {2, 2, ""}, {1, 6, "TTSEBA"}, {9, 99, "TTTT"}};
    for (int capacity : {5000, 7}) {
        test::Engine e(words(), unsigned(capacity));
        for (int filter : {4, 5}) {
            for (const char* mask : {"*E*E*E*", "*E*", "*T*T*T*T*", "*TES", "?A?S?", "*S*S*S*", "X*"}) {
                for (const Window& w : windows) {
                    SCOPED_TRACE(std::string(filter == 4 ? "masque " : "saufmasque ") + mask + " capacity " +
                                 std::to_string(capacity) + " lengths " + std::to_string(w.minLen) + ".." +
                                 std::to_string(w.maxLen) + " after " + w.after);
                    EXPECT_EQ(walked(e, filter, mask, w), oneByOne(filter, mask, capacity, w));
                }
            }
        }
    }
}

}  // namespace
