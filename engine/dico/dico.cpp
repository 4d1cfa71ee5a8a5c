// Loading the in-memory dictionary (counting, filling and vector passes over
// the merged files), lookups through the sparse index, letter vectors and the
// inverse index.
#include "dico/dico.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <system_error>
#include <thread>

#include "dico/dicfile.h"
#include "dico/dico_image.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "zav_api.h"

namespace {

// Lower-case and accented letters and the plain capitals they fold to (79 each;
// the engine's literals are CP1252).
constexpr std::string_view kMinus = "aàáâäåãÀÁÂÂÄÅbcçÇdeéèêëÈÉÊËfghiîïìíÌÍÎÏjklmnñÑoòóôõöÒÓÔÕÖpqrstuùúûüÙÚÛÜvwxyýÿÝz";
constexpr std::string_view kMajus = "AAAAAAAAAAAAABCCCDEEEEEEEEEFGHIIIIIIIIIJKLMNNNOOOOOOOOOOOPQRSTUUUUUUUUUVWXYYYYZ";

bool signedLess(char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); }

// Words are short: an insertion sort beats a general sort here.
void sortLetters(char* first, char* last) {
    for (char* i = first + 1; i < last; ++i) {
        char v = *i;
        char* j = i;
        for (; j > first && signedLess(v, j[-1]); --j) *j = j[-1];
        *j = v;
    }
}

// Cell and vector blocks are large and written whole once: skip zeroing and
// ask for huge pages.
template <class T>
std::unique_ptr<T[]> allocateBlock(std::size_t count) {
    std::unique_ptr<T[]> block(new T[count]);
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    auto begin = (reinterpret_cast<std::uintptr_t>(block.get()) + kHuge - 1) & ~(kHuge - 1);
    auto end = (reinterpret_cast<std::uintptr_t>(block.get()) + count * sizeof(T)) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    return block;
}

int compareWord(const char* w, std::string_view t) {
    std::size_t n = std::strlen(w);
    int c = std::memcmp(w, t.data(), std::min(n, t.size()));
    if (c != 0) return c;
    return n < t.size() ? -1 : n > t.size() ? 1 : 0;
}

// One more occurrence in a thermometer-coded 4-bit count.
void addOccurrence(std::uint64_t* vector, int a) {
    int shift = (15 - a % 16) * 4;
    std::uint64_t nib = (vector[a / 16] >> shift) & 0xF;
    nib = (nib >> 1) | 8;
    vector[a / 16] = (vector[a / 16] & ~(std::uint64_t(0xF) << shift)) | (nib << shift);
}

void setCount(std::uint64_t* vector, int a, int count) {
    static constexpr std::uint64_t kCode[] = {0x0, 0x8, 0xC, 0xE, 0xF};
    auto u = unsigned(a);
    vector[u / 16] |= kCode[std::min(count, 4)] << ((15 - u % 16) * 4);
}

std::size_t align8(std::size_t n) { return (n + 7) & ~std::size_t(7); }

// Loads of at least this many words fill their cells on two threads.
constexpr int kSplitWords = 20000;

}  // namespace

// Letters of one word counted by alphabet position, with the set of
// positions met; positions come back in increasing order, which is the signed
// byte order of the alphabet, so the sorted letters, their runs and the vector
// follow without sorting.
class dico::LetterTally {
public:
    explicit LetterTally(std::size_t letters) : groups((letters + 63) / 64) {}

    // Counts the letters of a word; `positions` maps a byte to its alphabet
    // position. An alphabet of 64 letters or fewer keeps its set in a register.
    void add(std::string_view word, const std::array<std::int16_t, 256>& positions) {
        if (groups > 1) {
            for (char ch : word) {
                auto a = unsigned(positions[static_cast<unsigned char>(ch)]);
                ++count[a];
                present[a >> 6] |= std::uint64_t(1) << (a & 63);
            }
            return;
        }
        std::uint64_t set = 0;
        for (char ch : word) {
            auto a = unsigned(positions[static_cast<unsigned char>(ch)]);
            ++count[a];
            set |= std::uint64_t(1) << a;
        }
        present[0] = set;
    }
    // Calls onRun(position, occurrences) in position order and empties the tally.
    template <class OnRun>
    void drain(OnRun&& onRun) {
        for (std::size_t g = 0; g < groups; ++g) {
            for (std::uint64_t set = present[g]; set != 0; set &= set - 1) {
                unsigned a = unsigned(g) * 64 + unsigned(std::countr_zero(set));
                onRun(a, count[a]);
                count[a] = 0;
            }
            present[g] = 0;
        }
    }

private:
    std::size_t groups;
    std::array<std::uint8_t, 256> count{};  // a word has at most 99 letters
    std::array<std::uint64_t, 4> present{};
};

// Phonetic lines reserve room up to the written word's fixed offset.
static int textRegion(int L, bool phonetic) { return phonetic ? 2 * L + 3 : L + 1; }

std::size_t cellSize(int L, bool phonetic) {
    return align8(sizeof(cell) + std::size_t(textRegion(L, phonetic)) + 3 * std::size_t(L + 1));
}

dico::dico(std::vector<std::string> files_, ZavProgress* window, bool elimineDoublons_, bool verbose_,
           const std::int32_t* letterValues_)
    : letterValues(letterValues_),
      elimineDoublons(elimineDoublons_),
      verbose(verbose_),
      files(std::move(files_)),
      progress(window) {
    alphaPos.fill(-1);
    for (int c = 0; c < 256; ++c) upper[c] = char(c);
    static_assert(kMinus.size() == kMajus.size());
    for (std::size_t i = 0; i < kMinus.size(); ++i) upper[static_cast<unsigned char>(kMinus[i])] = kMajus[i];
    progress.set(0);
    progress.show();
    if (verbose) AddLogSimple("dico:: entrée dans le constructeur");
}

// The counting pass keeps the accepted lines, so that the files are read and
// merged once (a compressed file is decompressed once), and the bytes met in
// the words, from which the alphabet is known before any cell is made.
struct dico::Accepted {
    std::string bytes;
    std::vector<std::uint32_t> ends;
    std::vector<std::uint8_t> numbers;
    std::vector<std::uint8_t> lens;  // the word: the line up to its first ";"
    std::array<bool, 256> seen{};

    // Room for the text the files are likely to hold (a compressed list is
    // about a third of its text), so that the lines are seldom moved while
    // they grow; pages reserved and never written cost nothing.
    void reserve(const std::vector<std::string>& files) {
        std::size_t text = 0;
        for (const std::string& f : files) {
            std::error_code error;
            std::uintmax_t size = std::filesystem::file_size(f, error);
            if (!error) text += std::size_t(size) * (isCompressedName(f) ? 4 : 1);
        }
        text = std::min<std::size_t>(text, std::size_t(1) << 31);
        bytes.reserve(text);
        ends.reserve(text / 8);
        numbers.reserve(text / 8);
        lens.reserve(text / 8);
    }
    std::string_view line(int i) const {
        std::uint32_t start = i > 0 ? ends[std::size_t(i - 1)] : 0;
        return std::string_view(bytes).substr(start, ends[std::size_t(i)] - start);
    }
};

dico::~dico() = default;

bool dico::prepareLoad() {
    accepted = std::make_unique<Accepted>();
    if (!phase1(*accepted)) return false;
    if (verbose) AddLogSimple("dico:: phase 1 terminée");
    nIndex = nWords / 8 + 1;
    try {
        allocateCells();
    } catch (const std::bad_alloc&) {
        AddLog("dico:: ERREUR. Echec allocation dictionnaire pour %d octets", int(byteTotal));
        return false;
    }
    allocated += byteTotal;
    if (verbose) AddLog("dico:: %d octets alloués pour objet dico", int(byteTotal));
    int indexBytes = int(std::size_t(nIndex) * sizeof(cell*));
    try {
        index.assign(std::size_t(nIndex), nullptr);
    } catch (const std::bad_alloc&) {
        AddLog("dico:: ECHEC allocation index pour %d octets", indexBytes);
        return false;
    }
    allocated += std::size_t(indexBytes);
    if (verbose) AddLog("dico:: %d index alloués pour %d octets", nIndex, indexBytes);
    allocOK = true;
    return true;
}

// A large load goes to the region of its image, so that the image can be
// written once the load is done; the vectors' room is counted on the letters
// met, which the phoneme set can only merge.
void dico::allocateCells() {
    if (nWords >= dicoimage::kMinWords) {
        std::size_t letters = std::size_t(std::count(accepted->seen.begin(), accepted->seen.end(), true));
        std::size_t vectorBytes = std::size_t(nWords) * std::max<std::size_t>((letters + 15) / 16, 1) * 8;
        region = dicoimage::Region::reserve(imageKey, byteTotal, vectorBytes, std::size_t(nIndex), std::size_t(nWords));
    }
    if (region != nullptr) {
        imageMade = true;
        block = region->cells();
        return;
    }
    heapCells = allocateBlock<std::uint8_t>(byteTotal);
    block = heapCells.get();
}

bool dico::build_dico_list(DicReaders& readers) {
    // A list without a single file name would load as an empty dictionary.
    if (files.empty()) {
        reportMissingFile("");
        return false;
    }
    int number = 1;
    for (const std::string& name : files) {
        auto reader = makeReader(name, number++);
        if (verbose) AddLog("dico::build_dico_list objet %s créé", name.c_str());
        if (!reader->isOpen) {
            if (verbose) AddLogSimple("dico::build_dico_list GetisOpen() échec !");
            return false;
        }
        reader->ReadWord();
        if (reader->failed) return false;
        readers.add(std::move(reader));
    }
    if (verbose) AddLogSimple("dico::build_dico_list terminé");
    return true;
}

// `previous` is the last word accepted; the caller keeps the word when the
// answer is 1 and it becomes the next `previous`.
int dico::check(std::string_view previous, const dicfile& reader, bool report) {
    std::string_view current(reader.word, std::size_t(reader.wordLen));
    int order = current.compare(previous);  // bytes compared as unsigned
    if (elimineDoublons && order == 0) return 0;
    if (order < 0) {
        if (report) {
            char text[2048];
            std::snprintf(text, sizeof text, "Séquence invalide : \"%s\" < \"%.*s\"\n", reader.word,
                          int(previous.size()), previous.data());
            platform::messageBox(text, "Erreur", ZAV_ICON_NONE);
        }
        return -1;
    }
    if (current.size() < 100) return 1;
    if (report) {
        char text[2048];
        std::snprintf(text, sizeof text, "Mot trop long (max %i) : \"%s\"\n", kMaxWordLen, reader.word);
        platform::messageBox(text, "Erreur", ZAV_ICON_NONE);
    }
    return -1;
}

template <class OnWord>
bool dico::merge(bool report, OnWord&& onWord) {
    DicReaders readers;
    if (!build_dico_list(readers)) return false;
    // The last word accepted, where onWord keeps it; a skipped duplicate
    // equals it.
    std::string_view previous;
    // A file cut short or malformed fails the whole load rather than loading part of it.
    while (dicfile* r = readers.Smallest()) {
        int k = check(previous, *r, report);
        if (k < 0) return false;
        if (k == 1) previous = onWord(*r);
        r->ReadWord();
        if (r->failed) return false;
    }
    return true;
}

bool dico::phase1(Accepted& accepted) {
    nWords = 0;
    byteTotal = 0;
    accepted.reserve(files);
    return merge(true, [&](const dicfile& r) {
        std::string_view line(r.word, std::size_t(r.wordLen));
        ++nWords;
        byteTotal += cellSize(r.wordLen, phonetic);
        std::size_t start = accepted.bytes.size();
        accepted.bytes.append(line);
        accepted.ends.push_back(std::uint32_t(accepted.bytes.size()));
        accepted.numbers.push_back(std::uint8_t(r.number));
        std::size_t len = 0;
        for (; len < line.size() && line[len] != ';'; ++len)
            accepted.seen[static_cast<unsigned char>(line[len])] = true;
        accepted.lens.push_back(std::uint8_t(len));
        return std::string_view(accepted.bytes).substr(start);
    });
}

// Lays one accepted line out as a cell at `at`: the text with every ";" made a
// zero byte, the word (`len` characters) up to the first of them.
cell* dico::placeCell(std::uint8_t* at, std::string_view line, int len, int number) {
    auto* c = new (at) cell{};
    int region = textRegion(int(line.size()), phonetic);
    char* text = c->text();
    std::memcpy(text, line.data(), line.size());
    if (phonetic)
        std::memset(text + line.size(), 0, std::size_t(region) - line.size());
    else
        text[line.size()] = 0;
    for (std::size_t i = std::size_t(len); i < line.size(); ++i)
        if (text[i] == ';') text[i] = 0;
    c->len = std::uint8_t(len);
    c->dicNum = std::uint8_t(number);
    c->tail = std::uint8_t(region);  // sorted letters and the two run lists follow the text region
    if (phonetic) SetPhonemes(c);
    return c;
}

// The alphabet in signed byte order, its positions, and what follows from it.
void dico::setAlphabet(std::string alphabet) {
    std::sort(alphabet.begin(), alphabet.end(), signedLess);
    std::memcpy(JeuDeLettres, alphabet.data(), alphabet.size());
    JeuDeLettres[alphabet.size()] = 0;
    alphaPos.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        alphaPos[static_cast<unsigned char>(alphabet[i])] = std::int16_t(i);
    vecWords = int(alphabet.size() + 15) / 16;
    isNatif = alphabet.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
}

// The phoneme set maps letters one by one, so the alphabet is the image of
// the letters met: they go through SetPhonemes as the text of one cell.
void dico::phase2(const Accepted& accepted) {
    alignas(cell) std::array<std::uint8_t, sizeof(cell) + 256> probe{};
    cell* letters = new (probe.data()) cell{};
    int n = 0;
    for (int b = 1; b < 256; ++b)
        if (accepted.seen[std::size_t(b)]) letters->text()[n++] = char(b);
    letters->len = std::uint8_t(n);
    if (phonetic) SetPhonemes(letters);
    std::array<bool, 256> in{};
    std::string alphabet;
    for (int i = 0; i < n; ++i) {
        auto ch = static_cast<unsigned char>(letters->text()[i]);
        if (!in[ch]) alphabet += char(ch);
        in[ch] = true;
    }
    setAlphabet(std::move(alphabet));
    if (verbose) {
        AddLog("dico::phase 2 JeuDeLettres = [%s]", JeuDeLettres);
        AddLog("dico::phase 2 calcul isNatif = %d", int(isNatif));
        AddLog("dico::phase 2 %d octets alloués avant calcul des vecteurs", int(allocated));
    }
}

void dico::phase3(const Accepted& accepted) {
    std::size_t words = std::size_t(std::max(vecWords, 1));
    if (region != nullptr) {
        vectors = region->vectors();
        steps = region->steps(std::size_t(nIndex));
    } else {
        heapVectors = allocateBlock<std::uint64_t>(std::size_t(nWords) * words);
        vectors = heapVectors.get();
        heapSteps = allocateBlock<std::uint8_t>(std::size_t(nWords));
        steps = heapSteps.get();
    }
    allocated += std::size_t(nWords) * (words * sizeof(std::uint64_t) + 1);
    cells = nWords > 0 ? reinterpret_cast<cell*>(block) : nullptr;
    // The second half starts where the cells of the first end.
    int split = nWords;
    std::thread helper;
    if (nWords >= kSplitWords && std::thread::hardware_concurrency() > 1) {
        split = nWords / 2;
        std::size_t offset = 0;
        for (int i = 0; i < split; ++i) offset += cellSize(int(accepted.line(i).size()), phonetic);
        try {
            helper = std::thread(&dico::fillCells, this, std::cref(accepted), split, nWords, block + offset, false);
        } catch (const std::system_error&) {
            split = nWords;
        }
    }
    fillCells(accepted, 0, split, block, true);
    if (helper.joinable()) helper.join();
    if (verbose) AddLog("dico::phase3 %d octets alloués après calcul des vecteurs", int(allocated));
}

// Each cell is finished while its bytes are at hand: text, links, then the
// sorted letters, run lists and vector.
void dico::fillCells(const Accepted& accepted, int first, int last, std::uint8_t* at, bool postProgress) {
    std::size_t words = std::size_t(std::max(vecWords, 1));
    LetterTally tally(std::strlen(JeuDeLettres));
    for (int count = first; count < last; ++count) {
        if (postProgress && count % 1000 == 0) progress.set(count * 100 / last);
        std::string_view line = accepted.line(count);
        cell* c = placeCell(at, line, accepted.lens[std::size_t(count)], accepted.numbers[std::size_t(count)]);
        std::size_t size = cellSize(int(line.size()), phonetic);
        steps[count] = std::uint8_t(size / 8);
        at += size;
        c->next = count + 1 < nWords ? reinterpret_cast<cell*>(at) : nullptr;
        if (count % 8 == 0) index[std::size_t(count / 8)] = c;
        c->bits = vectors + std::size_t(count) * words;
        setLetters(c, tally, words);
    }
}

// The sorted letters, the run lists and the vector of a placed cell.
void dico::setLetters(cell* c, LetterTally& tally, std::size_t words) const {
    auto* bits = const_cast<std::uint64_t*>(c->bits);
    std::fill(bits, bits + words, 0);
    auto* codes = const_cast<std::uint8_t*>(c->letterCodes());
    auto* counts = const_cast<std::uint8_t*>(c->letterCounts());
    tally.add(std::string_view(c->word(), c->len), alphaPos);
    // Runs go to a buffer with room to spare, eight letters at a time; the
    // letters are then copied once.
    char sorted[kMaxWordLen + 1 + 8];
    int at = 0, runs = 0;
    tally.drain([&](unsigned a, std::uint8_t n) {
        auto letter = static_cast<unsigned char>(JeuDeLettres[a]);
        std::uint64_t eight = 0x0101010101010101u * letter;
        std::memcpy(sorted + at, &eight, 8);
        if (n > 8) std::memset(sorted + at, letter, n);
        at += n;
        codes[runs] = std::uint8_t(a + 1);
        counts[runs++] = n;
        setCount(bits, int(a), n);
    });
    sorted[at] = 0;
    std::memcpy(const_cast<char*>(c->sorted()), sorted, std::size_t(at) + 1);
    codes[runs] = counts[runs] = 0;
}

void dico::init(bool afficheTailleDico) {
    phase2(*accepted);
    if (verbose) AddLogSimple("dico:: phase 2 terminée");
    phase3(*accepted);
    accepted.reset();
    if (verbose) AddLogSimple("dico:: phase 3 terminée");
    if (region != nullptr) saveImage();
    finishLoad(afficheTailleDico);
}

void dico::finishLoad(bool afficheTailleDico) {
    progress.set(100);
    if (afficheTailleDico) showSizeBox();
    if (verbose) {
        AddLog("dico:: dictionnaire Dico créé avec %d mots", nWords);
        AddLog("dico:: après création Dico : %d Ko alloués", int(allocated / 1024));
        AddLogSimple("dico:: init terminée, tout OK");
    }
    progress.hide();
    isOK = true;
}

// An image that cannot be written leaves the loaded dictionary as it is.
void dico::saveImage() {
    std::copy(index.begin(), index.end(), region->index());
    dicoimage::Facts facts{nWords, nIndex, vecWords, byteTotal, allocated, JeuDeLettres};
    bool saved = region->save(imageKey, facts);
    if (verbose && saved) AddLog("dico:: image %s écrite", dicoimage::imagePath(imageKey).c_str());
}

bool dico::loadImage(bool afficheTailleDico, std::string_view phonemes) {
    imageKey = dicoimage::loadKey(files, phonetic, elimineDoublons, phonemes);
    dicoimage::Facts facts;
    std::unique_ptr<dicoimage::Region> mapped = dicoimage::Region::map(imageKey, facts);
    if (mapped == nullptr) return false;
    setAlphabet(facts.alphabet);
    nWords = facts.nWords;
    nIndex = facts.nIndex;
    byteTotal = std::size_t(facts.byteTotal);
    allocated = std::size_t(facts.allocated);
    block = mapped->cells();
    vectors = mapped->vectors();
    steps = mapped->steps(std::size_t(nIndex));
    cells = reinterpret_cast<cell*>(block);
    cell** first = reinterpret_cast<cell**>(mapped->index());
    index.assign(first, first + nIndex);
    region = std::move(mapped);
    allocOK = true;
    if (verbose) AddLog("dico:: image %s chargée", dicoimage::imagePath(imageKey).c_str());
    finishLoad(afficheTailleDico);
    return true;
}

void dico::showSizeBox() const {
    char head[128];
    std::snprintf(head, sizeof head, "%d mots chargés depuis les dictionnaires suivants\n\n", nWords);
    std::string text = head;
    for (const std::string& f : files) {
        if (text.size() + f.size() + 1 >= 2048) break;
        text += f + "\n";
    }
    platform::messageBox(text, "Dictionnaires chargés", ZAV_ICON_INFO);
}

void dico::AutoUpr(char* text) const {
    if (isNatif || phonetic) return;
    for (; *text != 0; ++text) *text = upper[static_cast<unsigned char>(*text)];
}

// Index entry of the last index cell not above the target (0 when the target
// sorts before every word).
int dico::firstIndexNotAbove(const std::vector<cell*>& idx, std::string_view target) const {
    int lo = 0, hi = int(idx.size()) - 1;
    while (hi >= 0 && idx[std::size_t(hi)] == nullptr) --hi;
    int found = 0;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (compareWord(idx[std::size_t(mid)]->word(), target) <= 0) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

cell* dico::get_index(std::string_view word) const {
    if (cells == nullptr) return nullptr;
    cell* c = index[std::size_t(firstIndexNotAbove(index, word))];
    while (c != nullptr && compareWord(c->word(), word) < 0) c = c->next;
    return c;
}

std::size_t dico::cellNumber(const cell* c) const {
    // Index entries are cells 0, 8, 16 ... and cells lie in order in the block.
    auto filled = index.begin() + std::ptrdiff_t((std::size_t(nWords) + 7) / 8);
    auto after = std::upper_bound(index.begin(), filled, c, std::less<const cell*>());
    std::size_t group = std::size_t(after - index.begin()) - 1, n = group * 8;
    for (const cell* at = index[group]; at != c; at = at->next) ++n;
    return n;
}

int dico::ismot(std::string_view word) const {
    const cell* c = get_index(word);
    return c != nullptr && compareWord(c->word(), word) == 0;
}

int dico::isdebut(std::string_view prefix) const {
    const cell* c = get_index(prefix);
    return c != nullptr && std::strncmp(c->word(), prefix.data(), prefix.size()) == 0 &&
           std::strlen(c->word()) >= prefix.size();
}

int dico::isfin(std::string_view suffix) const {
    if (!inverseBuilt.load(std::memory_order_acquire)) return 0;
    std::string reversed(suffix.substr(0, kMaxWordLen));
    std::reverse(reversed.begin(), reversed.end());
    cell* c = invIndex[std::size_t(firstIndexNotAbove(invIndex, reversed))];
    while (c != nullptr && compareWord(c->word(), reversed) < 0) c = c->next;
    return c != nullptr && std::strncmp(c->word(), reversed.data(), reversed.size()) == 0 &&
           std::strlen(c->word()) >= reversed.size();
}

int dico::get_progress(std::string_view word) const {
    if (cells == nullptr || nIndex == 0) return 0;
    return firstIndexNotAbove(index, word) * 100 / nIndex;
}

cell* dico::get_RandomCell() const {
    if (cells == nullptr) return nullptr;
    thread_local std::minstd_rand generator{std::random_device{}()};
    int r = int(generator() % 32768);
    int k = int(std::int64_t(nWords) * r / 32768);
    cell* c = index[std::size_t(k / 8)];
    for (int i = 0; i < k % 8 && c->next != nullptr; ++i) c = c->next;
    return c;
}

void dico::setBits64(const std::uint8_t* codes, const std::uint8_t* counts, std::uint64_t* vector,
                     char* letters) const {
    std::fill(vector, vector + vecWords, 0);
    for (; *codes != 0; ++codes, ++counts) {
        int a = *codes - 1;
        setCount(vector, a, *counts);
        for (int k = 0; k < *counts; ++k) *letters++ = JeuDeLettres[a];
    }
    *letters = 0;
    for (int i = 0; i < vecWords; ++i) vector[i] = ~vector[i];
}

void dico::setWordBits64(std::string_view text, std::uint64_t* vector, char* sorted, std::uint8_t* codes,
                         std::uint8_t* counts, int& jokers, bool invert) const {
    std::memcpy(sorted, text.data(), text.size());
    sorted[text.size()] = 0;
    sortLetters(sorted, sorted + text.size());
    std::fill(vector, vector + vecWords, 0);
    int runs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int a = alphaPos[static_cast<unsigned char>(sorted[i])];
        if (a < 0) {
            if (sorted[i] == '?') ++jokers;
            continue;
        }
        addOccurrence(vector, a);
        if (runs > 0 && codes[runs - 1] == a + 1 && counts[runs - 1] < 255) {
            ++counts[runs - 1];
        } else {
            codes[runs] = std::uint8_t(a + 1);
            counts[runs++] = 1;
        }
    }
    codes[runs] = counts[runs] = 0;
    if (invert)
        for (int i = 0; i < vecWords; ++i) vector[i] = ~vector[i];
}

namespace {

void reportInverseFailure(const char* format, std::size_t bytes) {
    char text[256];
    std::snprintf(text, sizeof text, format, int(std::min<std::size_t>(bytes, INT32_MAX)));
    platform::messageBox(text, "Erreur interne", ZAV_ICON_ERROR);
}

}  // namespace

// Searches on several threads may ask at once: the first builds under the
// lock, the others wait for it; once built, the index is only read.
void dico::build_inverse() const {
    if (inverseBuilt.load(std::memory_order_acquire) || cells == nullptr) return;
    std::lock_guard lock(inverseLock);
    if (inverseBuilt.load(std::memory_order_relaxed)) return;
    std::vector<std::pair<std::string, const cell*>> order;
    order.reserve(std::size_t(nWords));
    for (const cell* c = cells; c != nullptr; c = c->next) {
        std::string r(c->word(), std::min<std::size_t>(c->len, kMaxWordLen));
        std::reverse(r.begin(), r.end());
        order.emplace_back(std::move(r), c);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t size = 0;
    // an inverse cell: the reversed word, then a copy of the source's letters and run lists
    auto inverseSize = [](std::size_t len) { return align8(sizeof(cell) + 4 * (len + 1)); };
    for (const auto& o : order) size += inverseSize(o.first.size());
    try {
        invBlock = std::make_unique<std::uint8_t[]>(size);
    } catch (const std::bad_alloc&) {
        reportInverseFailure("Mémoire insuffisante pour allouer le dictionnaire inverse: %d octets", size);
        return;
    }
    try {
        invIndex.assign(std::size_t(nIndex), nullptr);
    } catch (const std::bad_alloc&) {
        invBlock.reset();
        reportInverseFailure("Mémoire insuffisante pour l'index inverse: %d octets",
                             std::size_t(nIndex) * sizeof(cell*));
        return;
    }
    std::uint8_t* at = invBlock.get();
    cell* prev = nullptr;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const cell* src = order[i].second;
        std::size_t len = order[i].first.size();
        auto* c = new (at) cell{nullptr, src->bits, src->dicNum, src->len, 0, std::uint8_t(len + 1)};
        std::memcpy(c->text(), order[i].first.c_str(), len + 1);
        std::memcpy(c->text() + len + 1, src->sorted(), 3 * (std::size_t(src->len) + 1));
        if (i % 8 == 0) invIndex[i / 8] = c;
        if (prev != nullptr) prev->next = c;
        prev = c;
        at += inverseSize(len);
    }
    invCells = reinterpret_cast<cell*>(invBlock.get());
    inverseBuilt.store(true, std::memory_order_release);
    if (verbose) AddLogSimple("dico::build_inverse terminé");
}

// ---- dicoA ---------------------------------------------------------------------

dicoA::dicoA(std::vector<std::string> files, ZavProgress* window, bool afficheTailleDico, bool elimineDoublons,
             bool verbose, const std::int32_t* letterValues)
    : dico(std::move(files), window, elimineDoublons, verbose, letterValues) {
    phonetic = false;
    if (loadImage(afficheTailleDico, "")) return;
    if (prepareLoad()) init(afficheTailleDico);
}

const char* dicoA::get_RsItem(const cell* c, char*) const { return c->word(); }
int dicoA::get_RsItemLen(const cell* c) const { return c->len; }
const char* dicoA::get_mota(const cell* c) const { return c->word(); }

// ---- dicoP ---------------------------------------------------------------------

dicoP::dicoP(std::vector<std::string> files, ZavProgress* window, bool afficheTailleDico, bool elimineDoublons,
             bool verbose, const std::int32_t* letterValues, std::string_view choix, std::string_view ref)
    : dico(std::move(files), window, elimineDoublons, verbose, letterValues) {
    phonetic = true;
    bool setsOK = choix.size() == 39 && ref.size() == 39;
    if (setsOK) {
        std::memcpy(phonemesChoix, choix.data(), 39);
        std::memcpy(phonemesRef, ref.data(), 39);
        if (loadImage(afficheTailleDico, std::string(choix) + "|" + std::string(ref))) return;
    }
    // The phoneme sets are checked once the files are counted, so that a
    // missing or unsorted file is the error reported.
    if (!prepareLoad()) return;
    if (!setsOK) {
        platform::messageBox("Nombre de phonèmes invalide", "Erreur", ZAV_ICON_ERROR);
        platform::messageBox(choix, "Choix", ZAV_ICON_ERROR);
        platform::messageBox(ref, "Ref", ZAV_ICON_ERROR);
        return;
    }
    init(afficheTailleDico);
}

const char* dicoP::get_mota(const cell* c) const { return c->text() + 2 * c->len + 2; }

const char* dicoP::get_RsItem(const cell* c, char* scratch) const {
    int n = std::min<int>(c->len, kMaxWordLen);
    std::memcpy(scratch, c->word(), std::size_t(n));
    scratch[n] = ' ';
    const char* written = get_mota(c);
    std::size_t w = std::min<std::size_t>(std::strlen(written), kMaxWordLen);
    std::memcpy(scratch + n + 1, written, w);
    scratch[n + 1 + w] = 0;
    return scratch;
}

int dicoP::get_RsItemLen(const cell* c) const {
    return c->len + 1 + int(std::min<std::size_t>(std::strlen(get_mota(c)), kMaxWordLen));
}

void dicoP::SetPhonemes(cell* c) {
    for (int i = 0; i < c->len; ++i) {
        const char* at = std::strchr(phonemesRef, c->text()[i]);
        if (at != nullptr && *at != 0) c->text()[i] = phonemesChoix[at - phonemesRef];
    }
}
