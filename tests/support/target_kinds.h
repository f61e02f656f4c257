// The kinds of entry a user may choose as the target of a save, for tests of every writer that
// replaces a file: each writer must replace a regular file, write through a link to one (keeping
// the link), and refuse a dangling link, a pipe and a folder with nothing changed.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_files.h"

namespace calmora::testing {

// `write` saves to the path it is given and says whether it succeeded (its error text when not).
// `folder` must be empty; the check leaves its entries behind.
inline void
checkWriterAgainstTargetKinds(const std::filesystem::path& folder,
                              const std::function<std::string(const std::filesystem::path&)>& write,
                              const std::string& writer) {
    namespace fs = std::filesystem;
    SCOPED_TRACE(writer);
    fs::create_directories(folder);

    const fs::path regular = folder / "regular";
    write_file(regular, "old");
    EXPECT_EQ(write(regular), "");
    EXPECT_NE(read_file(regular), "old");

    const fs::path linked = folder / "linked-target";
    const fs::path link = folder / "link";
    write_file(linked, "old");
    fs::create_symlink(linked.filename(), link);
    EXPECT_EQ(write(link), "");
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
    EXPECT_NE(read_file(linked), "old");

    const fs::path dangling = folder / "dangling";
    fs::create_symlink("nowhere", dangling);
    EXPECT_NE(write(dangling), "");
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));

    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(write(fifo), "");
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path directory = folder / "directory";
    fs::create_directories(directory / "inside");
    EXPECT_NE(write(directory), "");
    EXPECT_TRUE(fs::is_directory(directory / "inside"));

    // Nothing else appeared: no temporary file is left behind by a refusal or a success.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "directory", "fifo", "link", "linked-target",
                                               "regular"}));
}

} // namespace calmora::testing
