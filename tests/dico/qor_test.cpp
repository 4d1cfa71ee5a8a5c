// The compressed format: block forms of the writer, round trips through the
// reader, and resistance to corrupt files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "dico/dico.h"
#include "dico/qor.h"
#include "platform/log.h"
#include "support/test_support.h"

namespace {

// The blocks of a .qor file after descrambling: lengths and decoded texts.
struct Block {
    // Length as stored in the file: negative for a block kept raw (its size is minus this),
    // positive for a compressed block of that many bytes, and zero for the end block.
    int length;
    std::string text;
};

// Reads the whole file and descrambles it in one pass, starting at key position 0. It then walks
// the little-endian length-prefixed blocks and decodes each one. It stops after recording a
// zero-length block, or when fewer than two bytes remain.
std::vector<Block> readBlocks(const std::string& file) {
    std::string bytes = test::readFile(file);
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    int keyPos = 0;
    qor::scramble(data.data(), int(data.size()), keyPos);
    std::vector<Block> blocks;
    std::size_t at = 0;
    while (at + 2 <= data.size()) {
        // The two bytes are read low first and cast to int16, so values above 0x7FFF come out
        // negative; for example F6 FF gives -10.
        int L = std::int16_t(data[at] | (data[at + 1] << 8));
        at += 2;
        // The end block is kept in the list so that tests can check it was written.
        if (L == 0) {
            blocks.push_back({0, {}});
            break;
        }
        int size = L < 0 ? -L : L;
        std::uint8_t out[dicfile::kBlock];
        // A raw block's text is its size bytes as they are. A compressed one is decoded into out,
        // which holds one block.
        int n = L < 0 ? size : qor::decompress(data.data() + at, L, out);
        const std::uint8_t* from = L < 0 ? data.data() + at : out;
        // std::max keeps a negative result from decompress from turning into a huge size_t.
        blocks.push_back({L, std::string(reinterpret_cast<const char*>(from), std::size_t(std::max(n, 0)))});
        at += std::size_t(size);
    }
    return blocks;
}

// Builds count lines of 11 bytes each, zero-padded so they are already in ascending order; for
// example i = 42 gives "MOT000042\r\n".
std::string wordList(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char w[16];
        std::snprintf(w, sizeof w, "MOT%06d\r\n", i);
        text += w;
    }
    return text;
}

// Loads one file through dicoA with its message boxes captured. Answers the words in cell order,
// or nothing if the load failed.
std::vector<std::string> loadWords(const std::string& path) {
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    dicoA d({path}, nullptr, false, false, false, nullptr);
    std::vector<std::string> words;
    if (!d.isOK) return words;
    for (const cell* c = d.first(); c != nullptr; c = c->next) words.emplace_back(c->word());
    return words;
}

TEST(QorWriter, BlockForms) {
    test::TempDir dir;
    std::string exact(16384, 'A');
    // 2048 copies of the eight-byte pattern fill exactly 16384 bytes. They are expected as one
    // compressed block followed by the end block. The ten-byte text is expected raw (-10), and the
    // empty text as the end block alone.
    for (std::size_t i = 0; i < exact.size(); i += 8) std::memcpy(&exact[i], "MOTS\r\nXY", 8);
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> lengths;  // expected lengths, 1 = any positive
    } cases[] = {
        {"short.txt", "ABC\r\nDEF\r\n", {-10, 0}},
        {"exact.txt", exact, {1, 0}},
        {"empty.txt", "", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CreateFileQor(dir.write(c.name, c.text)), 1);
        // Swaps the four-character ".txt" for ".qor", so short.txt becomes short.qor.
        auto blocks = readBlocks(dir.path(std::string(c.name).replace(std::strlen(c.name) - 4, 4, ".qor")));
        ASSERT_EQ(blocks.size(), c.lengths.size());
        std::string joined;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (c.lengths[i] == 1) EXPECT_GT(blocks[i].length, 0);
            else EXPECT_EQ(blocks[i].length, c.lengths[i]);
            joined += blocks[i].text;
        }
        EXPECT_EQ(joined, c.text);
    }
}

TEST(QorCodec, EqualBytesBecomeTwoLongRuns) {
    std::vector<std::uint8_t> in(5000, 'Z'), out(qor::kMaxCompressed);
    std::vector<std::int32_t> hash(qor::kHashSize, -1);
    int L = qor::compress(in.data(), 5000, out.data(), hash.data(), qor::kHashSize);
    // one control word with two command bits, then a long run of 4114 and one of 886
    ASSERT_EQ(L, 8);
    // 0xC000 sets the top two bits of the control word, one for each run command.
    EXPECT_EQ(out[0] | (out[1] << 8), 0xC000);
    // Each run takes three bytes: 0x10 plus the low four bits of length-19, then the rest of
    // length-19 shifted down by four, then the byte. Here 4114-19 = 4095 gives 0x1F, 0xFF, and
    // 886-19 = 867 gives 0x13, 54; 4114 + 886 = 5000.
    EXPECT_EQ(std::vector<int>(out.begin() + 2, out.begin() + 8),
              (std::vector<int>{0x10 | ((4114 - 19) & 15), (4114 - 19) >> 4, 'Z', 0x10 | ((886 - 19) & 15),
                                (886 - 19) >> 4, 'Z'}));
    std::uint8_t back[dicfile::kBlock];
    ASSERT_EQ(qor::decompress(out.data(), L, back), 5000);
    EXPECT_EQ(std::memcmp(back, in.data(), 5000), 0);
}

TEST(QorCodec, IncompressibleBlockIsStored) {
    std::mt19937 rng(7);
    std::vector<std::uint8_t> in(16384), out(qor::kMaxCompressed);
    for (auto& b : in) b = std::uint8_t(rng());
    std::vector<std::int32_t> hash(qor::kHashSize, -1);
    // Random bytes do not shrink, so compress answers minus the input size and leaves the input
    // copied as-is in out.
    EXPECT_EQ(qor::compress(in.data(), 16384, out.data(), hash.data(), qor::kHashSize), -16384);
    EXPECT_EQ(std::memcmp(out.data(), in.data(), in.size()), 0);
}

TEST(QorCodec, RoundTripsMixedTexts) {
    std::mt19937 rng(11);
    std::vector<std::int32_t> hash(qor::kHashSize, -1);  // kept across blocks, as the writer does
    for (int round = 0; round < 200; ++round) {
        // The length of each round is between 1 and 16384.
        int n = int(rng() % 16384) + 1;
        std::vector<std::uint8_t> in(static_cast<std::size_t>(n)), out(qor::kMaxCompressed);
        // One to forty letters: small alphabets give long repeats, large ones come close to
        // incompressible.
        int alphabet = 1 + int(rng() % 40);
        for (auto& b : in) b = std::uint8_t('A' + rng() % std::uint32_t(alphabet));
        int L = qor::compress(in.data(), n, out.data(), hash.data(), qor::kHashSize);
        ASSERT_LE(L, 16384);
        std::uint8_t back[dicfile::kBlock];
        // A negative result means the block was kept raw in out.
        int m = L < 0 ? -L : qor::decompress(out.data(), L, back);
        ASSERT_EQ(m, n) << "round " << round;
        EXPECT_EQ(std::memcmp(L < 0 ? out.data() : back, in.data(), std::size_t(n)), 0) << "round " << round;
    }
}

TEST(QorReader, LoadsTheSameWordsAsTheText) {
    test::TempDir dir;
    // 40000 lines of 11 bytes make 440000 bytes, spread over many 16384-byte blocks.
    std::string text = wordList(40000);  // several blocks
    std::string txt = dir.write("liste.txt", text);
    ASSERT_EQ(CreateFileQor(txt), 1);
    auto fromText = loadWords(txt);
    auto fromQor = loadWords(dir.path("liste.qor").string());
    ASSERT_EQ(fromText.size(), 40000u);
    EXPECT_EQ(fromText, fromQor);
    // a mixed-case extension is still read as compressed
    std::filesystem::copy_file(dir.path("liste.qor"), dir.path("copie.Qor"));
    EXPECT_EQ(loadWords(dir.path("copie.Qor").string()), fromText);
}

TEST(QorWriter, RefusesOtherExtensionsAndMissingFiles) {
    test::TempDir dir;
    // The upper-case .TXT extension is refused, and no .qor file is left behind. A missing file
    // and a .doc file are refused too.
    EXPECT_EQ(CreateFileQor(dir.write("LISTE.TXT", "A\r\n")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path("LISTE.qor")));
    EXPECT_EQ(CreateFileQor(dir.path("absent.txt").string()), 0);
    EXPECT_EQ(CreateFileQor(dir.write("liste.doc", "A\r\n")), 0);
}

TEST(QorReader, RejectsAnOutOfRangeLength) {
    test::TempDir dir;
    // 16385 is one more than the 16384 bytes of the exact block above. It is scrambled as the
    // writer would scramble it, so the reader sees this value after descrambling.
    std::uint8_t head[2] = {std::uint8_t(16385 & 0xFF), std::uint8_t(16385 >> 8)};
    int keyPos = 0;
    qor::scramble(head, 2, keyPos);
    std::string path = dir.write("faux.qor", std::string(reinterpret_cast<char*>(head), 2) + std::string(40, 'x'));
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    dicoA d({path}, nullptr, false, false, false, nullptr);
    EXPECT_FALSE(d.isOK);
    ASSERT_FALSE(recorder.boxes.empty());
    // The double space is part of the text the reader sends.
    EXPECT_EQ(recorder.boxes[0].text, "Dictionnaire \"" + path + "\" non conforme au  format QOR");
    EXPECT_EQ(recorder.boxes[0].title, "Erreur");
}

// A file that ends inside a block, or before its end block, fails the load
// without the box about the format: that box names a block length out of range.
TEST(QorReader, AFileCutShortFailsWithoutTheFormatBox) {
    test::TempDir dir;
    std::string txt = dir.write("base.txt", wordList(5000));
    ASSERT_EQ(CreateFileQor(txt), 1);
    std::string good = test::readFile(dir.path("base.qor"));
    ASSERT_GT(good.size(), 100u);
    // The offset just past the first block: its two-byte length plus the size of its body.
    std::size_t firstBlock = 2 + std::size_t(std::abs(readBlocks(dir.path("base.qor").string())[0].length));
    struct Case {
        const char* name;
        std::size_t size;
    } cases[] = {
        {"inside a length", 1},
        {"inside the first block", 50},
        {"between blocks", firstBlock},
        {"without its end block", good.size() - 2},
    };
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        std::string path = dir.write("coupe.qor", good.substr(0, c.size));
        dicoA d({path}, nullptr, false, true, false, nullptr);
        EXPECT_FALSE(d.isOK);
        // The message reads boxes[0] only when the expectation fails, which is when a box exists.
        EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes[0].text;
    }
}

// Truncated and random files must never crash the reader.
TEST(QorReader, SurvivesTruncatedAndRandomFiles) {
    test::TempDir dir;
    std::string txt = dir.write("base.txt", wordList(5000));
    ASSERT_EQ(CreateFileQor(txt), 1);
    std::string good = test::readFile(dir.path("base.qor"));
    std::mt19937 rng(3);
    test::Recorder recorder;
    MsgCallBack = recorder.install();
    for (int round = 0; round < 60; ++round) {
        // Each round first takes a prefix of length 0 to size-1 of the good file.
        std::string bytes = good.substr(0, rng() % good.size());
        // Rounds cycle through three kinds: a plain cut, a cut with 20 random bytes overwritten,
        // and up to 3999 random bytes.
        if (round % 3 == 1)
            for (int k = 0; k < 20; ++k) bytes[rng() % std::max<std::size_t>(bytes.size(), 1)] = char(rng());
        if (round % 3 == 2) {
            bytes.resize(rng() % 4000);
            for (char& b : bytes) b = char(rng());
        }
        std::string path = dir.write("casse.qor", bytes);
        dicoA d({path}, nullptr, false, true, false, nullptr);
        if (d.isOK) {
            // A file that still loads cannot yield more words than the 5000 that were written.
            EXPECT_LE(d.nWords, 5000);
        }
    }
}

}  // namespace
