// Adding words to the bounded store, the eight comparators and the delivery of
// a sorted list as one text message plus one formatting message per word.
#include "dico/result_set.h"

#include <algorithm>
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
    nullptr,          SortRsItemAlphaA, SortRsItemAlphaD, SortRsItemSizeA, SortRsItemSizeD,
    SortRsItemRevA,   SortRsItemRevD,   SortRsItemValA,   SortRsItemValD,
};

namespace {

constexpr std::size_t kFirstBlock = 16384;

}  // namespace

TextBlocks::TextBlocks(std::size_t limit_) : limit(limit_) {
    firstSize = std::min(kFirstBlock, limit);
    use(firstSize);
}

void TextBlocks::use(std::size_t size) {
    blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    next = blocks.back().get();
    left = size;
    lastSize = size;
    total += size;
}

// The rest of the current block is left unused: texts are never split.
void TextBlocks::grow(std::size_t n) {
    std::size_t room = limit > total ? limit - total : 0;
    use(std::max(n, std::min(2 * lastSize, room)));
}

void TextBlocks::clear() {
    blocks.resize(1);
    next = blocks[0].get();
    left = lastSize = total = firstSize;
}

ResultSet::ResultSet(int capacity_)
    : capacity(std::clamp(capacity_, 0, kMaxCapacity)),
      storeCap(std::min(std::int64_t(capacity) * kWordMax, kMaxStore)),
      store([this] {
          try {
              return TextBlocks(std::size_t(storeCap) + 1);
          } catch (const std::bad_alloc&) {
              platform::messageBox("Echec création du ResultSet", "Erreur interne", ZAV_ICON_ERROR);
              fin("Resultset::Resultset Echec constructeur");
          }
      }()) {
    Init();
}

std::size_t ResultSet::reserved() const {
    return store.reserved() + outText.capacity() + items.capacity() * sizeof(RsItem);
}

// What a large search took is given back; what a usual one needs is kept.
void ResultSet::Clear() {
    constexpr std::size_t kKeptItems = 4096, kKeptText = 256 * 1024;
    if (items.capacity() > kKeptItems) items = std::vector<RsItem>();
    items.clear();
    if (outText.capacity() > kKeptText) outText = std::vector<char>();
    store.clear();
    used = count = 0;
    full = false;
    lastWord[0] = 0;
}

void ResultSet::Init(const dico* source_, const std::int32_t* letterValues_) {
    Clear();
    source = source_;
    letterValues = letterValues_;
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

int ResultSet::add(std::string_view text, std::string_view key, int dicNum, std::uint8_t flag) {
    if (full) return 1;
    if (used + std::int64_t(text.size()) + 2 >= storeCap || count >= capacity) {
        full = true;
        return 1;
    }
    int len = int(text.size());
    char* at = store.take(text.size() + 1);
    std::memcpy(at, text.data(), text.size());
    at[len] = 0;
    setLastWord(key);
    items.push_back(RsItem{at, len, dicNum, flag, 0});
    used += len + 2;
    ++count;
    return 0;
}

// Inlined, a copy into the fixed buffer became a string instruction whose
// start-up cost was half of an add; the library copy is cheaper for short words.
[[gnu::noinline]] void ResultSet::setLastWord(std::string_view key) {
    std::size_t k = std::min<std::size_t>(key.size(), kWordMax);
    std::memmove(lastWord, key.data(), k);
    lastWord[k] = 0;
}

int ResultSet::AddWord(const cell* c, std::uint8_t flag) {
    std::string_view key(c->word(), c->len);  // the sorted key: `len` characters
    if (source == nullptr) return add(key, key, c->dicNum, flag);
    const char* text = source->get_RsItem(c, scratch);
    return add(std::string_view(text, std::size_t(source->get_RsItemLen(c))), key, c->dicNum, flag);
}

int ResultSet::AddWord(std::string_view text, int dicNum, std::uint8_t flag) {
    return add(text, text, dicNum, flag);
}

int ResultSet::GetResult(RsComparator comparator) {
    if (comparator == SortRsItemValA || comparator == SortRsItemValD)
        for (RsItem& item : items) item.value = value(item, letterValues);
    if (comparator != nullptr) std::stable_sort(items.begin(), items.end(), comparator);
    std::size_t size = 1;
    for (const RsItem& item : items) size += std::size_t(item.len) + 1;
    outText.resize(size);
    char* out = outText.data();
    for (const RsItem& item : items) {
        std::memcpy(out, item.word, std::size_t(item.len));
        out += item.len;
        *out++ = '\r';
    }
    *out = 0;
    platform::sendResultText(outText.data(), std::int32_t(outText.size()));
    sendFormats();
    return count;
}

void ResultSet::sendFormats() const {
    bool colour = colorermots.load();
    std::int32_t start = 0;
    for (const RsItem& item : items) {
        if (colour || item.flag != 0) platform::sendWordFormat(start, item.len, colour ? item.dicNum : 0, item.flag);
        start += item.len + 1;
    }
}
