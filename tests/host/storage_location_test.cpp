// Resolution of the data folder from the location record, and atomic replacement.
#include "host/data_files/storage_location.h"

#include <gtest/gtest.h>

#include "tests/host/temp_profile.h"

using namespace calmora::host;
using calmora::testing::read_file;
using calmora::testing::TempProfile;
using calmora::testing::write_file;
namespace fs = std::filesystem;

// Without a location record, the default data folder under the profile is returned, and resolving
// does not create it.
TEST(ResolveDataDirectory, WithoutRecordIsTheDefaultFolderEvenIfMissing) {
    TempProfile p;
    auto dir = resolve_data_directory(p.folders());
    ASSERT_TRUE(dir) << dir.error();
    EXPECT_EQ(*dir, p.data());
    EXPECT_FALSE(fs::exists(p.data()));
}

TEST(ResolveDataDirectory, RecordContents) {
    struct Case {
        std::string record;
        std::string expected; // a folder, or the start of the error
    };
    // Each record is the whole file content. The valid ones are a single JSON string, optionally
    // followed by whitespace, and they come back as the path unchanged, even a relative one. Other
    // JSON values, two values, trailing text, an empty file, an embedded NUL byte or a leading
    // byte order mark are errors.
    const Case cases[] = {
        {R"("/somewhere/else")", "/somewhere/else"},
        {"\"/somewhere/else\"\n", "/somewhere/else"},
        {"\"/with spaces/文件夹\" \t\r\n", "/with spaces/文件夹"},
        {"\"relative/kept\"", "relative/kept"},
        {R"({"path":"/x"})", "数据目录配置已损坏: "},
        {"42", "数据目录配置已损坏: "},
        {R"("/a" "/b")", "数据目录配置已损坏: "},
        {R"("/a" trailing)", "数据目录配置已损坏: "},
        {"", "数据目录配置已损坏: "},
        {"\"/unterminated", "数据目录配置已损坏: "},
        {std::string("\"/a\"\0\"/b\"", 9), "数据目录配置已损坏: "}, // a NUL byte does not end the record
        {"\xEF\xBB\xBF\"/a\"", "数据目录配置已损坏: "},
    };
    for (const auto& c : cases) {
        TempProfile p;
        write_file(p.config() / "storage-location.json", c.record);
        auto dir = resolve_data_directory(p.folders());
        // An expected value starting with / or relative marks a success case; every other expected
        // value is an error prefix.
        if (c.expected.starts_with("/") || c.expected.starts_with("relative")) {
            ASSERT_TRUE(dir) << c.record << " -> " << dir.error();
            EXPECT_EQ(dir->string(), c.expected) << c.record;
        } else {
            ASSERT_FALSE(dir) << c.record;
            EXPECT_TRUE(dir.error().starts_with(c.expected)) << c.record << " -> " << dir.error();
            // The error must be longer than its prefix, since the parser's own text is appended to
            // it.
            EXPECT_GT(dir.error().size(), c.expected.size()) << "the parser's text follows the message";
        }
    }
}

TEST(ResolveDataDirectory, UnreadableRecordAndUnknownFolders) {
    TempProfile p;
    // A folder standing where the record should be makes the read itself fail, which gives a
    // different message from a corrupt record.
    fs::create_directories(p.config() / "storage-location.json"); // a folder where the record should be
    auto dir = resolve_data_directory(p.folders());
    ASSERT_FALSE(dir);
    EXPECT_TRUE(dir.error().starts_with("无法读取数据目录配置: ")) << dir.error();

    // Either of the first two HostFolders members may hold an error instead of a folder; each is
    // reported with its own prefix followed by the given text unchanged.
    HostFolders unknown{std::unexpected(std::string("no home")), p.data(), p.root() / "logs"};
    EXPECT_EQ(resolve_data_directory(unknown).error(), "无法定位应用配置目录: no home");
    HostFolders noData{p.root() / "elsewhere", std::unexpected(std::string("no data base")),
                       p.root() / "logs"};
    EXPECT_EQ(resolve_data_directory(noData).error(), "无法定位应用数据目录: no data base");
}

TEST(WriteStorageLocation, WritesOneCompactStringAndLeavesNoTemporaryFile) {
    TempProfile p;
    // Quotes and non-ASCII text in the target show the record's JSON escaping: each quote comes
    // back as \", and the record resolves to the same path.
    const fs::path target = p.root() / "moved \"data\"" / "目录";
    ASSERT_TRUE(write_storage_location(p.folders(), target));
    EXPECT_EQ(read_file(p.config() / "storage-location.json"),
              "\"" + (p.root() / "moved \\\"data\\\"" / "目录").string() + "\"");
    EXPECT_FALSE(fs::exists(p.config() / ".calmora-data.json.tmp"));
    EXPECT_EQ(resolve_data_directory(p.folders()).value(), target);
}

TEST(ReplaceFileAtomically, CreatesMissingFoldersAndReplaces) {
    TempProfile p;
    const fs::path target = p.root() / "a" / "b" / "file.json";
    // The first call creates the missing folders a and b; the second replaces the content written
    // by the first.
    ASSERT_TRUE(replace_file_atomically(target, "one"));
    ASSERT_TRUE(replace_file_atomically(target, "two"));
    EXPECT_EQ(read_file(target), "two");
    EXPECT_FALSE(fs::exists(target.parent_path() / ".calmora-data.json.tmp"));
}

TEST(ReplaceFileAtomically, FailuresLeaveTheTargetAsItWas) {
    TempProfile p;
    // A bare file name has no parent folder and is refused before anything else is tried.
    EXPECT_EQ(replace_file_atomically("no-parent.json", "x").error(), "文件路径缺少父目录");

    // A folder in the target's place is refused before anything is written: the old target stays.
    const fs::path target = p.root() / "target";
    write_file(target / "inside.txt", "old");
    auto renamed = replace_file_atomically(target, "new");
    ASSERT_FALSE(renamed);
    EXPECT_TRUE(renamed.error().starts_with("目标不是普通文件: ")) << renamed.error();
    EXPECT_EQ(read_file(target / "inside.txt"), "old");
    EXPECT_FALSE(fs::exists(p.root() / ".calmora-data.json.tmp"));

    // The folder cannot be created because a file stands in its place.
    write_file(p.root() / "blocker", "file");
    auto created = replace_file_atomically(p.root() / "blocker" / "x.json", "x");
    ASSERT_FALSE(created);
    EXPECT_TRUE(created.error().starts_with("无法创建数据目录: ")) << created.error();

    // A folder planted under the old fixed temporary name no longer blocks a write: every write
    // takes a fresh temporary name of its own.
    const fs::path dir = p.root() / "tmp-blocked";
    fs::create_directories(dir / ".calmora-data.json.tmp");
    write_file(dir / "doc.json", "old");
    auto written = replace_file_atomically(dir / "doc.json", "new");
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(read_file(dir / "doc.json"), "new");
}
