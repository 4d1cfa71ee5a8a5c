// Checks the direction of the source folders' dependencies: every `#include "..."`
// of every folder must name a header its layer may use. The same checker runs on a
// small fixture tree holding known allowed and forbidden includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Which layer a file belongs to, by the start of its path from the source root.
// The longest matching prefix wins, so "engine/dico/" beats "engine/".
struct LayerOf {
    std::string_view prefix;
    std::string_view layer;
};
constexpr LayerOf kLayers[] = {
    {"engine/zav_api.h", "public"},
    {"engine/zav_messages.h", "public"},  // message layouts: the engine writes, hosts read
    {"engine/zav_messages.h", "public"},  // the byte layout of each message kind
    {"engine/zav_host", "hostlib"},       // the host-side library's header(s)
    {"engine/host/", "hostlib"},
    // The UTF-8 <-> CP1252 conversion: part of the platform layer, standard library
    // only, and compiled into the host-side library as well (one conversion for both).
    {"engine/platform/cp1252", "codepage"},
    {"engine/platform/", "platform"},
    {"engine/dico/", "dico"},
    {"engine/script/values/", "values"},
    {"engine/script/front/", "front"},
    {"engine/script/runtime/", "runtime"},
    {"engine/", "facade"},
    {"wordlists/", "wordlists"},
    {"cli/", "cli"},
    {"host/", "host"},
};

// The layers each layer may include besides itself and the public header.
struct Allowed {
    std::string_view layer;
    std::vector<std::string_view> uses;
};
const Allowed kAllowed[] = {
    {"public", {}},
    {"codepage", {}},
    {"platform", {"codepage"}},
    {"dico", {"platform", "codepage"}},
    {"values", {"platform", "codepage"}},
    {"front", {"values", "platform", "codepage"}},
    {"runtime", {"front", "values", "dico", "platform", "codepage"}},
    {"facade", {"runtime", "front", "values", "dico", "platform", "codepage"}},
    {"hostlib", {"codepage"}},
    {"wordlists", {"hostlib"}},
    {"cli", {"wordlists", "hostlib"}},
    {"host", {"wordlists", "hostlib"}},
};

// Folders searched for a quoted include after the including file's own folder, as
// the build's include directories are.
constexpr std::string_view kIncludeRoots[] = {"engine", "wordlists"};
constexpr std::string_view kCheckedFolders[] = {"engine", "wordlists", "cli", "host"};

std::string layerOf(std::string_view relative) {
    std::string_view best, layer;
    for (const LayerOf& l : kLayers)
        if (relative.starts_with(l.prefix) && l.prefix.size() > best.size()) best = l.prefix, layer = l.layer;
    return std::string(layer);
}

bool mayUse(std::string_view from, std::string_view to) {
    if (from == to || to == "public") return true;
    for (const Allowed& a : kAllowed)
        if (a.layer == from) return std::find(a.uses.begin(), a.uses.end(), to) != a.uses.end();
    return false;
}

struct Violation {
    std::string file;  // relative to the root
    int line;
    std::string include;
    std::string target;  // layer of the included file, or "unknown"
};

std::string describe(const Violation& v) {
    return v.file + ":" + std::to_string(v.line) + ": \"" + v.include + "\" (" + v.target + ")";
}

std::vector<std::string> quotedIncludes(const fs::path& file, std::vector<int>& lines) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::ifstream in(file);
    std::vector<std::string> names;
    std::string text;
    std::smatch m;
    for (int n = 1; std::getline(in, text); ++n)
        if (std::regex_search(text, m, include)) names.push_back(m[1]), lines.push_back(n);
    return names;
}

// The file a quoted include names, found as the compiler finds it; empty if none.
fs::path resolve(const fs::path& root, const fs::path& includer, const std::string& name) {
    if (fs::path beside = includer.parent_path() / name; fs::is_regular_file(beside)) return beside;
    for (std::string_view dir : kIncludeRoots)
        if (fs::path p = root / dir / name; fs::is_regular_file(p)) return p;
    return {};
}

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Every include of a checked folder that its layer may not use. An include that
// names no file of the tree (a system or generated header) is left to the compiler.
std::vector<Violation> checkTree(const fs::path& root) {
    std::vector<Violation> found;
    for (std::string_view folder : kCheckedFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            const std::string from = layerOf(fs::relative(entry.path(), root).generic_string());
            std::vector<int> lines;
            const std::vector<std::string> names = quotedIncludes(entry.path(), lines);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const fs::path target = resolve(root, entry.path(), names[i]);
                if (target.empty()) continue;
                std::string to = layerOf(fs::relative(target, root).generic_string());
                if (to.empty()) to = "unknown";
                if (!mayUse(from, to))
                    found.push_back({fs::relative(entry.path(), root).generic_string(), lines[i], names[i], to});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

TEST(IncludeLayers, LayerTableNamesEveryLayerOnce) {
    std::set<std::string_view> named;
    for (const Allowed& a : kAllowed) EXPECT_TRUE(named.insert(a.layer).second) << a.layer;
    for (const LayerOf& l : kLayers) EXPECT_TRUE(named.contains(l.layer)) << l.prefix;
}

TEST(IncludeLayers, SourceTreeIncludesOnlyDownward) {
    for (const Violation& v : checkTree(ZAV_SOURCE_DIR)) ADD_FAILURE() << "include not allowed: " << describe(v);
}

// The build lists its sources by name, so a new file left out of its folder's
// CMakeLists.txt would silently not be built (or, for a test, not run).
std::vector<std::string> unlistedSources(const fs::path& root, std::string_view folder, std::string_view suffix) {
    std::vector<std::string> unlisted;
    if (!fs::is_directory(root / folder)) return unlisted;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.ends_with(suffix)) continue;
        fs::path dir = entry.path().parent_path();
        while (!fs::exists(dir / "CMakeLists.txt") && dir != root) dir = dir.parent_path();
        std::ifstream in(dir / "CMakeLists.txt");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string listed = fs::relative(entry.path(), dir).generic_string();
        if (text.find(listed) == std::string::npos) unlisted.push_back(fs::relative(entry.path(), root).string());
    }
    return unlisted;
}

TEST(SourceLists, EverySourceAndTestIsListed) {
    struct Folder {
        std::string_view folder, suffix;
    } folders[] = {
        {"engine", ".cpp"}, {"cli", ".cpp"}, {"wordlists", ".cpp"}, {"host", ".cpp"}, {"tests", "_test.cpp"},
    };
    for (const Folder& f : folders)
        for (const std::string& file : unlistedSources(ZAV_SOURCE_DIR, f.folder, f.suffix))
            ADD_FAILURE() << file << " is in no CMakeLists.txt";
}

// The fixture holds one forbidden include per kind of fault next to allowed ones:
// an engine layer reaching up, a script layer reaching across, the command reaching
// into the engine, and the word-list tools reaching into the command.
TEST(IncludeLayers, CheckerFindsForbiddenIncludesInFixture) {
    const std::vector<Violation> found = checkTree(fs::path(ZAV_TEST_DIR) / "build/layers_fixture");
    std::vector<std::string> got;
    for (const Violation& v : found) got.push_back(describe(v));
    const std::vector<std::string> expected = {
        "cli/main.cpp:4: \"dico/dico.h\" (dico)",
        "engine/dico/dico.h:4: \"zav_engine.h\" (facade)",
        "engine/platform/event.h:3: \"dico/dico.h\" (dico)",
        "engine/script/values/token.h:3: \"script/front/lexer.h\" (front)",
        "wordlists/word_list.h:4: \"../cli/commands.h\" (cli)",
    };
    EXPECT_EQ(got, expected);
}

}  // namespace
