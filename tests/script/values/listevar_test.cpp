// Variable tables: the hash, sorted chains, lookup, creation, removal, loop
// contexts, statistics and the dump of variables.
#include "script/values/listevar.h"

#include <thread>

#include "platform/engine_flags.h"
#include "script/values/loop_contexts.h"
#include "script/values/phtoken.h"
#include "values_fixture.h"

namespace values_test {
namespace {

using ListevarTest = ValuesTest;

// The bucket is built byte by byte: the running value is multiplied by 127 and XORed with each
// byte taken as a signed char, then reduced modulo the table size. For "ab" this gives 97 * 127 =
// 12319, then 12319 ^ 98 = 12413, and 12413 % 1000000 = 12413. An empty name lands in bucket 0.
TEST_F(ListevarTest, HashOfNames) {
    struct Case {
        const char* name;
        int size;
        std::uint32_t bucket;
    };
    const Case cases[] = {
        {"", 11, 0},
        {"a", 1009, 97},
        {"ab", 1000000, (97u * 127u ^ 98u) % 1000000u},
        // Bytes above 127 count as negative: "°" is -80.
        {"\xB0", 200003, std::uint32_t(-80) % 200003u},
        {"x\xB0", 7, ((120u * 127u) ^ std::uint32_t(-80)) % 7u},
    };
    for (const Case& c : cases) {
        // Each case builds its own table, so that the modulus is that case's size.
        listevar table(c.size);
        EXPECT_EQ(table.hash(c.name), c.bucket) << c.name;
    }
}

TEST_F(ListevarTest, ChainsStaySortedAndLookupStopsAtAGreaterName) {
    listevar table(1);  // one bucket: every name in one chain
    // "abd" is given twice: the second call finds the existing record, so the count stays at four.
    for (const char* name : {"abd", "b", "abc", "a", "abd"}) table.addvar(name);
    std::vector<std::string> order;
    // for_each walks the single chain in its stored order, which shows the sorted insertion.
    table.for_each([&](variable* v) { order.emplace_back(v->name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"a", "abc", "abd", "b"}));
    EXPECT_EQ(table.count(), 4);

    EXPECT_NE(table.cherche("abc"), nullptr);
    // The walk passes "abc" and stops at "abd", the first greater name, so "abca" is reported
    // missing. "c" runs off the end of the chain.
    EXPECT_EQ(table.cherche("abca"), nullptr);
    EXPECT_EQ(table.cherche("c"), nullptr);
    EXPECT_EQ(table.addvar("abc"), table.cherche("abc"));  // found, not created again

    // remove reports true only while the name is present, so a second removal of the same name
    // returns false.
    EXPECT_TRUE(table.remove("abc"));
    EXPECT_FALSE(table.remove("abc"));
    EXPECT_EQ(table.cherche("abc"), nullptr);
    EXPECT_NE(table.cherche("abd"), nullptr);
    EXPECT_TRUE(table.remove("a"));
    EXPECT_TRUE(table.remove("b"));
    // Only "abd" remains of the four names.
    EXPECT_EQ(table.count(), 1);
}

// Byte 0xE9 is 233 as unsigned and -23 as signed. It sorts after 'z' (122) only under unsigned
// comparison, even though the hash reads the same byte as signed.
TEST_F(ListevarTest, NamesCompareAsUnsignedBytes) {
    listevar table(1);
    table.addvar("\xE9t\xE9");
    table.addvar("z");
    std::vector<std::string> order;
    table.for_each([&](variable* v) { order.emplace_back(v->name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"z", "\xE9t\xE9"}));
}

// A name that begins with an underscore goes into the second table given to add_var. Any other
// name goes into the first.
TEST_F(ListevarTest, VariablesOfATokenGoToTheirTable) {
    listevar locals(1009), globals(200003);
    token underscore(std::string_view("_total"), 1);
    token plain(std::string_view("total"), 1);
    variable* v = underscore.add_var(&locals, &globals);
    EXPECT_EQ(v, globals.cherche("_total"));
    EXPECT_EQ(locals.cherche("_total"), nullptr);
    variable* local = plain.add_var(&locals, &globals);
    EXPECT_EQ(local, locals.cherche("total"));
    EXPECT_EQ(globals.cherche("total"), nullptr);

    // A token that already holds a variable returns it and creates nothing.
    token resolved(v, tkcode::advc);  // already a variable: that variable
    EXPECT_EQ(resolved.add_var(&locals, &globals), v);
    token empty(std::string_view(""), 1);
    // An empty name yields null and adds nothing to either table.
    EXPECT_EQ(empty.add_var(&locals, &globals), nullptr);
}

// addvar<T> creates a record of type T. Each get_contexteX accessor returns non-null only for a
// record of its own kind.
TEST_F(ListevarTest, LoopContextsAreVariablesOfTheirKind) {
    listevar table(1009);
    variable* dic = table.addvar<contextedic>("17");
    variable* fic = table.addvar<contextefic>("23");
    variable* lst = table.addvar<contextelst>("31");
    variable* dcb = table.addvar<contextedcb>("/tmp/x");
    ASSERT_NE(dic->get_contextedic(), nullptr);
    EXPECT_EQ(dic->get_contextefic(), nullptr);
    EXPECT_NE(fic->get_contextefic(), nullptr);
    EXPECT_NE(lst->get_contextelst(), nullptr);
    EXPECT_NE(dcb->get_contextedcb(), nullptr);
    // These are the starting states of a new context: firstPass and openNeeded set, and maxLen at
    // 99.
    EXPECT_TRUE(lst->get_contextelst()->firstPass);
    EXPECT_TRUE(fic->get_contextefic()->openNeeded);
    EXPECT_EQ(dic->get_contextedic()->maxLen, 99);

    ZavProgress progress{};
    // set_pb stores the progress pointer in the context. On a variable with no context the call
    // has no effect.
    dic->set_pb(&progress);
    EXPECT_EQ(dic->get_contextedic()->pb, &progress);
    table.addvar("plain")->set_pb(&progress);  // ignored by a plain variable

    // When the name already exists, the record is returned unchanged and keeps its first kind
    // (contextedic), even though contextelst is asked for.
    EXPECT_EQ(table.addvar<contextelst>("17"), dic);  // an existing name keeps its record
    // open returns false for a path that cannot be opened, rather than ending the run.
    EXPECT_FALSE(dcb->get_contextedcb()->open("/nonexistent/file"));
}

// Ten buckets keep the bucket of each one-letter name easy to trace from its character code.
TEST_F(ListevarTest, Statistics) {
    listevar table(10);
    for (const char* name : {"a", "b", "c", "d"}) table.addvar(name);
    // Buckets: a=97%10=7, b=8, c=9, d=0; then "k"=107%10=7 joins "a".
    table.addvar("k");
    table.stats();
    // Four non-empty buckets (0, 7, 8, 9) give "4 souches", and bucket 7 holds both "a" and "k".
    // cp1252 re-encodes the expected text to match the encoding of the log.
    EXPECT_EQ(lastLog(), cp1252("5 variables, 4 souches, 2 variables à la plus longue souche"));
}

// With one bucket, the dump follows name order: futur, long, n, s, vide. "futur" (a pending
// result) and "vide" (no value) print no line, which leaves three lines.
TEST_F(ListevarTest, DumpOfVariables) {
    listevar table(1);
    PrivateHeap& h = heap;
    table.addvar("n")->set_value(new (&h) phtoken(&h, std::int64_t(3), 0));
    table.addvar("s")->set_value(new (&h) phtoken(&h, std::string_view("mot")));
    table.addvar("vide");
    table.addvar("long")->set_value(new (&h) phtoken(&h, std::string_view(std::string(2000, 'x'))));
    table.addvar("futur")->set_value(new (&h) tokenfutur(&h, nullptr, 3, 0));
    table.dumpvar(4);
    ASSERT_EQ(logs().size(), 3u);
    // The prefix `[Trace:4] long = "` is 18 characters long. The line is cut at 1020 characters
    // (18 + 1002 'x') and "..." is added, which makes 1023.
    std::string longLine = "[Trace:4] long = \"" + std::string(1020 - 18, 'x') + "...";
    EXPECT_EQ(logs()[0], longLine);
    EXPECT_EQ(logs()[0].size(), 1023u);
    EXPECT_EQ(logs()[1], "[Trace:4] n = 3");
    EXPECT_EQ(logs()[2], "[Trace:4] s = \"mot\"");

    recorder.clear();
    // With the stop flag raised, dumpvar returns before it logs anything. The flag is cleared
    // again so later tests are not affected.
    user_want_stop = true;
    table.dumpvar(4);
    user_want_stop = false;
    EXPECT_TRUE(logs().empty());
}

TEST_F(ListevarTest, ASharedTableTakesVariablesFromSeveralThreads) {
    // The second argument marks the table as shared between threads.
    listevar globals(101, true);
    auto fill = [&globals](char prefix) {
        for (int i = 0; i < 2000; ++i) {
            std::string name = std::string(1, prefix) + std::to_string(i % 500);
            globals.addvar(name);
            globals.cherche(name);
        }
    };
    // Two threads use the prefix 'a', so they race to add the same 500 names. Each name must still
    // be created once: 500 'a' names plus 500 'b' names make 1000.
    std::thread a(fill, 'a'), b(fill, 'b'), c(fill, 'a');
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(globals.count(), 1000);
}

TEST_F(ListevarTest, ALongChainOfVariablesIsDestroyedWithoutRecursion) {
    listevar table(1);
    variable* head = nullptr;
    // Built by hand at the head of one chain: sorted insertion would take quadratic time.
    for (int i = 0; i < 200000; ++i) {
        auto* v = new variable("v");
        v->next = head;
        head = v;
    }
    // Deleting the head frees the whole chain through next. A destructor that recursed once per
    // link would go 200000 calls deep here.
    delete head;
}

}  // namespace
}  // namespace values_test
