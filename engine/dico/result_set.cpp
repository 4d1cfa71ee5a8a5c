// Adding words to the bounded store, the eight comparators and the delivery of
// a sorted list as one text message plus one formatting message per word.
#include "dico/result_set.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dico/dico.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "zav_api.h"

namespace {

bool alphaLess(const RsItem& a, const RsItem& b) {
    return std::string_view(a.word, std::size_t(a.len)) < std::string_view(b.word, std::size_t(b.len));
}

bool reversedLess(const RsItem& a, const RsItem& b) {
    int i = a.len - 1, j = b.len - 1;
    for (; i >= 0 && j >= 0; --i, --j) {
        auto x = static_cast<unsigned char>(a.word[i]), y = static_cast<unsigned char>(b.word[j]);
        if (x != y) return x < y;
    }
    return i < 0 && j >= 0;
}

// Word value in 32-bit wrap-around arithmetic: the value orders test the sign
// of the 32-bit difference, whatever letter values the host gives.
std::uint32_t value(const RsItem& item, const std::int32_t* values) {
    if (values == nullptr) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < item.len; ++i)
        if (item.word[i] >= 'A' && item.word[i] <= 'Z') v += std::uint32_t(values[item.word[i] - 'A']);
    return v;
}

// Sign of the 32-bit difference of the two values.
std::int32_t valueDifference(const RsItem& a, const RsItem& b) { return std::int32_t(a.value - b.value); }

}  // namespace

bool SortRsItemAlphaA(const RsItem& a, const RsItem& b) { return alphaLess(a, b); }
bool SortRsItemAlphaD(const RsItem& a, const RsItem& b) { return alphaLess(b, a); }
bool SortRsItemSizeA(const RsItem& a, const RsItem& b) { return a.len != b.len ? a.len < b.len : alphaLess(a, b); }
bool SortRsItemSizeD(const RsItem& a, const RsItem& b) { return a.len != b.len ? a.len > b.len : alphaLess(b, a); }
bool SortRsItemRevA(const RsItem& a, const RsItem& b) { return reversedLess(a, b); }
bool SortRsItemRevD(const RsItem& a, const RsItem& b) { return reversedLess(b, a); }
bool SortRsItemValA(const RsItem& a, const RsItem& b) {
    std::int32_t d = valueDifference(a, b);
    return d != 0 ? d < 0 : alphaLess(a, b);
}
bool SortRsItemValD(const RsItem& a, const RsItem& b) {
    std::int32_t d = valueDifference(b, a);
    return d != 0 ? d < 0 : alphaLess(b, a);
}

const std::array<RsComparator, 9> sorts = {
    nullptr,        SortRsItemAlphaA, SortRsItemAlphaD, SortRsItemSizeA, SortRsItemSizeD,
    SortRsItemRevA, SortRsItemRevD,   SortRsItemValA,   SortRsItemValD,
};

namespace {

constexpr std::size_t kFirstBlock = 16384;

// Counts of a record: one byte below 255, else 255 and four bytes.
constexpr std::uint8_t kLong = 255;

std::size_t countSize(std::uint32_t n) { return n < kLong ? 1 : 5; }

char* putCount(char* at, std::uint32_t n) {
    if (n < kLong) {
        *at = char(n);
        return at + 1;
    }
    *at = char(kLong);
    std::memcpy(at + 1, &n, 4);
    return at + 5;
}

// Length of the common start of two texts, eight bytes at a time.
std::size_t commonPrefix(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size()), i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x == y) continue;
        int bits = std::endian::native == std::endian::little ? std::countr_zero(x ^ y) : std::countl_zero(x ^ y);
        return i + std::size_t(bits / 8);
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// A short copy without a call: most words are 4 to 16 letters.
void copyText(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else if (n != 0) {
        std::memmove(to, from, n);
    }
}

const char* getCount(const char* at, std::uint32_t& n) {
    n = static_cast<unsigned char>(*at);
    if (n < kLong) return at + 1;
    std::memcpy(&n, at + 1, 4);
    return at + 5;
}

}  // namespace

// Walks the records in stored order, giving back each item's text.
class ResultSet::Reader {
public:
    explicit Reader(const TextBlocks& store) {
        store.forEach([this](const char* first, const char* end) { spans.push_back({first, end}); });
    }
    // Calls f(text, dicNum, flag) for every item; the text is valid during the call.
    template <class F>
    void each(F&& f) {
        std::string text;
        for (auto [at, end] : spans) {
            while (at < end) {
                std::uint32_t shared, rest, dicNum;
                at = getCount(getCount(getCount(at, shared), rest), dicNum);
                auto flag = std::uint8_t(*at++);
                text.resize(shared);
                text.append(at, rest);
                at += rest;
                f(std::string_view(text), int(dicNum), flag);
            }
        }
    }

private:
    std::vector<std::pair<const char*, const char*>> spans;
};

TextBlocks::TextBlocks(std::size_t limit_) : limit(limit_) {
    firstSize = std::min(kFirstBlock, limit);
    use(firstSize);
}

void TextBlocks::use(std::size_t size) {
    if (!blocks.empty()) blocks.back().end = next;
    blocks.push_back({std::make_unique_for_overwrite<char[]>(size), nullptr});
    next = blocks.back().bytes.get();
    left = size;
    lastSize = size;
    total += size;
}

// The rest of the current block is left unused: records are never split.
void TextBlocks::grow(std::size_t n) {
    std::size_t room = limit > total ? limit - total : 0;
    use(std::max(n, std::min(2 * lastSize, room)));
}

void TextBlocks::clear() {
    blocks.resize(1);
    next = blocks[0].bytes.get();
    left = lastSize = total = firstSize;
}

ResultSet::ResultSet(int capacity_)
    : store([capacity_] {
          try {
              std::int64_t cap = std::clamp(capacity_, 0, kMaxCapacity);
              return TextBlocks(std::size_t(std::min(cap * kWordMax, kMaxStore)) + 1);
          } catch (const std::bad_alloc&) {
              platform::messageBox("Echec création du ResultSet", "Erreur interne", ZAV_ICON_ERROR);
              fin("Resultset::Resultset Echec constructeur");
          }
      }()),
      capacity(std::clamp(capacity_, 0, kMaxCapacity)),
      storeCap(std::min(std::int64_t(capacity) * kWordMax, kMaxStore)) {
    Init();
}

std::size_t ResultSet::reserved() const {
    return store.reserved() + previous.capacity() + outText.capacity() + items.capacity() * sizeof(RsItem) +
           itemText.capacity();
}

// What a large search took is given back; what a usual one needs is kept.
void ResultSet::Clear() {
    constexpr std::size_t kKeptItems = 4096, kKeptText = 256 * 1024;
    if (items.capacity() > kKeptItems) items = std::vector<RsItem>();
    items.clear();
    if (itemText.capacity() > kKeptText) itemText = std::vector<char>();
    itemText.clear();
    itemsMade = false;
    if (outText.capacity() > kKeptText) outText = std::vector<char>();
    store.clear();
    previous.clear();
    previousText = {};
    used = count = 0;
    textBytes = 0;
    full = flagged = false;
    lastWord[0] = 0;
    lastIsPrevious = false;
}

void ResultSet::Init(const dico* source_, const std::int32_t* letterValues_) {
    Clear();
    source = source_;
    letterValues = letterValues_;
    cellShowsWord = source == nullptr || source->showsWord();
    jokers.fill(0);
    for (auto& s : Slot2) s.clear();
    for (auto& s : Slot3) s.clear();
    const char* alphabet = (source != nullptr && source->isOK) ? source->JeuDeLettres : "";
    std::size_t n = std::min(std::strlen(alphabet), alphabets[0].size() - 1);
    for (auto& a : alphabets) {
        std::memcpy(a.data(), alphabet, n);
        a[n] = 0;
    }
}

bool ResultSet::refuses(std::size_t textSize) {
    if (full) return true;
    if (used + std::int64_t(textSize) + 2 >= storeCap || count >= capacity) full = true;
    return full;
}

// What every stored item adds to the totals.
inline void ResultSet::counted(std::size_t textSize, std::uint8_t flag) {
    used += std::int64_t(textSize) + 2;
    textBytes += textSize + 1;
    ++count;
    flagged = flagged || flag != 0;
    itemsMade = false;
}

int ResultSet::add(std::string_view text, std::string_view key, int dicNum, std::uint8_t flag) {
    if (refuses(text.size())) return 1;
    std::size_t shared = commonPrefix(text, previousText);
    auto rest = std::uint32_t(text.size() - shared);
    auto number = std::uint32_t(dicNum);
    char* at = store.take(countSize(std::uint32_t(shared)) + countSize(rest) + countSize(number) + 1 + rest);
    at = putCount(putCount(putCount(at, std::uint32_t(shared)), rest), number);
    *at++ = char(flag);
    std::memcpy(at, text.data() + shared, rest);
    if (previousText.data() == previous.data()) {
        previous.resize(text.size());
        if (rest != 0) std::memcpy(previous.data() + shared, text.data() + shared, rest);
    } else {
        previous.assign(text);
    }
    previousText = previous;
    // A key that is the text itself is the record just written.
    lastIsPrevious = key.data() == text.data() && key.size() == text.size();
    if (!lastIsPrevious) setLastWord(key);
    counted(text.size(), flag);
    return 0;
}

// Counts of one byte each, the shared length 0: what `add` writes for the
// same text after one it shares nothing with. Inlined into AddWord, which a
// walk calls for every word it adds.
[[gnu::always_inline]] inline int ResultSet::addWhole(std::string_view text, int dicNum, std::uint8_t flag) {
    if (text.size() >= kLong || dicNum < 0 || dicNum >= kLong) return add(text, text, dicNum, flag);
    if (refuses(text.size())) return 1;
    char* at = store.take(4 + text.size());
    at[0] = 0;
    at[1] = char(text.size());
    at[2] = char(dicNum);
    at[3] = char(flag);
    copyText(at + 4, text.data(), text.size());
    previousText = std::string_view(at + 4, text.size());
    lastIsPrevious = true;
    counted(text.size(), flag);
    return 0;
}

const char* ResultSet::getLastWord() const {
    if (lastIsPrevious) {
        std::size_t k = std::min<std::size_t>(previousText.size(), kWordMax);
        if (k != 0) std::memcpy(lastWord, previousText.data(), k);
        lastWord[k] = 0;
        lastIsPrevious = false;
    }
    return lastWord;
}

// Inlined, a copy into the fixed buffer became a string instruction whose
// start-up cost was half of an add; the library copy is cheaper for short words.
[[gnu::noinline]] void ResultSet::setLastWord(std::string_view key) {
    std::size_t k = std::min<std::size_t>(key.size(), kWordMax);
    if (k != 0) std::memmove(lastWord, key.data(), k);  // an empty key may have no data
    lastWord[k] = 0;
    lastIsPrevious = false;
}

int ResultSet::AddWord(const cell* c, std::uint8_t flag) {
    std::string_view key(c->word(), c->len);  // the sorted key: `len` characters
    if (cellShowsWord) return addWhole(key, c->dicNum, flag);
    const char* text = source->get_RsItem(c, scratch);
    return add(std::string_view(text, std::size_t(source->get_RsItemLen(c))), key, c->dicNum, flag);
}

int ResultSet::AddWord(std::string_view text, int dicNum, std::uint8_t flag) { return add(text, text, dicNum, flag); }

// One pass: each text is written after the one before and compared with it.
bool ResultSet::writeText(RsComparator comparator) {
    outText.resize(textBytes + 1);
    char* out = outText.data();
    bool values = comparator == SortRsItemValA || comparator == SortRsItemValD;
    bool inOrder = true;
    RsItem before{}, item{};
    Reader(store).each([&](std::string_view text, int dicNum, std::uint8_t flag) {
        std::memcpy(out, text.data(), text.size());
        item = RsItem{out, int(text.size()), dicNum, flag, 0};
        if (values) item.value = value(item, letterValues);
        if (inOrder && comparator != nullptr && before.word != nullptr && comparator(item, before)) inOrder = false;
        before = item;
        out += text.size();
        *out++ = '\r';
    });
    *out = 0;
    return inOrder;
}

void ResultSet::itemsOver(const std::vector<char>& text, std::vector<RsItem>& out) const {
    out.clear();
    out.reserve(std::size_t(count));
    const char* at = text.data();
    Reader(store).each([&](std::string_view t, int dicNum, std::uint8_t flag) {
        out.push_back(RsItem{at, int(t.size()), dicNum, flag, 0});
        at += t.size() + 1;
    });
}

// The records are written again in the sorted order, so that the set keeps it.
void ResultSet::sortItems(RsComparator comparator) {
    std::vector<RsItem> sorted;
    itemsOver(outText, sorted);
    if (comparator == SortRsItemValA || comparator == SortRsItemValD)
        for (RsItem& item : sorted) item.value = value(item, letterValues);
    std::stable_sort(sorted.begin(), sorted.end(), comparator);
    std::vector<char> text = std::move(outText);
    std::string last(getLastWord());
    bool wasFull = full;
    int keep = count;
    store.clear();
    previous.clear();
    previousText = {};
    used = count = 0;
    textBytes = 0;
    full = flagged = false;
    for (const RsItem& item : sorted)
        add(std::string_view(item.word, std::size_t(item.len)), {}, item.dicNum, item.flag);
    count = keep;
    full = wasFull;
    setLastWord(last);
    writeText(nullptr);
}

int ResultSet::GetResult(RsComparator comparator) {
    if (!writeText(comparator)) sortItems(comparator);
    itemsMade = false;
    platform::sendResultText(outText.data(), std::int32_t(outText.size()));
    sendFormats();
    return count;
}

const std::vector<RsItem>& ResultSet::list() const {
    if (itemsMade) return items;
    itemText.assign(textBytes + 1, 0);
    char* out = itemText.data();
    Reader(store).each([&](std::string_view text, int, std::uint8_t) {
        std::memcpy(out, text.data(), text.size());
        out += text.size() + 1;  // a zero byte ends each text
    });
    itemsOver(itemText, items);
    itemsMade = true;
    return items;
}

void ResultSet::sendFormats() const {
    bool colour = colorermots.load();
    if (!colour && !flagged) return;
    std::int32_t start = 0;
    Reader(store).each([&](std::string_view text, int dicNum, std::uint8_t flag) {
        if (colour || flag != 0) platform::sendWordFormat(start, int(text.size()), colour ? dicNum : 0, flag);
        start += std::int32_t(text.size()) + 1;
    });
}
