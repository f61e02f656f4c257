// Small file helpers for the host tests: a temporary profile root and whole-file reads and writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace calmora::host::testing {

// Creates a folder under the system temporary folder when constructed and removes it with
// everything inside when destroyed. remove_all's error_code overload leaves removal failures
// unreported instead of throwing from the destructor.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("calmora-host-test-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Missing parent folders are created first; the file is truncated and written in binary, so the
// bytes go through unchanged.
inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Reads the whole file in binary; a missing or unreadable file yields an empty string, not an
// error.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits on \n only; a trailing newline adds no empty last line, and a \r stays at the end of its
// line.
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
    // A missing folder gives an empty list: the error_code constructor reports into ec instead of
    // throwing, and ec is not checked.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace calmora::host::testing
