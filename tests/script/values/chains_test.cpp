// Chains of tokens: appending and cutting at both ends, the token stack, and the
// instruction dump packed in log lines.
#include "script/values/chains.h"

#include "script/values/token.h"
#include "values_fixture.h"

namespace values_test {
namespace {

using ChainsTest = ValuesTest;

// A token holding the number n, with code 0.
token* num(std::int64_t n) { return new token(n, 0); }

// Walks the next links from head and joins each token's text with a trailing space, so tokens 1,
// 2, 3 give "1 2 3 ".
std::string texts(const token* head) {
    std::string out;
    for (const token* t = head; t != nullptr; t = t->next) out += std::string(t->get_string()) + " ";
    return out;
}

TEST_F(ChainsTest, ListeEnds) {
    liste l;
    EXPECT_EQ(l.headcut(), nullptr);
    EXPECT_EQ(l.tailcut(), nullptr);
    l.add(num(1));
    token* chain = num(2);
    chain->next = num(3);
    // append takes a whole linked chain, so both 2 and 3 join after 1, and the list reads 1 2 3 4.
    l.append(chain);
    l.add(num(4));
    EXPECT_EQ(texts(l.head), "1 2 3 4 ");
    EXPECT_EQ(l.tail->get_long(), 4);

    std::unique_ptr<token> last(l.tailcut());
    EXPECT_EQ(last->get_long(), 4);
    EXPECT_EQ(l.tail->get_long(), 3);
    std::unique_ptr<token> first(l.headcut());
    EXPECT_EQ(first->get_long(), 1);
    EXPECT_EQ(first->next, nullptr);
    // After headcut took 1, the list was 2 3; remove takes the head, leaving "3 ".
    l.remove();
    EXPECT_EQ(texts(l.head), "3 ");
    std::unique_ptr<token> only(l.tailcut());
    EXPECT_EQ(l.head, nullptr);
    EXPECT_EQ(l.tail, nullptr);
}

TEST_F(ChainsTest, PileOrder) {
    pile p;
    for (int i = 1; i <= 5; ++i) p.push(num(i), i == 5 ? 72 : 0);
    EXPECT_EQ(p.top()->code(), 72);
    // Pushing 1 to 5 puts 5 on top, so the stack reads 5 4 3 2 1; swap exchanges the top two.
    p.swap();
    EXPECT_EQ(texts(p.head), "4 5 3 2 1 ");
    p.pop();
    // The plain pop drops 4, then pop(2) drops 5 and 3.
    p.pop(2);
    EXPECT_EQ(texts(p.head), "2 1 ");
    std::unique_ptr<token> top(p.cut());
    EXPECT_EQ(top->get_long(), 2);
    // Asking for more pops than there are tokens empties the stack; pop and swap on an empty stack
    // are then called as well.
    p.pop(10);
    EXPECT_TRUE(p.empty());
    p.pop();
    p.swap();
}

TEST_F(ChainsTest, DumpPacksElementsInLinesOf1024) {
    liste l;
    l.add(new token(std::string_view("a\r\nb"), 6));
    for (int i = 0; i < 300; ++i) l.add(num(i));
    l.zavdump();
    ASSERT_GE(logs().size(), 2u);
    // The line ends inside the text are dropped in the dump, so "a\r\nb" shows as {ab}.
    EXPECT_EQ(logs()[0].substr(0, 13), "{ab} {0} {1} ");
    std::string all;
    for (const std::string& line : logs()) {
        EXPECT_LE(line.size(), 1024u);
        all += line;
    }
    EXPECT_EQ(all.substr(all.size() - 6), "{299} ");

    recorder.clear();
    liste one;
    one.add(new token(std::string_view("x"), 1));
    // With a naming function, each element shows its code's name before its text.
    one.zavdump([](std::uint8_t code) { return code == 1 ? "ide" : "ERR"; });
    EXPECT_EQ(logs(), std::vector<std::string>{"{ide,x} "});
}

}  // namespace
}  // namespace values_test
