// The fuzz targets' host: a silent callback, default options from the host-side
// library, scratch files in a folder removed at exit.
#include "fuzz_engine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "zav_host.h"

namespace fuzz {

namespace {

// Boxes get OK (information) or No (questions), input requests are cancelled:
// what a host answers when the user dismisses everything.
void silentHost(ZavMessage* m) {
    // A box whose only button is OK gets OK; any other button set gets No, which declines a
    // question. File and text requests are cancelled, and every other kind of message is
    // acknowledged with no answer.
    switch (m->kind) {
        case ZAV_MSG_MESSAGE_BOX:
            zavhost::answerMessageBox(*m,
                                      zavhost::messageBox(*m).buttons == ZAV_BOX_OK ? ZAV_ANSWER_OK : ZAV_ANSWER_NO);
            break;
        case ZAV_MSG_ASK_FILE:
        case ZAV_MSG_ASK_TEXT:
            zavhost::cancelInput(*m);
            break;
        default:
            zavhost::acknowledge(*m);
    }
}

// Built once per process and shared: engine() hands its address to GetZAV_I and
// setDuplicateRemoval edits it in place, so a change made for one input stays for the next.
ZavParmlist& options() {
    static ZavParmlist parms = [] {
        ZavParmlist p = zavhost::defaultOptions();
        p.callback = silentHost;
        p.afficheTailleDico = 0;
        p.threads = 1;
        return p;
    }();
    return parms;
}

const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        // The process id in the name keeps parallel fuzz processes apart; the exit handler finds
        // the folder again through this same static, already set by then.
        auto d = std::filesystem::temp_directory_path() / ("zav-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] { std::filesystem::remove_all(scratchDir()); });
        return d;
    }();
    return dir;
}

}  // namespace

ZAV_API& engine(std::uint32_t capacity) {
    // Only the first call's capacity counts; later calls, such as setDuplicateRemoval's with the
    // default, get the same facade.
    static ZAV_API* api = [capacity] {
        options().maxResults = capacity;
        ZAV_API* made = GetZAV_I(&options());
        if (made == nullptr) std::abort();
        return made;
    }();
    return *api;
}

ZAV_API& loadedEngine(std::uint32_t capacity, const char* path) {
    // Likewise only the first call's path is ever loaded.
    static ZAV_API& api = [capacity, path]() -> ZAV_API& {
        ZAV_API& e = engine(capacity);
        if (e.BuildDico(path, false) != 0) std::abort();
        return e;
    }();
    return api;
}

void setDuplicateRemoval(bool on) {
    if ((options().elimineDoublons != 0) == on) return;
    options().elimineDoublons = on ? 1 : 0;
    engine().SetOptions(&options());
}

std::string scratchFile(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path path = scratchDir() / name;
    // Truncation keeps a shorter input from keeping the previous input's tail, since the targets
    // reuse the same file names.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

void readBackDictionary(ZAV_API& api) {
    (void)api.GetDicWCount();
    (void)api.isDicoNatif();
    (void)api.GetJeuDeLettres();
    if (char* files = api.GetDicFiles()) api.FreeDicFiles(files);
    // An empty mask with filter 0 and lengths 1 to 99 reads one page over every word; the
    // continuation buffer starts zeroed.
    char all[] = "";
    char cont[100] = {};
    (void)api.Explore(all, 1, 99, 0, cont, 0, 0);
    (void)api.SearchWord2("CHAT");
}

}  // namespace fuzz
