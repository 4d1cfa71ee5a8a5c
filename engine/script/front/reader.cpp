// The reader: physical lines in, logical lines out. Joins continued lines,
// expands #include(...) files, and keeps the line numbers of each file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log.h"
#include "script/front/lxlist.h"
#include "script/front/source_text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInclude = "#include(";
constexpr std::size_t kMaxIncludeName = 255;

// Line ends are dropped and tabs become blanks; a zero byte ends the text.
// The bytes before the first control byte are copied as they are.
void cleanLine(std::string_view text, std::string& line) {
    std::size_t plain = 0;
    while (plain < text.size() && static_cast<unsigned char>(text[plain]) > '\r') ++plain;
    line.assign(text.substr(0, plain));
    for (char c : text.substr(plain)) {
        if (c == '\0') break;
        if (c == '\r' || c == '\n') continue;
        line += c == '\t' ? ' ' : c;
    }
}

fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool readWhole(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int LXlist::include(std::string_view text, std::string_view name) {
    cleanLine(text, physical);
    const std::string& line = physical;
    // A continued line is text of the line it continues, never a directive.
    // The included file's lines are cleaned into the same buffer: the directive is copied first.
    if (!continuation && line.starts_with(kInclude)) return takeIncludeLine(std::string(line), name);
    std::size_t joined = (continuation ? assembly.size() : 0) + line.size();
    if (joined > kMaxLine) {
        // The line named is the physical line refused; it counts as taken.
        int number = lineCounter + continuationCount + 1;
        AddLog("ligne numéro %d trop longue", number);
        lineCounter = number;
        continuationCount = 0;
        continuation = false;
        assembly.clear();
        return -1;
    }
    if (continuation)
        assembly += line;
    else
        assembly = line;
    if (!line.empty() && line.back() == '\\') {
        assembly.pop_back();
        continuation = true;
        pendingName = name;
        ++continuationCount;
        return 0;
    }
    continuation = false;
    lineCounter += continuationCount;
    continuationCount = 0;
    return LXparse(assembly, name);
}

int LXlist::takePendingLine() {
    if (!continuation) return 0;
    // Numbered with its last physical line, the one that ended with the backslash.
    continuation = false;
    lineCounter += continuationCount - 1;
    continuationCount = 0;
    return LXparse(assembly, pendingName);
}

// A relative name is looked up beside the file that includes it, then in the
// running program's folder; the process's current folder is never changed.
int LXlist::takeIncludeLine(std::string_view text, std::string_view name) {
    std::size_t close = text.find(')');
    if (close == std::string_view::npos) {
        ++lineCounter;  // ignored, but still a line of its file
        return 0;
    }
    std::string written(text.substr(kInclude.size(), close - kInclude.size()));
    if (written.size() > kMaxIncludeName) {
        AddLog("Nom de fichier trop long : %s", written.c_str());
        ++lineCounter;
        return -1;
    }
    fs::path wanted(written);
    std::vector<fs::path> places;
    if (wanted.is_absolute()) {
        places.push_back(wanted);
    } else {
        fs::path including = includeStack.empty() ? fs::path(name) : fs::path(includeStack.back());
        places.push_back(including.parent_path() / wanted);
        places.push_back(programFolder() / wanted);
    }
    for (const fs::path& place : places) {
        std::error_code ec;
        if (!written.empty() && fs::is_regular_file(place, ec)) return readIncludeFile(place.string(), written);
    }
    AddLog("Impossible d'ouvrir le fichier %s", written.c_str());
    ++lineCounter;
    return -1;
}

int LXlist::readIncludeFile(const std::string& path, std::string_view written) {
    std::error_code ec;
    std::string canonical = fs::weakly_canonical(path, ec).string();
    if (ec) canonical = path;
    std::string wanted(written);
    int refused = 0;
    if (std::find(includeStack.begin(), includeStack.end(), canonical) != includeStack.end()) {
        AddLog("#include(%s) refusé : ce fichier est déjà en cours de lecture", wanted.c_str());
        refused = -1;
    } else if (static_cast<int>(includeStack.size()) >= kMaxIncludeDepth) {
        AddLog("#include(%s) refusé : plus de %d inclusions imbriquées", wanted.c_str(), kMaxIncludeDepth);
        refused = -1;
    }
    std::string bytes;
    if (refused == 0 && !readWhole(path, bytes)) {
        AddLog("Impossible d'ouvrir le fichier %s", wanted.c_str());
        refused = -1;
    }
    SourceLines source = splitSourceLines(bytes, kMaxLine);
    if (refused == 0 && source.badLine != 0) {
        AddLog("#include(%s) : caractère sans équivalent dans la page de code 1252 en ligne %d", wanted.c_str(),
               source.badLine);
        refused = -1;
    }
    if (refused != 0) {
        ++lineCounter;
        return refused;
    }
    AddLog("#include(%s) en cours de lecture...", wanted.c_str());
    int saved = lineCounter;
    lineCounter = 0;
    includeStack.push_back(canonical);
    std::string bare = fs::path(path).filename().string();
    int result = 0;
    for (const std::string& line : source.lines) result |= include(line, bare);
    includeStack.pop_back();
    lineCounter = saved + 1;
    return result;
}
