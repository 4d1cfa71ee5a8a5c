// Small word lists written by a test into a folder of its own, and a
// dictionary loaded from them, for the word-game built-ins' tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dico/dico.h"

namespace smalldico {

// A folder under the system's temporary folder, removed with the object.
class Folder {
public:
    explicit Folder(const std::string& tag)
        : path(std::filesystem::temp_directory_path() / ("zav_" + tag + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Writes the words, one a line, into `name`; answers the file's path.
    std::string write(const std::string& name, const std::vector<std::string>& words) const {
        std::string file = (path / name).string();
        std::ofstream out(file, std::ios::binary);
        for (const std::string& word : words) out << word << "\r\n";
        return file;
    }

    const std::filesystem::path path;
};

inline std::unique_ptr<dico> load(const std::string& files) {
    std::vector<std::string> names{files};
    return std::make_unique<dicoA>(names, nullptr, false, true, false, nullptr);
}

}  // namespace smalldico
