// Files for tests: one temporary folder per test, and whole-file reads and writes.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace calmora::testing {

// A new empty folder under the system's temporary folder, removed with its content at the end.
// Its name is random, so suites running side by side (and other checkouts' runs) never share one.
class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix = "calmora-test") {
        std::random_device rd;
        std::error_code ec;
        do
            path_ = std::filesystem::temp_directory_path() /
                    (std::string(prefix) + "-" + std::to_string(rd()) + std::to_string(rd()));
        while (!std::filesystem::create_directories(path_, ec) && !ec);
        if (ec)
            throw std::filesystem::filesystem_error("create temporary folder", path_, ec);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes `bytes` as they are, making the folders on the way.
inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The whole file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> read_lines(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(p));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Names of the entries of a folder, sorted.
inline std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace calmora::testing
