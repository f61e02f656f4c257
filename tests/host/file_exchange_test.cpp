// JSON export and restore, PNG saving and deletion of the saved data.
#include "host/data_files/file_exchange.h"

#include <gtest/gtest.h>

#include "host/data_files/document_store.h"
#include "host/data_files/storage_location.h"
#include "host/diagnostics/diagnostics.h"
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
    EXPECT_FALSE(fs::exists(data / kTemporaryFileName));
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

} // namespace
} // namespace calmora::host
