// The `anagramme` sub-command end to end: the built program on small
// dictionaries (options, UTF-8 letters, paging with --apres and --tout, orders,
// usage errors, Ctrl-C), and on the default dictionary's word list against
// `an` and `wordplay` when they are installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/test_support.h"
#include "zav_host.h"

namespace {

using test::contains;
using test::lines;
using test::Outcome;
using test::shellQuote;

using Lines = std::vector<std::string>;

// Each solution's words sorted, then the solutions sorted: the form in which
// the three programs can be compared.
Lines normalized(const Lines& solutions) {
    // Whitespace splits each solution, so "NE HIC" becomes "HIC NE"; blank lines are dropped and
    // the list is sorted, which removes every difference of word or line order between the three
    // programs.
    Lines out;
    for (const std::string& s : solutions) {
        std::istringstream in(s);
        Lines words;
        for (std::string w; in >> w;) words.push_back(w);
        std::sort(words.begin(), words.end());
        std::string joined;
        for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
        if (!joined.empty()) out.push_back(joined);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class AnagramCli : public ::testing::Test {
protected:
    AnagramCli() {
        // The fixture's own dictionary of 21 words; dico keeps the path writeList returns, used
        // whenever no other dictionary is given.
        dico =
            dir.writeList("mots.txt", {"A", "AI", "C",   "CHIE", "CHIEN", "CHINE", "EH", "EN", "HE",    "HEIN", "HIC",
                                       "I", "IN", "INC", "LA",   "LE",    "N",     "NE", "NI", "NICHE", "NIE"});
    }
    Outcome shell(const std::string& command) { return test::runShell(command, dir); }
    // args is taken by value so the sub-command can go first and --dico last without touching the
    // caller's list.
    std::string command(Lines args, const std::string& dictionary) const {
        args.insert(args.begin(), "anagramme");
        args.push_back("--dico");
        args.push_back(dictionary.empty() ? dico : dictionary);
        return test::zavCommand(args);
    }
    Outcome zav(const Lines& args, const std::string& dictionary = "") { return shell(command(args, dictionary)); }
    Lines solutions(const Lines& args) {
        Outcome r = zav(args);
        // The exit code is checked here so callers can compare the output lines directly.
        EXPECT_EQ(r.code, 0) << r.err;
        return lines(r.out);
    }

    test::TempDir dir;
    std::string dico;
};

TEST_F(AnagramCli, Options) {
    struct Case {
        Lines args;
        Lines expected;
    } cases[] = {
        {{"CHIEN", "--mots-max", "1"}, {"CHIEN", "CHINE", "NICHE"}},
        {{"chïen", "--mots-max", "1"}, {"CHIEN", "CHINE", "NICHE"}},  // UTF-8, upper-cased
        {{"CHI", "EN", "--mots-max", "1"}, {"CHIEN", "CHINE", "NICHE"}},
        {{"CHIE?", "--mots-max", "1"}, {"CHIEN", "CHINE", "NICHE"}},
        {{"CHIEN", "--mots-min", "3", "--mots-max", "3", "--min", "1"}, {"C EH IN", "C EH NI", "C HE IN", "C HE NI"}},
        {{"CHIEN", "--mots-min", "3"}, {}},  // words of 2 letters at least unless asked
        {{"CHIEN", "--min", "3"}, {"CHIEN", "CHINE", "NICHE"}},
        {{"CHIEN", "--min", "2", "--mots-max", "2"},
         {"CHIEN", "CHINE", "EH INC", "EN HIC", "HE INC", "HIC NE", "NICHE"}},
        {{"CHIEN", "--interdits", "*I*,HE", "--mots-max", "2"}, {}},
        {{"CHIEN", "--interdits", "N*, HE", "--mots-max", "2", "--min", "1"},
         {"C HEIN", "CHIEN", "CHINE", "EH INC", "EN HIC"}},
        {{"CHIEN", "--apres", "EH INC", "--mots-max", "2"}, {"EN HIC", "HE INC", "HIC NE", "NICHE"}},
        {{"CHIEN", "--mots-max", "1", "--tri", "alpha-inverse"}, {"NICHE", "CHINE", "CHIEN"}},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        // Nothing found is an error, as with grep.
        EXPECT_EQ(r.code, c.expected.empty() ? 1 : 0) << c.args[0] << " " << c.args[1] << r.err;
        Lines got = lines(r.out);
        Lines expected = c.expected;
        // Without --tri the order is not part of the case, so both sides are sorted; with it the
        // printed order must match exactly.
        if (std::find(c.args.begin(), c.args.end(), "--tri") == c.args.end()) {
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(got, expected) << c.args[0] << " " << c.args[1];
    }
}

TEST_F(AnagramCli, PagesChainThroughTheHint) {
    Lines all = solutions({"CHIEN"});
    // More than six solutions make pages of three span at least three runs.
    ASSERT_GT(all.size(), 6u);
    // --tout must print every page in one run, even with a capacity of 2.
    EXPECT_EQ(solutions({"CHIEN", "--tout", "--capacite", "2"}), all);
    Lines chained;
    Lines args = {"CHIEN", "--capacite", "3"};
    // While solutions remain, each run ends with a hint on stderr naming where to resume; the
    // 100-page cap stops a hint that never ends from looping for ever.
    for (int page = 0; page < 100; ++page) {
        Outcome r = zav(args);
        ASSERT_EQ(r.code, 0) << r.err;
        Lines got = lines(r.out);
        chained.insert(chained.end(), got.begin(), got.end());
        std::size_t at = r.err.find("--apres \"");
        if (at == std::string::npos) break;
        // 9 is the length of `--apres "`, so the substring runs from after the opening quote to
        // the closing one.
        std::string after = r.err.substr(at + 9, r.err.find('"', at + 9) - at - 9);
        // The hint must name the page's last solution, so the next run starts just after it.
        EXPECT_EQ(after, got.back());
        args = {"CHIEN", "--capacite", "3", "--apres", after};
    }
    // Chained pages must equal the one-run list in order, with no solution lost or repeated.
    EXPECT_EQ(chained, all);
}

// Solutions print as UTF-8 lines, accented or plain, over pages as in one go.
TEST_F(AnagramCli, AccentedSolutionsPrintAsUtf8) {
    std::vector<std::string> words;
    // The dictionary is stored in CP1252 while the command must print UTF-8, so the accented words
    // test the conversion on output.
    for (const char* w : {"E", "ET", "T", "TE", "Té", "é", "éT"}) words.push_back(*zavhost::utf8ToCp1252(w));
    std::string native = dir.writeList("natif.txt", words);
    Lines all = lines(zav({"TE?", "--min", "1"}, native).out);
    // Compared without sorting, so the printed order is part of the check.
    EXPECT_EQ(all, (Lines{"E E T", "E ET", "E T T", "E T é", "E TE", "E Té", "E éT", "ET T", "ET é", "T TE", "TE é"}));
    // The paged run with capacity 2 must give the same lines in the same order.
    EXPECT_EQ(lines(zav({"TE?", "--min", "1", "--tout", "--capacite", "2"}, native).out), all);
}

TEST_F(AnagramCli, WholeListInAnotherOrder) {
    Lines bySize = solutions({"CHIEN", "--tout", "--capacite", "2", "--tri", "taille"});
    Lines expected = solutions({"CHIEN"});
    // A stable sort by byte length keeps the default order among solutions of equal length, which
    // is what --tri taille must print.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    EXPECT_EQ(bySize, expected);
}

TEST_F(AnagramCli, UsageErrors) {
    struct Case {
        Lines args;
        int code;
        const char* message;
    } cases[] = {
        {{}, 2, "jeu de lettres manquant"},
        {{"CHIEN", "--mots-max", "-1"}, 2, "négatif"},
        {{"CHIEN", "--mots-max", "deux"}, 2, "valeur entière attendue"},
        {{"CHIEN", "--capacite", "0"}, 2, "--capacite"},
        {{"CHIEN", "--inconnue", "1"}, 2, "option inconnue"},
    };
    for (const Case& c : cases) {
        Outcome r = zav(c.args);
        // Usage errors exit with 2 and a message on stderr; only a fragment of the message is
        // checked.
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
    // A dictionary that cannot be loaded is not a usage error: it exits with 1.
    Outcome missing = zav({"CHIEN"}, dir.path("absent.txt").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(contains(missing.err, "n'a pas pu être chargé")) << missing.err;
}

// Ctrl-C during a search that would never end: the command stops within a
// fraction of a second, says so and exits with 130. The lone Z leaves no
// solution, and eight of each other letter leave too many sets of letters
// for the scanner to learn them all.
TEST_F(AnagramCli, InterruptEndsTheSearchCleanly) {
    Lines words;
    // The list holds each letter A to H alone and every ordered pair of them, 72 words, plus ZZ.
    for (char a = 'A'; a <= 'H'; ++a) {
        words.emplace_back(1, a);
        for (char b = 'A'; b <= 'H'; ++b) words.push_back(std::string{a, b});
    }
    words.push_back("ZZ");
    std::sort(words.begin(), words.end());
    std::string endless = dir.writeList("ab.txt", words);
    auto start = std::chrono::steady_clock::now();
    // timeout sends SIGINT after 0.5 s, reports the command's own status because of
    // --preserve-status, and kills it 20 s later if it is still running; 130 is 128 plus the
    // number of SIGINT.
    Outcome r = shell("timeout --preserve-status -s INT -k 20 0.5 " +
                      command({"AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDDEEEEEEEEFFFFFFFFGGGGGGGGHHHHHHHHZ"}, endless));
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.code, 130) << r.err;
    EXPECT_TRUE(contains(r.err, "recherche interrompue")) << r.err;
    // The three-second bound covers start-up and the stop after the signal.
    EXPECT_LT(elapsed, std::chrono::seconds(3));
}

// The default dictionary's word list, without its carriage returns, read by
// all three programs.
class AnagramPeers : public AnagramCli {
protected:
    void SetUp() override {
        std::string txt = std::string(ZAV_DATA_DIR) + "/francais.txt";
        // The list is a build product, so the test is skipped rather than failed when it is
        // absent.
        if (!std::filesystem::exists(txt)) GTEST_SKIP() << "default dictionary not built";
        std::string text = test::readFile(txt);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        list = dir.write("francais.txt", text);
    }
    static std::string program(const char* name) {
        // Searches /usr/games/ before /usr/bin/; an empty string means not installed.
        for (std::string dir : {"/usr/games/", "/usr/bin/"})
            if (std::filesystem::exists(dir + name)) return dir + name;
        return "";
    }
    std::string list;
};

TEST_F(AnagramPeers, SameSolutionsAsAnAndWordplay) {
    std::string an = program("an"), wordplay = program("wordplay");
    if (an.empty() && wordplay.empty()) GTEST_SKIP() << "neither an nor wordplay installed";
    struct Case {
        const char* letters;
        int words, shortest;  // 0: no limit
    } cases[] = {{"CHOCOLAT", 0, 0}, {"DICTIONNAIRE", 3, 0}, {"ANTICONSTITUTION", 4, 3}};
    for (const Case& c : cases) {
        // One-letter words count unless a shortest length is given.
        Lines args = {c.letters, "--tout", "--min", std::to_string(std::max(c.shortest, 1))};
        std::string anLimits, wpLimits;
        if (c.words > 0) {
            args.insert(args.end(), {"--mots-max", std::to_string(c.words)});
            // The same limits go to an as -l and -m and to wordplay as -d and -n, each only when
            // the case sets it.
            anLimits += " -l " + std::to_string(c.words);
            wpLimits += " -d" + std::to_string(c.words);
        }
        if (c.shortest > 0) {
            anLimits += " -m " + std::to_string(c.shortest);
            wpLimits += " -n" + std::to_string(c.shortest);
        }
        Outcome ours = zav(args, list);
        ASSERT_EQ(ours.code, 0) << ours.err;
        Lines expected = normalized(lines(ours.out));
        // A non-empty list of our own keeps the comparison from passing when all three programs
        // print nothing.
        EXPECT_FALSE(expected.empty()) << c.letters;
        if (!an.empty()) {
            Outcome r = shell(shellQuote(an) + " -d " + shellQuote(list) + anLimits + " " + c.letters);
            // Each peer's output is normalized the same way before comparing, so only the set of
            // word sets counts.
            EXPECT_EQ(normalized(lines(r.out)), expected) << "an " << c.letters;
        }
        if (!wordplay.empty()) {
            Outcome r =
                shell(shellQuote(wordplay) + " " + c.letters + " -f " + shellQuote(list) + " -s -a -v -i" + wpLimits);
            EXPECT_EQ(normalized(lines(r.out)), expected) << "wordplay " << c.letters;
        }
    }
}

}  // namespace
