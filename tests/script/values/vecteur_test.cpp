// Lists: growth, moves between lists, flattening, removal, deep copies and the
// printed form with its limit.
#include "script/values/vecteur.h"

#include <string>

#include "script/values/phtoken.h"
#include "values_fixture.h"

namespace values_test {
namespace {

// Each test gets its lists from `make`; every list lives on the fixture's private heap.
class VecteurTest : public ValuesTest {
protected:
    // Fills a new list with one text token per string. The list is then held by a token stored in
    // `owned`, so the returned pointer stays valid until `owned` is cleared or the test ends.
    // EverythingGoesBackToTheHeap relies on clearing `owned` returning each of these allocations.
    vecteur* make(std::initializer_list<const char*> texts) {
        auto* v = new (&heap) vecteur(&heap);
        for (const char* t : texts) v->add(new (&heap) phtoken(&heap, std::string_view(t)));
        owned.emplace_back(new (&heap) phtoken(&heap, v));
        return v;
    }
    std::vector<std::unique_ptr<token>> owned;
};

TEST_F(VecteurTest, PrintedForms) {
    EXPECT_STREQ(make({})->get_string(), "{}");
    EXPECT_STREQ(make({"a"})->get_string(), "{a}");
    EXPECT_STREQ(make({"a", "b", ""})->get_string(), "{a,b,}");
    vecteur* nested = make({"x"});
    // A copy is added rather than the list itself, since the list from `make` already belongs to
    // its token in `owned`.
    nested->add(new (&heap) phtoken(&heap, copy_list(&heap, make({"y", "z"}))));
    // An integer token with the hex code prints as '#' and capitals: 10 gives "#A".
    nested->add(new (&heap) phtoken(&heap, std::int64_t(10), tkcode::hex));
    EXPECT_STREQ(nested->get_string(), "{x,{y,z},#A}");
}

TEST_F(VecteurTest, PrintedFormStopsAtItsLimit) {
    vecteur* v = make({});
    for (int i = 0; i < 600; ++i) v->add(new (&heap) phtoken(&heap, std::string_view("a")));
    std::string shown = v->get_string();
    // "{" and 508 elements with their commas fill 1017 characters; the next would pass 1018.
    std::string expected = "{";
    for (int i = 0; i < 508; ++i) expected += "a,";
    expected += "...}";
    EXPECT_EQ(shown, expected);

    // The cut happens at the first element that would not fit, even when it is the second one:
    // "{abc," plus 2000 characters passes the limit, so "..." takes its place.
    vecteur* longOne = make({"abc"});
    longOne->add(new (&heap) phtoken(&heap, std::string_view(std::string(2000, 'x'))));
    EXPECT_STREQ(longOne->get_string(), "{abc,...}");

    vecteur* exact = make({});
    // "{" and 1016 characters make 1017, and the closing brace reaches exactly 1018, so the whole
    // text is shown with no "...".
    exact->add(new (&heap) phtoken(&heap, std::string_view(std::string(1016, 'x'))));
    EXPECT_EQ(std::string(exact->get_string()), "{" + std::string(1016, 'x') + "}");
}

TEST_F(VecteurTest, GrowthDoublesFrom32) {
    // Capacity starts at 32 and the 33rd add doubles it to 64.
    vecteur* v = make({});
    EXPECT_EQ(v->capacity(), 32u);
    for (int i = 0; i < 33; ++i) v->add(new (&heap) phtoken(&heap, std::int64_t(i), 0));
    EXPECT_EQ(v->capacity(), 64u);
    // A resize below the capacity leaves it as it is.
    v->resize(10);
    EXPECT_EQ(v->capacity(), 64u);  // never shrinks
    // A request above the capacity doubles it (65 gives 128), but a request above the doubled size
    // (1000 against 256) takes the requested size.
    v->resize(65);
    EXPECT_EQ(v->capacity(), 128u);
    v->resize(1000);
    EXPECT_EQ(v->capacity(), 1000u);
    // Resizing changes only the capacity: the element count stays at 33 and the elements keep
    // their places.
    EXPECT_EQ(v->size(), 33u);
    EXPECT_EQ(v->at(32)->get_long(), 32);
}

TEST_F(VecteurTest, AppendMovesEveryElement) {
    vecteur* a = make({"a"});
    vecteur* b = make({"b", "c"});
    // The elements leave `b`, which ends empty, rather than being copied.
    a->append(b);
    EXPECT_STREQ(a->get_string(), "{a,b,c}");
    EXPECT_EQ(b->size(), 0u);
    a->append(a);  // onto itself: nothing to move
    EXPECT_STREQ(a->get_string(), "{a,b,c}");
}

// ixmove(index, source, sourceIndex, count) answers how many elements it moved. Moved elements
// overwrite the target slots, so in "into the middle" b and c give way to x and y. Slots left
// behind in the source become empty and print as nothing: moving b,c of {a,b,c} two places right
// gives {a,,b,c}. A count that passes the source's end is cut short, so 5 from index 1 of {x,y,z}
// moves 2, and a start past the end moves none.
TEST_F(VecteurTest, Moves) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> target, source;
        bool sameList;
        std::uint32_t index, sourceIndex, count, moved;
        const char* targetAfter;
        const char* sourceAfter;
    };
    const Case cases[] = {
        {"into the middle", {"a", "b", "c"}, {"x", "y"}, false, 1, 0, 2, 2, "{a,x,y}", "{}"},
        {"past the end", {"a"}, {"x", "y", "z"}, false, 1, 1, 5, 2, "{a,y,z}", "{x}"},
        {"from the middle", {}, {"x", "y", "z"}, false, 0, 1, 1, 1, "{y}", "{x,z}"},
        {"source index past its end", {"a"}, {"x"}, false, 0, 1, 1, 0, "{a}", "{x}"},
        {"within a list, to the right", {"a", "b", "c"}, {}, true, 2, 1, 2, 2, "{a,,b,c}", nullptr},
        {"within a list, to the left", {"a", "b", "c", "d"}, {}, true, 0, 2, 2, 2, "{c,d,,}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vecteur* target = make(c.target);
        // Within-list cases pass the target as its own source, so there is no separate source to
        // check afterwards.
        vecteur* source = c.sameList ? target : make(c.source);
        EXPECT_EQ(target->ixmove(c.index, source, c.sourceIndex, c.count), c.moved);
        EXPECT_STREQ(target->get_string(), c.targetAfter);
        if (c.sourceAfter != nullptr) {
            EXPECT_STREQ(source->get_string(), c.sourceAfter);
        }
    }
}

TEST_F(VecteurTest, AMoveBeyondTheLargestListEndsTheRun) {
    vecteur* target = make({"a"});
    vecteur* source = make({"x"});
    // An index of UINT32_MAX makes the target ask resize for 4294967295 slots. That fails and ends
    // the run through `fin` with this message.
    expectFin([&] { target->ixmove(UINT32_MAX, source, 0, 1); },
              "vecteur::resize échec = mémoire insuffisante, alloc = 4294967295");
    // The source still holds x, so the failure comes before anything is taken from it.
    EXPECT_STREQ(source->get_string(), "{x}");
}

TEST_F(VecteurTest, InsertionByTwoMoves) {
    // Making room then filling it, as an insertion does.
    vecteur* target = make({"a", "b", "c"});
    vecteur* inserted = make({"x", "y"});
    // First the tail is shifted right by the number of elements to insert: b,c move from 1 to 3,
    // giving {a,,,b,c}. Moving the two new elements into slots 1 and 2 then gives {a,x,y,b,c}.
    target->ixmove(1 + 2, target, 1, 2);
    target->ixmove(1, inserted, 0, 2);
    EXPECT_STREQ(target->get_string(), "{a,x,y,b,c}");
    EXPECT_EQ(inserted->size(), 0u);
}

TEST_F(VecteurTest, FlattenKeepsLeavesInOrder) {
    vecteur* outer = make({"a"});
    vecteur* inner = copy_list(&heap, make({"b"}));
    inner->add(new (&heap) phtoken(&heap, copy_list(&heap, make({"c", "d"}))));
    outer->add(new (&heap) phtoken(&heap, inner));
    outer->add(new (&heap) phtoken(&heap, copy_list(&heap, make({}))));
    outer->add(new (&heap) phtoken(&heap, std::string_view("e")));
    EXPECT_STREQ(outer->get_string(), "{a,{b,{c,d}},{},e}");

    vecteur* flat = make({"z"});
    // Nested lists are opened at every depth, and their leaves are appended after what `flat`
    // already holds, in order. An empty nested list adds nothing, and the flattened list ends
    // empty.
    outer->flat(flat);
    EXPECT_STREQ(flat->get_string(), "{z,a,b,c,d,e}");
    EXPECT_EQ(outer->size(), 0u);

    vecteur* self = make({"a"});
    self->add(new (&heap) phtoken(&heap, copy_list(&heap, make({"b"}))));
    // Flattening a list into itself replaces each nested list with its leaves: {a,{b}} becomes
    // {a,b}.
    self->flat(self);
    EXPECT_STREQ(self->get_string(), "{a,b}");
}

TEST_F(VecteurTest, RemoveCutSettkRaz) {
    vecteur* v = make({"a", "b", "c"});
    v->remove(1);
    // Index -1 and, after the first removal leaves {a,c}, index 2 are both out of range and change
    // nothing.
    v->remove(-1);
    v->remove(2);
    EXPECT_STREQ(v->get_string(), "{a,c}");
    // `cut` hands the last element to the caller, which must free it, hence the unique_ptr.
    std::unique_ptr<token> last(v->cut());
    EXPECT_STREQ(last->get_string(), "c");
    EXPECT_TRUE(v->settk(0, new (&heap) phtoken(&heap, std::string_view("z"))));
    auto* outside = new (&heap) phtoken(&heap, std::string_view("w"));
    // Index 1 is past the end of {z}, so settk answers false and leaves the token with the caller,
    // which deletes it.
    EXPECT_FALSE(v->settk(1, outside));
    delete outside;
    EXPECT_STREQ(v->get_string(), "{z}");
    v->raz();
    // On an empty list `cut` answers nullptr.
    EXPECT_EQ(v->cut(), nullptr);
    EXPECT_STREQ(v->get_string(), "{}");
}

TEST_F(VecteurTest, DeepCopyIsIndependent) {
    vecteur* original = make({"a"});
    original->add(new (&heap) phtoken(&heap, copy_list(&heap, make({"b"}))));
    // The copy is deep, nested list included, and is wrapped in `owned` so that it is freed with
    // the rest.
    vecteur* copy = copy_list(&heap, original);
    owned.emplace_back(new (&heap) phtoken(&heap, copy));
    original->at(1)->get_vecteur()->add(new (&heap) phtoken(&heap, std::string_view("c")));
    original->at(0)->set_string("changed");
    EXPECT_STREQ(copy->get_string(), "{a,{b}}");
    // `init` copies the original again, taking in its present state.
    copy->init(original);
    EXPECT_STREQ(copy->get_string(), "{changed,{b,c}}");
}

TEST_F(VecteurTest, EverythingGoesBackToTheHeap) {
    {
        vecteur* v = make({"a", "b"});
        // The copy of `v` is taken before it is added, so it holds {a,b}, not itself.
        v->add(new (&heap) phtoken(&heap, copy_list(&heap, v)));
        v->get_string();
        owned.clear();
    }
    // After the owning tokens are destroyed, each pair of heap counters must match, including what
    // get_string took.
    EXPECT_EQ(heap.counters().nPHget, heap.counters().nPHfree);
    EXPECT_EQ(heap.counters().nOSget, heap.counters().nOSfree);
}

}  // namespace
}  // namespace values_test
