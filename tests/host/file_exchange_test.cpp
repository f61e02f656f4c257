// JSON export and restore, PNG saving and deletion of the saved data.
#include "host/data_files/file_exchange.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/data_files/document_store.h"
#include "host/data_files/storage_location.h"
#include "host/diagnostics/diagnostics.h"
#include "host/platform/file_io.h"
#include "tests/support/target_kinds.h"
#include "tests/support/test_files.h"

namespace calmora::host {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::entries;
using testing::read_file;
using testing::write_file;

class FileExchangeTest : public ::testing::Test {
  protected:
    calmora::testing::TempFolder tmp;
    HostFolders folders = HostFolders::underRoot(tmp.path() / "profile");
    fs::path data = tmp.path() / "profile" / "data";
};

TEST_F(FileExchangeTest, ExportWritesTheDocumentFormatAndLeavesThePrimaryAlone) {
    ASSERT_TRUE(write_document_file(data / kPrimaryFileName, json{{"revision", "primary"}}));
    const std::string primary = read_file(data / kPrimaryFileName);
    write_file(data / "export.json", "old export");
    ASSERT_EQ(export_json_document(data / "export.json", json{{"z", 1}, {"a", {{"y", "中"}, {"b", true}}}}),
              true);
    EXPECT_EQ(read_file(data / "export.json"),
              "{\n  \"a\": {\n    \"b\": true,\n    \"y\": \"中\"\n  },\n  \"z\": 1\n}");
    EXPECT_EQ(read_file(data / kPrimaryFileName), primary);
    EXPECT_EQ(entries(data), (std::vector<std::string>{"calmora-data.json", "export.json"}));
    EXPECT_EQ(export_json_document(std::nullopt, json{}), false);
}

TEST_F(FileExchangeTest, CalendarExportReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const std::string text = "BEGIN:VCALENDAR\r\nSUMMARY:散步\\, 🌳\r\nEND:VCALENDAR\r\n";
    const fs::path folder = tmp.path() / "exports";
    write_file(folder / "calendar.ics", "an older, longer calendar file");
    ASSERT_EQ(export_calendar_file(folder / "calendar.ics", text), true);
    EXPECT_EQ(read_file(folder / "calendar.ics"), text);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"calendar.ics"});
    EXPECT_EQ(export_calendar_file(std::nullopt, text), false);
}

TEST_F(FileExchangeTest, ChoosingReturnsAnyJsonValueOrTheParseError) {
    write_file(tmp.path() / "array.json", "[1, 2]");
    write_file(tmp.path() / "text.json", "not json");
    EXPECT_EQ(*choose_json_document(tmp.path() / "array.json"), json::array({1, 2}));
    write_file(tmp.path() / "nul.json", std::string("[1, 2]\0 and more", 16));
    write_file(tmp.path() / "bom.json", "\xEF\xBB\xBF[1, 2]");
    for (const char* name : {"text.json", "nul.json", "bom.json"})
        EXPECT_TRUE(choose_json_document(tmp.path() / name).error().starts_with("数据文件不是有效的 JSON: "))
            << name;
    EXPECT_TRUE(choose_json_document(tmp.path() / "missing.json").error().starts_with("无法读取数据文件: "));
    EXPECT_TRUE(choose_json_document(std::nullopt)->is_null());
}

TEST_F(FileExchangeTest, PngBytesAreWrittenAsGiven) {
    EXPECT_EQ(save_png_file(tmp.path() / "empty.png", {}), true);
    EXPECT_EQ(fs::file_size(tmp.path() / "empty.png"), 0u);
    ASSERT_EQ(save_png_file(tmp.path() / "card.png", {0x89, 'P', 'N', 'G', 0, 255}), true);
    EXPECT_EQ(read_file(tmp.path() / "card.png"), std::string("\x89PNG\0\xff", 6));
    EXPECT_EQ(save_png_file(std::nullopt, {1}), false);
}

// Root ignores permission bits, so each target is made unwritable by a regular file in its path.
TEST_F(FileExchangeTest, AnUnwritableTargetGetsItsErrorAndWritesNothing) {
    write_file(tmp.path() / "blocker", "");
    const fs::path target = tmp.path() / "blocker" / "out";
    EXPECT_TRUE(export_json_document(target, json{{"a", 1}}).error().starts_with("无法创建数据目录: "));
    EXPECT_TRUE(save_png_file(target, {1, 2}).error().starts_with("无法写入图片文件: "));
    EXPECT_TRUE(export_calendar_file(target, "BEGIN:VCALENDAR").error().starts_with("无法创建数据目录: "));
    DiagnosticsState state;
    EXPECT_TRUE(export_diagnostics(state, target).error().starts_with("create diagnostics export: "));
    EXPECT_EQ(read_file(tmp.path() / "blocker"), "");
}

TEST_F(FileExchangeTest, DeletingRemovesThePrimaryAndItsBackupsOnly) {
    EXPECT_TRUE(delete_saved_data(folders)); // nothing was ever saved
    EXPECT_FALSE(fs::exists(data));

    ASSERT_TRUE(write_document_file(data / kPrimaryFileName, json{{"revision", "r"}}));
    write_file(data / "calmora-auto-backup-1700000000000.json", "{}");
    write_file(data / "calmora-auto-backup-1700000000001.json", "{}");
    write_file(data / "notes.txt", "mine");
    write_file(tmp.path() / "profile" / "config" / kLocationRecordName, "\"" + data.string() + "\"");
    ASSERT_TRUE(delete_saved_data(folders));
    EXPECT_EQ(entries(data), std::vector<std::string>{"notes.txt"});
    EXPECT_TRUE(fs::exists(tmp.path() / "profile" / "config" / kLocationRecordName));
    EXPECT_EQ((*load_primary_document(folders))["document"], nullptr);
}

// Every writer that replaces a file, by the kind of entry found at its target.
TEST_F(FileExchangeTest, WritersReplaceFilesWriteThroughLinksAndRefuseAnythingElse) {
    const auto text = [](const auto& r) { return r ? std::string() : r.error(); };
    using Writer = std::function<std::string(const fs::path&)>;
    DiagnosticsState diagnostics;
    const std::vector<std::pair<std::string, Writer>> writers = {
        {"document",
         [&](const fs::path& p) {
             return text(write_document_file(p, json{{"revision", "r"}}));
         }},
        {"json export",
         [&](const fs::path& p) {
             return text(export_json_document(p, json{{"a", 1}}));
         }},
        {"calendar", [&](const fs::path& p) { return text(export_calendar_file(p, "BEGIN:VCALENDAR")); }},
        {"png",
         [&](const fs::path& p) {
             return text(save_png_file(p, {0x89, 'P'}));
         }},
        {"diagnostics", [&](const fs::path& p) { return text(export_diagnostics(diagnostics, p)); }},
        {"atomic replacement", [&](const fs::path& p) { return text(replace_file_atomically(p, "new")); }},
    };
    for (const auto& [name, write] : writers)
        testing::checkWriterAgainstTargetKinds(tmp.path() / name, write, name);

    // The refusal says why, in the writer's own words.
    ASSERT_EQ(::mkfifo((tmp.path() / "pipe.png").c_str(), 0600), 0);
    EXPECT_TRUE(save_png_file(tmp.path() / "pipe.png", {1})
                    .error()
                    .starts_with("无法写入图片文件: 目标不是普通文件: "));
}

// The primary save and the backups it makes go to the data folder's own names; a pipe there is
// left alone too, and the save fails instead of hanging the host's worker.
TEST_F(FileExchangeTest, APipeInTheDataFolderNeverBlocksASave) {
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo((data / kPrimaryFileName).c_str(), 0600), 0);
    EXPECT_TRUE(save_primary_document(folders, json{{"revision", "r"}}, std::nullopt, true)
                    .error()
                    .starts_with("目标不是普通文件: "));
    EXPECT_TRUE(load_primary_document(folders).error().starts_with("无法读取数据文件: "));
    EXPECT_TRUE(fs::is_fifo(data / kPrimaryFileName));
}

// A temporary name is never shared and never followed: a link planted under any name the old
// fixed temporary file had, or under a name of the new kind, is left alone, and so is its target.
TEST_F(FileExchangeTest, AtomicWritesUseFreshTemporaryNamesThatFollowNoLink) {
    const fs::path folder = tmp.path() / "chosen";
    const fs::path victim = tmp.path() / "victim.txt";
    write_file(victim, "victim");
    fs::create_directories(folder);
    fs::create_symlink(victim, folder / ".calmora-data.json.tmp");
    ASSERT_EQ(export_calendar_file(folder / "calendar.ics", "BEGIN:VCALENDAR"), true);
    ASSERT_EQ(export_json_document(folder / "calmora-data.json", json{{"a", 1}}), true);
    EXPECT_EQ(read_file(victim), "victim");
    EXPECT_EQ(read_file(folder / "calendar.ics"), "BEGIN:VCALENDAR");

    // Every name the next write could take is occupied by a link: the write takes another one.
    const fs::path target = folder / "next.json";
    for (int i = 0; i < 20; ++i)
        fs::create_symlink(victim, platform::unique_temporary_path(target));
    ASSERT_TRUE(replace_file_atomically(target, "next"));
    EXPECT_EQ(read_file(target), "next");
    EXPECT_EQ(read_file(victim), "victim");

    // Two temporary names for one target differ, and both lie beside it, hidden.
    const auto a = platform::unique_temporary_path(target), b = platform::unique_temporary_path(target);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), folder);
    EXPECT_TRUE(a.filename().string().starts_with(".next.json.")) << a;
}

// Files that are not documents, wherever the host reads a document: each is refused with the
// reader's error, and nothing crashes, hangs or reads without end.
// A whole-file read gives exactly the file's bytes, and leaves room past them for a parser that reads
// beyond the end, around the sizes where a read meets the end of its buffer.
TEST_F(FileExchangeTest, WholeFileReadsGiveTheBytesWithRoomPastThem) {
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, platform::kReadRoom, std::size_t{65535}, std::size_t{65536},
          std::size_t{65536} + platform::kReadRoom, std::size_t{300001}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, 'x');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        write_file(tmp.path() / "f", bytes);
        auto read = platform::read_whole_file(tmp.path() / "f");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, bytes);
        if (size > 0) {
            EXPECT_GE(read->capacity(), size + platform::kReadRoom);
        }
    }
}

TEST_F(FileExchangeTest, HostileFilesAreRefusedByEveryDocumentReader) {
    const fs::path folder = tmp.path() / "hostile";
    fs::create_directories(folder);
    const std::size_t deep = 200'000;
    write_file(folder / "deep.json",
               R"({"formatVersion": 1, "x": )" + std::string(deep, '[') + std::string(deep, ']') + "}");
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    fs::create_directories(folder / "folder.json");
    fs::create_symlink("/dev/zero", folder / "zero.json");
    write_file(folder / "huge.json", "{}");
    fs::resize_file(folder / "huge.json", kMaxDocumentBytes + 1); // sparse: costs no disk
    const std::pair<const char*, const char*> cases[] = {
        {"deep.json", "数据文件不是有效的 JSON: parse error at byte "},
        {"fifo.json", "无法读取数据文件: not a regular file"},
        {"folder.json", "无法读取数据文件: "},
        {"zero.json", "无法读取数据文件: not a regular file"},
        {"huge.json", "无法读取数据文件: larger than 67108864 bytes"},
    };
    for (const auto& [name, error] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(choose_json_document(folder / name).error().starts_with(error))
            << choose_json_document(folder / name).error();
        // The same file as the primary document: the start-up load and a save's revision check read it.
        fs::remove_all(data);
        fs::create_directories(data);
        if (fs::is_fifo(folder / name))
            ASSERT_EQ(::mkfifo((data / kPrimaryFileName).c_str(), 0600), 0);
        else
            fs::copy(folder / name, data / kPrimaryFileName,
                     fs::copy_options::copy_symlinks | fs::copy_options::recursive);
        EXPECT_TRUE(load_primary_document(folders).error().starts_with(error))
            << load_primary_document(folders).error();
        // Asked for the text, the host reads the bytes alike; their parse is then the interface's.
        if (std::string_view(error).starts_with("无法读取数据文件")) {
            EXPECT_TRUE(load_primary_document(folders, true).error().starts_with(error))
                << load_primary_document(folders, true).error();
        }
        EXPECT_FALSE(save_primary_document(folders, json{{"revision", "r"}}, "r", false));
    }
}

} // namespace
} // namespace calmora::host
