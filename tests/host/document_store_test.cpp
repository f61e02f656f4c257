// Loading, revision-checked saving, replacement and automatic backups of the primary document.
#include "host/data_files/document_store.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "common/json_format.h"
#include "host/data_files/storage_location.h"
#include "tests/host/temp_profile.h"

using namespace calmora::host;
using calmora::testing::read_file;
using calmora::testing::TempProfile;
using calmora::testing::write_file;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json doc(const std::string& revision) {
    return json{{"revision", revision}, {"data", {{"n", 1}}}};
}

// A save as calmora-cli makes it (the document's value) or as the interface does (its text, written in
// the file format already).
std::expected<void, std::string> save(const TempProfile& p, bool asText, const json& document,
                                      const std::optional<std::string>& expected, bool force) {
    if (asText)
        return save_primary_document(
            p.folders(), DocumentText{calmora::write_document_json(document).value()}, expected, force);
    return save_primary_document(p.folders(), document, expected, force);
}

std::string error_of(const std::expected<void, std::string>& r) {
    return r ? std::string() : r.error();
}

std::string primary_text(const TempProfile& p) {
    return read_file(p.data() / "calmora-data.json");
}

std::vector<std::string> backup_names(const fs::path& folder) {
    std::vector<std::string> names;
    const auto backups = list_safety_backups(folder).value();
    for (const auto& b : backups)
        names.push_back(b.filename().string());
    return names;
}

} // namespace

TEST(LoadPrimaryDocument, FirstStartHasNoDocument) {
    TempProfile p;
    auto loaded = load_primary_document(p.folders());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ((*loaded)["directory"], p.data().string());
    EXPECT_TRUE((*loaded)["document"].is_null());
}

// Asked for the text, the load hands over the stored bytes as they are, whatever they hold: reading
// them is then the interface's work (a file that is no JSON included).
TEST(LoadPrimaryDocument, AsTextGivesTheStoredBytes) {
    TempProfile p;
    auto none = load_primary_document(p.folders(), true);
    ASSERT_TRUE(none) << none.error();
    EXPECT_EQ(*none, (json{{"directory", p.data().string()}, {"document", nullptr}}));
    for (const std::string& text :
         {std::string("{\"revision\": \"a\"}\n"), std::string("{\"revision\":", 13)}) {
        write_file(p.data() / "calmora-data.json", text);
        auto loaded = load_primary_document(p.folders(), true);
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(*loaded, (json{{"directory", p.data().string()}, {"documentText", text}}));
    }
}

// Only a file that is one JSON value with nothing but whitespace after it is a document.
const std::string kNotJson[] = {
    "{\"revision\": \"a\",",
    std::string("{\"revision\":\"a\"}\0anything", 25),
    "\xEF\xBB\xBF{\"revision\":\"a\"}",
};

TEST(LoadPrimaryDocument, ReportsAFileThatIsNotJson) {
    for (const auto& text : kNotJson) {
        TempProfile p;
        write_file(p.data() / "calmora-data.json", text);
        auto loaded = load_primary_document(p.folders());
        ASSERT_FALSE(loaded) << ::testing::PrintToString(text);
        EXPECT_TRUE(loaded.error().starts_with("数据文件不是有效的 JSON: ")) << loaded.error();
        EXPECT_EQ(primary_text(p), text); // nothing is repaired
    }
}

// What is stored before the save, what the save expects, and whether it goes through.
TEST(SavePrimaryDocument, RevisionCheck) {
    struct Case {
        const char* name;
        std::optional<std::string> stored; // file contents; nullopt: no file
        std::optional<std::string> expected;
        bool force;
        std::string result; // "" for success
    };
    const Case cases[] = {
        {"first save", std::nullopt, std::nullopt, false, ""},
        {"first save expecting a revision", std::nullopt, "A", false, "REVISION_CONFLICT"},
        {"first save forced", std::nullopt, "A", true, ""},
        {"matching revision", R"({"revision":"A"})", "A", false, ""},
        {"other revision", R"({"revision":"A"})", "B", false, "REVISION_CONFLICT"},
        {"letter case differs", R"({"revision":"A"})", "a", false, "REVISION_CONFLICT"},
        {"expecting none but stored", R"({"revision":"A"})", std::nullopt, false, "REVISION_CONFLICT"},
        {"forced over another revision", R"({"revision":"A"})", "B", true, ""},
        {"no revision member", R"({"data":{}})", std::nullopt, false, ""},
        {"no revision member, expecting one", R"({"data":{}})", "A", false, "REVISION_CONFLICT"},
        {"numeric revision", R"({"revision":7})", std::nullopt, false, ""},
        {"numeric revision, expecting its text", R"({"revision":7})", "7", false, "REVISION_CONFLICT"},
        {"nested revision does not count", R"({"data":{"revision":"A"}})", "A", false, "REVISION_CONFLICT"},
        {"not an object", R"(["revision","A"])", std::nullopt, false, ""},
        {"last of repeated names counts", R"({"revision":"A","revision":"B"})", "B", false, ""},
        {"invalid JSON", R"({"revision":"A")", "A", false, "数据文件不是有效的 JSON: "},
        {"invalid JSON forced", R"({"revision":"A")", "A", true, ""},
        {"NUL byte, then anything", std::string("{\"revision\":\"A\"}\0{}", 19), "A", false,
         "数据文件不是有效的 JSON: "},
        {"byte-order mark", "\xEF\xBB\xBF{\"revision\":\"A\"}", "A", false, "数据文件不是有效的 JSON: "},
        // Deeper than the reader's limit: invalid JSON like any other unreadable stored text.
        {"deeply nested document", std::string(3000, '[') + std::string(3000, ']'), std::nullopt, false,
         "数据文件不是有效的 JSON: "},
        // One level past the limit, where simdjson's own limit would still read it.
        {"nested one past the limit", std::string(513, '[') + std::string(513, ']'), std::nullopt, false,
         "数据文件不是有效的 JSON: "},
    };
    for (const bool asText : {false, true})
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (asText ? " (text)" : " (value)");
            TempProfile p;
            if (c.stored)
                write_file(p.data() / "calmora-data.json", *c.stored);
            auto saved = save(p, asText, doc("NEW"), c.expected, c.force);
            if (c.result.empty()) {
                EXPECT_TRUE(saved) << name << ": " << saved.error();
                EXPECT_EQ(primary_text(p), "{\n  \"data\": {\n    \"n\": 1\n  },\n  \"revision\": \"NEW\"\n}")
                    << name;
            } else {
                ASSERT_FALSE(saved) << name;
                EXPECT_TRUE(saved.error().starts_with(c.result)) << name << ": " << saved.error();
                EXPECT_EQ(primary_text(p), c.stored.value_or("")) << name << ": the file must stay as it was";
            }
        }
}

// The check after this process's own save knows the revision from the bytes it wrote; any other
// content in the file, however alike, is read again.
TEST(SavePrimaryDocument, RevisionCheckAfterOwnSaveReadsWhatChanged) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> change; // of the text this process wrote
        std::string result;                                    // "" for success
    };
    const auto swapRevision = [](const std::string& text) {
        std::string changed = text;
        changed.replace(changed.find("\"A\""), 3, "\"B\"");
        return changed;
    };
    const Case cases[] = {
        {"left as written", [](const std::string& text) { return text; }, ""},
        {"another revision of the same length", swapRevision, "REVISION_CONFLICT"},
        {"cut short", [](const std::string& text) { return text.substr(0, text.size() - 1); },
         "数据文件不是有效的 JSON: "},
        {"same revision, other content",
         [](const std::string& text) {
             std::string changed = text;
             changed.replace(changed.find('1'), 1, "2");
             return changed;
         },
         ""},
    };
    for (const bool asText : {false, true})
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (asText ? " (text)" : " (value)");
            TempProfile p;
            ASSERT_TRUE(save(p, asText, doc("A"), std::nullopt, false)) << name;
            write_file(p.data() / "calmora-data.json", c.change(primary_text(p)));
            auto saved = save(p, asText, doc("C"), "A", false);
            if (c.result.empty())
                EXPECT_TRUE(saved) << name << ": " << saved.error();
            else
                EXPECT_TRUE(!saved && saved.error().starts_with(c.result)) << name;
        }
}

// The interface's text is not trusted: only one JSON object under the strict reader's rules is written,
// byte for byte, and the revision the next save is checked against is the one the text carries.
TEST(SavePrimaryDocument, TheTextIsCheckedThenWrittenAsItIs) {
    struct Case {
        const char* name;
        std::string text;
        std::string result;                       // "" for success, else how the error starts
        std::optional<std::string> revision = {}; // after a success: what the next save must expect
    };
    const std::string notJson = "无法序列化数据: "; // and the strict reader's words
    const std::string notAnObject = "无法序列化数据: the document is not a JSON object";
    auto nestedIn = [](int levels) { // an object whose member is nested to `levels` in all
        return "{\"revision\":\"N\",\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') +
               "}";
    };
    const Case cases[] = {
        {"the file format", "{\n  \"revision\": \"N\"\n}", "", "N"},
        {"any layout", " {\"z\":[1, 2],\"revision\" : \"N\"}\r\n", "", "N"},
        {"no revision", "{\"data\":{\"revision\":\"N\"}}", "", std::nullopt},
        {"a revision that is no string", "{\"revision\":7}", "", std::nullopt},
        {"the last of repeated names", "{\"revision\":\"A\",\"revision\":\"N\"}", "", "N"},
        {"a number too large for the fast reader",
         "{\"revision\":\"N\",\"n\":123456789012345678901234567890}", "", "N"},
        {"nested as deep as the reader allows", nestedIn(512), "", "N"},
        {"nested one past the limit", nestedIn(513), "无法序列化数据: "},
        {"an array", "[{\"revision\":\"N\"}]", notAnObject},
        {"a string", "\"revision\"", notAnObject},
        {"null", "null", notAnObject},
        {"cut short", "{\"revision\":\"N\"", notJson},
        {"empty", "", notJson},
        {"something after the object", "{\"revision\":\"N\"} {}", notJson},
        {"a NUL byte, then anything", std::string("{\"revision\":\"N\"}\0{}", 19), notJson},
        {"a byte-order mark", "\xEF\xBB\xBF{\"revision\":\"N\"}", notJson},
        {"not UTF-8", "{\"revision\":\"N\",\"t\":\"\xC3\x28\"}", notJson},
        {"a lone surrogate escaped", "{\"revision\":\"N\",\"t\":\"\\ud800\"}", notJson},
    };
    for (const auto& c : cases) {
        TempProfile p;
        ASSERT_TRUE(save_primary_document(p.folders(), doc("OLD"), std::nullopt, false)) << c.name;
        const std::string before = primary_text(p);
        auto saved = save_primary_document(p.folders(), DocumentText{c.text}, "OLD", false);
        if (!c.result.empty()) {
            ASSERT_FALSE(saved) << c.name;
            EXPECT_TRUE(saved.error().starts_with(c.result)) << c.name << ": " << saved.error();
            if (c.result == notJson) {
                EXPECT_NE(saved.error().find("parse error"), std::string::npos)
                    << c.name << ": " << saved.error();
            }
            EXPECT_EQ(primary_text(p), before) << c.name << ": the file must stay as it was";
            continue;
        }
        ASSERT_TRUE(saved) << c.name << ": " << saved.error();
        EXPECT_EQ(primary_text(p), c.text) << c.name;
        // The revision the text carries is the stored one now: the next save must expect it, and nothing
        // else.
        const std::optional<std::string> other = c.revision ? std::nullopt : std::optional<std::string>("N");
        EXPECT_EQ(error_of(save_primary_document(p.folders(), doc("NEXT"), other, false)),
                  "REVISION_CONFLICT")
            << c.name;
        EXPECT_TRUE(save_primary_document(p.folders(), doc("NEXT"), c.revision, false)) << c.name;
    }
}

// A replacement and a conflict copy take the text as a save does.
TEST(DocumentText, ReplacementsAndConflictCopiesTakeItToo) {
    TempProfile p;
    ASSERT_TRUE(save_primary_document(p.folders(), doc("A"), std::nullopt, false));
    const std::string text = "{\"revision\": \"B\"}";
    ASSERT_TRUE(replace_primary_document(p.folders(), DocumentText{text}));
    EXPECT_EQ(primary_text(p), text);
    ASSERT_EQ(backup_names(p.data()).size(), 1u);
    EXPECT_EQ(json::parse(read_file(list_safety_backups(p.data()).value()[0]))["revision"], "A");

    const std::string conflict = "calmora-conflict-20260105-1000.json";
    ASSERT_TRUE(save_conflict_file(p.folders(), conflict, DocumentText{"{\"revision\": \"C\"}"}));
    EXPECT_EQ(read_file(p.data() / conflict), "{\"revision\": \"C\"}");

    EXPECT_TRUE(
        error_of(replace_primary_document(p.folders(), DocumentText{"[1]"})).starts_with("无法序列化数据: "));
    EXPECT_TRUE(error_of(save_conflict_file(p.folders(), "calmora-conflict-1.json", DocumentText{"{"}))
                    .starts_with("无法序列化数据: "));
    EXPECT_EQ(primary_text(p), text);
    EXPECT_FALSE(fs::exists(p.data() / "calmora-conflict-1.json"));
}

TEST(SavePrimaryDocument, RecreatesAMissingMovedFolder) {
    TempProfile p;
    const fs::path moved = p.root() / "gone" / "data";
    ASSERT_TRUE(write_storage_location(p.folders(), moved));
    ASSERT_TRUE(save_primary_document(p.folders(), doc("A"), std::nullopt, false));
    EXPECT_TRUE(fs::exists(moved / "calmora-data.json"));
    EXPECT_EQ(load_primary_document(p.folders()).value()["document"]["revision"], "A");
}

TEST(SavePrimaryDocument, DamagedLocationRecordStopsEverySave) {
    TempProfile p;
    write_file(p.config() / "storage-location.json", "{not json");
    auto saved = save_primary_document(p.folders(), doc("A"), std::nullopt, true);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().starts_with("数据目录配置已损坏: "));
    EXPECT_FALSE(fs::exists(p.data()));
}

TEST(ReplacePrimaryDocument, KeepsTheThreeNewestBackups) {
    TempProfile p;
    // Without a primary file there is nothing to back up.
    ASSERT_TRUE(replace_primary_document(p.folders(), doc("R0")));
    EXPECT_TRUE(backup_names(p.data()).empty());

    long long clock = 1767600000000; // 2026-01-05
    static long long* shared = nullptr;
    shared = &clock;
    auto fake_now = [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(*shared)); };
    for (int i = 1; i <= 4; ++i) {
        ++clock;
        ASSERT_TRUE(create_safety_backup(p.data(), fake_now));
        ASSERT_TRUE(write_document_file(p.data() / "calmora-data.json", doc("R" + std::to_string(i))));
    }
    EXPECT_EQ(backup_names(p.data()), (std::vector<std::string>{"calmora-auto-backup-1767600000002.json",
                                                                "calmora-auto-backup-1767600000003.json",
                                                                "calmora-auto-backup-1767600000004.json"}));
    // Each backup is a byte-for-byte copy of the primary file it was taken from.
    EXPECT_NE(read_file(p.data() / "calmora-auto-backup-1767600000004.json").find("\"R3\""),
              std::string::npos);

    // Two backups in the same millisecond share a name: the second overwrites the first.
    ASSERT_TRUE(create_safety_backup(p.data(), fake_now));
    EXPECT_EQ(backup_names(p.data()).size(), 3u);
    EXPECT_NE(read_file(p.data() / "calmora-auto-backup-1767600000004.json").find("\"R4\""),
              std::string::npos);

    // A user's file with the prefix and letters sorts after every number and is kept.
    write_file(p.data() / "calmora-auto-backup-mine.json", "{}");
    ++clock;
    ASSERT_TRUE(create_safety_backup(p.data(), fake_now));
    EXPECT_EQ(backup_names(p.data()), (std::vector<std::string>{"calmora-auto-backup-1767600000004.json",
                                                                "calmora-auto-backup-1767600000005.json",
                                                                "calmora-auto-backup-mine.json"}));

    auto before_epoch = [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(-5)); };
    auto refused = create_safety_backup(p.data(), before_epoch);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("系统时间无效: "));
}

TEST(ReplacePrimaryDocument, BacksUpBeforeWritingWithoutRevisionCheck) {
    TempProfile p;
    ASSERT_TRUE(save_primary_document(p.folders(), doc("A"), std::nullopt, false));
    ASSERT_TRUE(replace_primary_document(p.folders(), doc("B")));
    const auto backups = list_safety_backups(p.data()).value();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(json::parse(read_file(backups[0]))["revision"], "A");
    EXPECT_EQ(json::parse(primary_text(p))["revision"], "B");
}

TEST(WriteDocumentFile, RefusesValuesJsonCannotCarry) {
    TempProfile p;
    write_file(p.data() / "calmora-data.json", "old");
    auto written =
        write_document_file(p.data() / "calmora-data.json",
                            json{{"revision", "A"}, {"bad", std::numeric_limits<double>::infinity()}});
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().starts_with("无法序列化数据: "));
    EXPECT_EQ(primary_text(p), "old");
}
