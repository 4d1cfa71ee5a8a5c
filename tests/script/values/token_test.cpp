// Tokens: conversions and comparisons across the nine kinds, printed forms, text
// buffers in a private heap, copies and references, pending results.
#include "script/values/token.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "script/values/listevar.h"
#include "script/values/phtoken.h"
#include "script/values/vecteur.h"
#include "values_fixture.h"

namespace values_test {
namespace {

// An instruction as the code generator makes it: a token with a number.
class Numbered : public token {
public:
    // A token holding the integer 0 that reports a fixed number through get_numtoken. A reference
    // to it prints as "@ " followed by that number.
    explicit Numbered(int number) : token(std::int64_t(0), 0), number_(number) {}
    int get_numtoken() const override { return number_; }

private:
    int number_;
};

class TokenTest : public ValuesTest {
protected:
    // Every helper builds a phtoken in the fixture's heap and keeps it in `kept`, so it is deleted
    // at the end of the test and its memory goes back to that heap.
    token* text(std::string_view s) { return keep(new (&heap) phtoken(&heap, s)); }
    token* integer(std::int64_t v, std::uint8_t code = 0) { return keep(new (&heap) phtoken(&heap, v, code)); }
    token* real(double v) { return keep(new (&heap) phtoken(&heap, v)); }
    token* list(std::initializer_list<token*> elements) {
        auto* v = new (&heap) vecteur(&heap);
        // Elements are taken out of `kept` because the list now owns them. Otherwise each element
        // would be deleted twice.
        for (token* e : elements) v->add(release(e));
        return keep(new (&heap) phtoken(&heap, v));
    }
    token* keep(token* t) {
        kept.emplace_back(t);
        return t;
    }
    // Hands a kept token over to a list.
    token* release(token* t) {
        // A token that was never kept is returned as is.
        for (auto& k : kept)
            if (k.get() == t) return k.release();
        return t;
    }

    std::vector<std::unique_ptr<token>> kept;
    // The name printed by the variable cases and the refused-order messages.
    variable var{"compteur"};
    // A variable table of 11 buckets. A token holding it prints as "LISTVAR".
    listevar table{11};
    LXOperateurBase entry{"Anagramme", nullptr};
    // Reached through a tkpt reference, this prints as "@ 14".
    Numbered instruction{14};
};

// Each case shows one kind through all three conversions. Text is read for a leading number, reals
// go to integers by dropping the fraction (-2.7 gives -2), and 1e300 saturates at the largest
// int64.
TEST_F(TokenTest, ConversionsOfEveryKind) {
    struct Case {
        const char* what;
        std::function<token*()> make;
        std::int64_t asLong;
        double asDouble;
        const char* asString;  // null: no text
    };
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"leading digits", [&] { return text("12abc"); }, 12, 12, "12abc"},
        {"signed real text", [&] { return text("  -7.5x"); }, -7, -7.5, "  -7.5x"},
        {"no digits", [&] { return text("abc"); }, 0, 0, "abc"},
        {"empty text", [&] { return text(""); }, 0, 0, ""},
        {"integer", [&] { return integer(42); }, 42, 42, "42"},
        {"negative integer", [&] { return integer(-9000000000); }, -9000000000, -9e9, "-9000000000"},
        {"hexadecimal", [&] { return integer(255, tkcode::hex); }, 255, 255, "#FF"},
        {"negative hexadecimal", [&] { return integer(-1, tkcode::hex); }, -1, -1, "#FFFFFFFFFFFFFFFF"},
        {"real", [&] { return real(-2.7); }, -2, -2.7, "-2.700000"},
        {"real rounds to six places", [&] { return real(0.1234567); }, 0, 0.1234567, "0.123457"},
        {"huge real", [&] { return real(1e300); }, max, 1e300, "1e+300"},
        {"list",
         [&] {
             return list({integer(1), text("a")});
         },
         0, 0, "{1,a}"},
        {"variable", [&] { return keep(new token(&var, tkcode::adv)); }, 0, 0, "compteur"},
        {"reference", [&] { return keep(new token(&instruction, tkcode::tkpt)); }, 0, 0, "@ 14"},
        {"variable table", [&] { return keep(new token(&table)); }, 0, 0, "LISTVAR"},
        {"catalogue entry", [&] { return keep(new token(&entry, 62)); }, 0, 0, "Anagramme"},
        {"none", [&] { return keep(new token()); }, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        token* t = c.make();
        EXPECT_EQ(t->get_long(), c.asLong);
        EXPECT_DOUBLE_EQ(t->get_double(), c.asDouble);
        if (c.asString == nullptr) {
            EXPECT_EQ(t->get_string(), nullptr);
        } else {
            EXPECT_STREQ(t->get_string(), c.asString);
        }
    }
}

TEST_F(TokenTest, NotANumberConvertsToZero) {
    EXPECT_EQ(real(std::nan(""))->get_long(), 0);
    // -1e30 is below the int64 range and clamps to the minimum.
    EXPECT_EQ(real(-1e30)->get_long(), std::numeric_limits<std::int64_t>::min());
}

// Equality never refuses and answers false for unlike kinds. The four orderings end the run when
// the kinds cannot be ordered.
TEST_F(TokenTest, ComparisonsAcrossKinds) {
    enum Order { less, same, greater, refused };
    struct Case {
        const char* what;
        std::function<token*()> left, right;
        bool equal;
        Order order;
        const char* message = nullptr;  // for refused orders: the texts of the two values
    };
    const Case cases[] = {
        {"texts", [&] { return text("abc"); }, [&] { return text("abd"); }, false, less},
        {"equal texts", [&] { return text("abc"); }, [&] { return text("abc"); }, true, same},
        {"texts by unsigned bytes", [&] { return text("\xE9"); }, [&] { return text("z"); }, false, greater},
        {"capitals first", [&] { return text("B"); }, [&] { return text("a"); }, false, less},
        {"prefix", [&] { return text("ab"); }, [&] { return text("abc"); }, false, less},
        {"integers", [&] { return integer(3); }, [&] { return integer(3); }, true, same},
        {"integers beyond a double's precision", [&] { return integer(9007199254740993); },
         [&] { return integer(9007199254740992); }, false, greater},
        {"integer and real", [&] { return integer(3); }, [&] { return real(3.0); }, true, same},
        {"real and integer", [&] { return real(2.5); }, [&] { return integer(2); }, false, greater},
        {"hexadecimal and decimal", [&] { return integer(255, tkcode::hex); }, [&] { return integer(255); }, true,
         same},
        {"text and integer", [&] { return text("3"); }, [&] { return integer(3); }, false, refused, "3 %s 3"},
        {"real and text", [&] { return real(1.5); }, [&] { return text("x"); }, false, refused, "1.500000 %s x"},
        {"shorter list",
         [&] {
             return list({integer(1), integer(2)});
         },
         [&] {
             return list({integer(1), integer(2), integer(0)});
         },
         false, less},
        {"empty lists", [&] { return list({}); }, [&] { return list({}); }, true, same},
        {"empty and non-empty", [&] { return list({}); }, [&] { return list({integer(1)}); }, false, less},
        {"first unequal pair",
         [&] {
             return list({integer(1), integer(9)});
         },
         [&] {
             return list({integer(2), integer(0), integer(0)});
         },
         false, less},
        {"nested lists", [&] { return list({list({text("a")})}); }, [&] { return list({list({text("a")})}); }, true,
         same},
        {"mixed numbers in lists", [&] { return list({integer(1)}); }, [&] { return list({real(1.0)}); }, true, same},
        {"unorderable elements",
         [&] {
             return list({integer(1), text("a")});
         },
         [&] {
             return list({integer(1), integer(2)});
         },
         false, refused, "a %s 2"},
        {"list and text", [&] { return list({}); }, [&] { return text("{}"); }, false, refused, "{} %s {}"},
        {"variables", [&] { return keep(new token(&var, 0)); }, [&] { return keep(new token(&var, 0)); }, false,
         refused, "compteur %s compteur"},
    };
    const char* ops[] = {">", "<", ">=", "<="};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        token* a = c.left();
        token* b = c.right();
        EXPECT_EQ(a->egal(b), c.equal);
        EXPECT_EQ(a->different(b), !c.equal);
        if (c.order == refused) {
            const std::function<bool()> calls[] = {[&] { return a->superieur(b); }, [&] { return a->inferieur(b); },
                                                   [&] { return a->supegal(b); }, [&] { return a->infegal(b); }};
            for (int i = 0; i < 4; ++i) {
                char text[200];
                // The message template holds the two texts around %s. Each operator in turn is put
                // in that place.
                std::snprintf(text, sizeof text, c.message, ops[i]);
                expectFin(calls[i], std::string("Opération ") + text + " impossible, types d'arguments incompatibles");
            }
            continue;
        }
        EXPECT_EQ(a->superieur(b), c.order == greater);
        EXPECT_EQ(a->inferieur(b), c.order == less);
        // supegal and infegal follow from the three-way order: true on same and on greater (or
        // less).
        EXPECT_EQ(a->supegal(b), c.order != less);
        EXPECT_EQ(a->infegal(b), c.order != greater);
    }
}

// A 72-byte slot holds 71 characters and the null. The token record takes a second slot.
TEST_F(TokenTest, TextBuffersTakeOneSlotUpTo71Characters) {
    auto before = heap.counters();
    token* t = text(std::string(71, 'x'));
    EXPECT_EQ(t->capacity(), 71u);
    EXPECT_EQ(heap.counters().nPHget - before.nPHget, 2);  // the record and its text
    EXPECT_EQ(heap.counters().big, before.big);

    token* longer = text(std::string(72, 'x'));
    // 72 characters go to a large block of 144 bytes, twice the length needed, which leaves a
    // capacity of 143.
    EXPECT_EQ(longer->capacity(), 143u);  // 144 bytes from the large heap
    EXPECT_EQ(heap.counters().big - before.big, 1);
    EXPECT_EQ(heap.bigBytes(), 144u);
}

TEST_F(TokenTest, AppendingReusesTheBufferWhileItHasRoom) {
    token* t = text("abc");
    const char* buffer = t->get_string();
    // 3 + 68 = 71 characters still fit in the slot, so the buffer does not move.
    t->add_string(std::string(68, 'd'));
    EXPECT_EQ(t->get_string(), buffer);
    EXPECT_EQ(std::strlen(t->get_string()), 71u);
    t->add_string("e");  // 72 characters: a new buffer with slack
    // The new buffer is sized from the new length, 72 plus 71 to spare.
    EXPECT_EQ(t->capacity(), 72u + 71u);
    EXPECT_EQ(std::string(t->get_string()), "abc" + std::string(68, 'd') + "e");

    token* n = integer(12);
    n->add_string("ab");  // a number becomes the text of its printed form
    EXPECT_EQ(n->kind(), token::Kind::text);
    EXPECT_STREQ(n->get_string(), "12ab");

    token* self = text("ab");
    // Appending the token's own text gives the doubled text.
    self->add_string(self->get_string());
    EXPECT_STREQ(self->get_string(), "abab");
}

TEST_F(TokenTest, LongRunsOfAppendsDoubleTheBuffer) {
    token* t = text("");
    auto before = heap.counters();
    std::string expected;
    // 6667 pieces of "abc" and 13333 of "d" make 33334 characters.
    for (int i = 0; i < 20000; ++i) {
        const char* piece = i % 3 == 0 ? "abc" : "d";
        t->add_string(piece);
        expected += piece;
    }
    EXPECT_EQ(std::string(t->get_string()), expected);
    // 33 000 characters from buffers that at least double: a handful of blocks,
    // not one every 71 characters.
    EXPECT_LT(heap.counters().big - before.big, 20);
    // Only the current buffer is still held from the large heap: its capacity plus the null. Every
    // earlier buffer was returned.
    EXPECT_EQ(heap.bigBytes(), std::size_t(t->capacity()) + 1);
}

// The kept length follows every way a text changes, so that an append after it
// lands right after the last character.
TEST_F(TokenTest, AppendsAfterEveryKindOfChange) {
    struct Step {
        const char* what;
        void (*change)(token*);
        const char* after;  // the text once "+" is appended
    };
    const Step steps[] = {
        {"shorter text", [](token* t) { t->set_string(std::string_view("ab")); }, "ab+"},
        {"empty text", [](token* t) { t->set_string(std::string_view("")); }, "+"},
        {"repeated", [](token* t) { t->multiplie(2, "xyz"); }, "xyzxyz+"},
        {"integer", [](token* t) { t->set_long(42, 0); }, "42+"},
        {"real", [](token* t) { t->set_double(1.5); }, "1.500000+"},
        {"released", [](token* t) { t->release(); }, "+"},
        {"copy of another text",
         [](token* t) {
             token source(std::string_view("copie"), 0);
             t->init(&source, 0);
         },
         "copie+"},
    };
    // Each step starts from 400 characters in a large buffer and then shrinks, replaces or clears
    // the text. The "+" shows whether the stored length was updated.
    for (const Step& step : steps) {
        token* t = text(std::string(300, 'x'));
        t->add_string(std::string(100, 'y'));
        step.change(t);
        t->add_string("+");
        EXPECT_STREQ(t->get_string(), step.after) << step.what;
        EXPECT_EQ(std::strlen(t->get_string()), std::strlen(step.after)) << step.what;
    }
}

TEST_F(TokenTest, SettingAValueReleasesTheOldOne) {
    // The list holds a 200-character text in the large heap, so releasing the list can be seen in
    // bigBytes.
    token* t = list({text(std::string(200, 'x')), integer(1)});
    t->set_long(7, tkcode::hex);
    EXPECT_STREQ(t->get_string(), "#7");
    t->set_double(0.5);
    EXPECT_STREQ(t->get_string(), "0.500000");
    t->set_string("abc", 0);
    EXPECT_EQ(t->code(), 0);
    EXPECT_STREQ(t->get_string(), "abc");
    // The second argument limits how many characters are taken: only the first two.
    t->set_string("abcdef", 2);
    EXPECT_STREQ(t->get_string(), "ab");
    t->release();
    EXPECT_EQ(t->kind(), token::Kind::none);
    EXPECT_EQ(heap.bigBytes(), 0u);  // the list's array and long text went back
}

TEST_F(TokenTest, RepeatedText) {
    token* t = text("zz");
    t->multiplie(3, "ab");
    EXPECT_STREQ(t->get_string(), "ababab");
    // A count of zero leaves an empty text; a negative count ends the run.
    t->multiplie(0, "ab");
    EXPECT_STREQ(t->get_string(), "");
    expectFin([&] { t->multiplie(-1, "ab"); }, "(-1 * ab) interdit, multiplieur négatif");
}

TEST_F(TokenTest, CopiesAndReferences) {
    token* source = text("mot");
    token copy(source, 0);
    EXPECT_STREQ(copy.get_string(), "mot");
    // A copy with code 0 gets its own buffer.
    EXPECT_NE(copy.get_string(), source->get_string());  // a copy, not the same buffer

    token coded(source, tkcode::cte);
    EXPECT_EQ(coded.code(), tkcode::cte);
    // With a constant code, get_string2 adds quotes around the text.
    EXPECT_STREQ(coded.get_string2(), "\"mot\"");

    // Code tkpt makes a reference to the source instead of a copy.
    token ref(source, tkcode::tkpt);
    EXPECT_EQ(ref.kind(), token::Kind::reference);
    EXPECT_EQ(ref.get_ref(), source);
    phtoken heapRef(&heap, source, tkcode::tkpt);
    EXPECT_EQ(heapRef.get_ref(), source);

    token* l = list({text("a"), list({integer(2)})});
    token listCopy(l, 0);  // a compile-time token copies a list in the list's heap
    EXPECT_NE(listCopy.get_vecteur(), l->get_vecteur());
    EXPECT_TRUE(listCopy.egal(l));
    // The original's first element changes after the copy is made; the copy keeps "a".
    l->get_vecteur()->at(0)->set_string("b");
    EXPECT_STREQ(listCopy.get_string(), "{a,{2}}");
}

TEST_F(TokenTest, HeapCopiesOfListsLiveInTheCopysHeap) {
    PrivateHeap other(64, 1, nullptr);
    token* l = list({text("a"), list({integer(2)})});
    // The phtoken copy takes the other heap, so the list array and the nested list are built there
    // too.
    auto* copy = new (&other) phtoken(&other, l, 0);
    vecteur* v = copy->get_vecteur();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->heap(), &other);
    EXPECT_EQ(v->at(1)->get_vecteur()->heap(), &other);
    EXPECT_STREQ(copy->get_string(), "{a,{2}}");
    delete copy;
    // Deleting the copy returns every slot and block it took from the other heap.
    EXPECT_EQ(other.counters().nPHget, other.counters().nPHfree);
    EXPECT_EQ(other.counters().nOSget, other.counters().nOSfree);
}

TEST_F(TokenTest, DumpForms) {
    EXPECT_STREQ(text("x")->get_string2(), "x");  // not a constant: no quotes
    token constant(std::string_view(std::string(100, 'c')), tkcode::ctec);
    std::string shown = constant.get_string2();
    // The quoted constant is cut to 69 characters, 71 with the two quotes.
    EXPECT_EQ(shown, "\"" + std::string(69, 'c') + "\"");
    token marker(std::int64_t(17), 73);
    char buffer[8];
    EXPECT_STREQ(marker.get_zavcode(buffer, sizeof buffer), "17");
    // An 8-byte buffer holds 7 characters: the opening quote and six 'c'.
    EXPECT_STREQ(constant.get_zavcode(buffer, sizeof buffer), "\"cccccc");
    // The result joins the given text and number with "::".
    EXPECT_STREQ(integer(5)->set_dump("boucle", 3), "boucle::3");
}

TEST_F(TokenTest, CatalogueEntryGivesItsHandler) {
    token t(&entry, 62);
    EXPECT_EQ(t.get_oper(), &entry);
    // The entry was built with a null handler, so get_fonc gives null. A plain integer also gives
    // null.
    EXPECT_EQ(t.get_fonc(), nullptr);
    EXPECT_EQ(integer(1)->get_fonc(), nullptr);
}

TEST_F(TokenTest, HeapValuesGoBackToTheirHeap) {
    auto before = heap.counters();
    token* t = new (&heap) phtoken(&heap, std::string_view(std::string(300, 'y')));
    // The record and its 300-byte buffer both go back to the heap, as the balanced counters and
    // the zero bigBytes show.
    delete t;  // through the base: the record and its buffer return to the heap
    EXPECT_EQ(heap.counters().nPHget - before.nPHget, heap.counters().nPHfree - before.nPHfree);
    EXPECT_EQ(heap.bigBytes(), 0u);
}

TEST_F(TokenTest, ALongChainIsDestroyedWithoutRecursion) {
    auto* head = new token(std::int64_t(0), 0);
    token* tail = head;
    for (int i = 1; i < 300000; ++i) tail = tail->next = new token(std::int64_t(i), 0);
    // 300000 tokens are linked through next, and deleting the head frees them all.
    delete head;
}

// A machine that delivers the result on the first wait.
class FakeMachine : public FutureWaiter {
public:
    // Writes the result straight into the pending token and counts the calls.
    void WaitFuture(const token* value, int waitingSlot) override {
        ++waits;
        lastSlot = waitingSlot;
        const_cast<token*>(value)->set_string("résultat");
    }
    int waits = 0;
    int lastSlot = -1;
};

TEST_F(TokenTest, PendingResultsAreWaitedForBeforeTheyAreCopied) {
    FakeMachine vm;
    // Value 5 and waiting slot 2; the token gets code thr.
    token* future = new (&heap) tokenfutur(&heap, &vm, 5, 2);
    keep(future);
    EXPECT_EQ(future->code(), tkcode::thr);
    EXPECT_EQ(future->get_long(), 5);
    EXPECT_EQ(future->get_Tidto(), 2);

    // Copying a pending value first calls WaitFuture with its waiting slot (2), then copies the
    // result.
    phtoken copy(&heap, future, 0);
    EXPECT_EQ(vm.waits, 1);
    EXPECT_EQ(vm.lastSlot, 2);
    EXPECT_STREQ(copy.get_string(), "résultat");
    // Once resolved, tfcheck does not call the machine again.
    future->tfcheck();  // resolved: no more waiting
    EXPECT_EQ(vm.waits, 1);
}

}  // namespace
}  // namespace values_test
