// The two-step change of data folder: selection ids, confirmations, and what is left on disk.
#include "host/data_files/directory_selection.h"

#include <gtest/gtest.h>

#include "host/data_files/document_store.h"
#include "host/data_files/storage_location.h"
#include "tests/support/test_files.h"

namespace calmora::host {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::entries;
using testing::read_file;
using testing::write_file;

// The revision the caller last saw in the old folder: its primary file may go.
const std::optional<std::string> kOld = "old";

class DirectorySelectionTest : public ::testing::Test {
  protected:
    calmora::testing::TempFolder tmp;
    // The profile's default data folder is oldData, which current() resolves to until a switch
    // writes the location record.
    HostFolders folders = HostFolders::underRoot(tmp.path() / "profile");
    // Holds one pending selection. A freshly constructed one issues 1 first, and each offer
    // replaces the previous one.
    PendingDirectorySelection selection;
    fs::path oldData = tmp.path() / "profile" / "data";
    fs::path target = tmp.path() / "target";

    void SetUp() override {
        fs::create_directories(target);
        // The old primary file carries revision "old", matching kOld, so a switch may remove it.
        ASSERT_TRUE(write_document_file(oldData / kPrimaryFileName, json{{"revision", "old"}}));
    }
    std::uint64_t select(const fs::path& folder) {
        auto r = select_data_directory(selection, folder);
        EXPECT_TRUE(r) << r.error();
        // Returns 0 on failure, an id the tests never expect.
        return r ? (*r)["selectionId"].get<std::uint64_t>() : 0;
    }
    // Dereferences unchecked: every test expects the data folder to resolve.
    fs::path current() { return *resolve_data_directory(folders); }
};

TEST_F(DirectorySelectionTest, OnlyTheLatestSelectionCanBeConfirmedAndOnlyOnce) {
    const auto first = select(target);
    const auto second = select(target);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // The first id was replaced by the second, so it is refused; so is an id never issued.
    EXPECT_EQ(move_data_directory(folders, selection, first, json{{"revision", "new"}}, false, kOld).error(),
              "DIRECTORY_SELECTION_INVALID");
    EXPECT_EQ(use_existing_directory(folders, selection, 99, kOld).error(), "DIRECTORY_SELECTION_INVALID");
    EXPECT_EQ(current(), oldData); // nothing moved by the refusals
    // The refusals left the second selection pending.
    ASSERT_TRUE(move_data_directory(folders, selection, second, json{{"revision", "new"}}, false, kOld));
    // A confirmed selection is consumed, so cancelling it afterwards is refused.
    EXPECT_EQ(cancel_data_directory_selection(selection, second).error(), "DIRECTORY_SELECTION_INVALID");
}

TEST_F(DirectorySelectionTest, SelectionReportsTheChosenFolderAndItsDocument) {
    // No folder, as from a cancelled picker, gives a null result and spends no id; the next choice
    // gets 1.
    auto cancelled = select_data_directory(selection, std::nullopt);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(cancelled->is_null());

    auto empty = select_data_directory(selection, target);
    ASSERT_TRUE(empty);
    // A folder without a primary file reports a null document.
    EXPECT_EQ(*empty, (json{{"selectionId", 1}, {"directory", target.string()}, {"document", nullptr}}));
    write_file(target / kPrimaryFileName, R"({"revision":"there","data":[1]})");
    auto full = select_data_directory(selection, target);
    // The primary file is parsed and returned whole, and the id counts on to 2.
    EXPECT_EQ((*full)["document"], (json{{"revision", "there"}, {"data", {1}}}));
    EXPECT_EQ((*full)["selectionId"], 2);
}

TEST_F(DirectorySelectionTest, BadChoicesIssueNoId) {
    write_file(tmp.path() / "plain-file", "x");
    write_file(tmp.path() / "damaged" / kPrimaryFileName, "{not json");
    struct Case {
        fs::path chosen;
        std::string error;
    } cases[] = {
        {tmp.path() / "plain-file", "所选位置不是目录"},
        {tmp.path() / "missing", "所选位置不是目录"},
        {tmp.path() / "damaged", "数据文件不是有效的 JSON: "},
    };
    for (const auto& c : cases) {
        auto r = select_data_directory(selection, c.chosen);
        ASSERT_FALSE(r) << c.chosen;
        EXPECT_TRUE(r.error().starts_with(c.error)) << r.error();
    }
    // Refusals spend no id, so the first good choice still gets 1.
    EXPECT_EQ(select(target), 1u); // no id was spent on the refusals
}

TEST_F(DirectorySelectionTest, IdsRunOutAtTheTopOfTheRange) {
    // The counter is placed just below the top: the next id is UINT64_MAX, and after that,
    // offering fails instead of wrapping to 0.
    PendingDirectorySelection nearEnd(UINT64_MAX - 1);
    EXPECT_EQ(*nearEnd.offer_selection(target), UINT64_MAX);
    EXPECT_EQ(nearEnd.offer_selection(target).error(), "目录授权编号已耗尽");
    EXPECT_EQ(*nearEnd.take_selection(UINT64_MAX), target); // the last one is still usable
}

TEST_F(DirectorySelectionTest, MoveWritesTheDocumentSwitchesAndRemovesOnlyTheOldPrimary) {
    // A backup file in the old folder must survive; only the primary file goes.
    write_file(oldData / "calmora-auto-backup-1700000000000.json", "{}");
    const auto id = select(target);
    ASSERT_TRUE(move_data_directory(folders, selection, id, json{{"revision", "moved"}}, false, kOld));
    EXPECT_EQ(current(), target);
    EXPECT_EQ(*read_document_file(target / kPrimaryFileName), (json{{"revision", "moved"}}));
    EXPECT_EQ(entries(oldData), std::vector<std::string>{"calmora-auto-backup-1700000000000.json"});
    EXPECT_EQ(entries(target), std::vector<std::string>{kPrimaryFileName});
}

// The old primary file goes only when it still holds the revision the caller last saw: a file the
// interface could not load (a newer version's, a damaged one) or one changed since stays in place.
TEST_F(DirectorySelectionTest, BothSwitchesKeepAnOldPrimaryFileTheCallerDoesNotHold) {
    const std::string newer = R"({"formatVersion": 99, "revision": "newer"})";
    struct Case {
        const char* name;
        std::string oldText; // empty: the fixture's document, revision "old"
        std::optional<std::string> expected;
        bool removed;
    } cases[] = {
        {"the revision the caller holds", "", "old", true},
        {"no revision given", "", std::nullopt, false},
        {"changed by another program", "", "before", false},
        {"a newer version's document", newer, std::nullopt, false},
        {"a newer version's document, a stale revision", newer, "old", false},
        {"not JSON", "{ broken", "old", false},
    };
    for (const auto& c : cases) {
        // Each case runs both switches: a move writes a new document into the folder, and an adopt
        // takes over the folder's existing file.
        for (const bool adopt : {false, true}) {
            if (!c.oldText.empty())
                write_file(oldData / kPrimaryFileName, c.oldText);
            const std::string before = read_file(oldData / kPrimaryFileName);
            // Each run gets its own folder, so targets never collide between iterations.
            const fs::path folder = tmp.path() / (std::string(c.name) + (adopt ? " adopt" : " move"));
            fs::create_directories(folder);
            if (adopt)
                write_file(folder / kPrimaryFileName, R"({"revision":"theirs"})");
            const auto id = select(folder);
            auto switched = adopt ? use_existing_directory(folders, selection, id, c.expected)
                                  : move_data_directory(folders, selection, id, json{{"revision", "new"}},
                                                        false, c.expected);
            ASSERT_TRUE(switched) << c.name << ": " << switched.error();
            EXPECT_EQ(current(), folder);
            if (c.removed) {
                EXPECT_FALSE(fs::exists(oldData / kPrimaryFileName)) << c.name;
            } else {
                EXPECT_EQ(read_file(oldData / kPrimaryFileName), before)
                    << c.name << (adopt ? ", adopt" : "");
            }
            // Back to the fixture's state.
            ASSERT_TRUE(write_storage_location(folders, oldData));
            ASSERT_TRUE(write_document_file(oldData / kPrimaryFileName, json{{"revision", "old"}}));
        }
    }
}

TEST_F(DirectorySelectionTest, MoveOverAnExistingDocumentNeedsReplaceAndKeepsABackup) {
    const std::string theirs = R"({"revision":"theirs"})";
    write_file(target / kPrimaryFileName, theirs);
    auto id = select(target);
    // Without the replace flag, an existing primary file gives TARGET_EXISTS: the target keeps its
    // file and the location does not change.
    EXPECT_EQ(move_data_directory(folders, selection, id, json{{"revision", "mine"}}, false, kOld).error(),
              "TARGET_EXISTS");
    EXPECT_EQ(read_file(target / kPrimaryFileName), theirs);
    EXPECT_EQ(current(), oldData);
    // The refusal consumed the selection.
    EXPECT_EQ(move_data_directory(folders, selection, id, json{{"revision", "mine"}}, true, kOld).error(),
              "DIRECTORY_SELECTION_INVALID");

    id = select(target);
    // With replace, the existing file is first kept as a safety backup and then overwritten.
    ASSERT_TRUE(move_data_directory(folders, selection, id, json{{"revision", "mine"}}, true, kOld));
    auto backups = *list_safety_backups(target);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(read_file(backups[0]), theirs);
    EXPECT_EQ(stored_revision(*read_document_file(target / kPrimaryFileName)), "mine");
    // The old primary held kOld, so it is removed.
    EXPECT_FALSE(fs::exists(oldData / kPrimaryFileName));
}

TEST_F(DirectorySelectionTest, UseExistingAdoptsTheFolderOrRefusesWhenItsDocumentIsGone) {
    write_file(target / kPrimaryFileName, R"({"revision":"theirs"})");
    auto id = select(target);
    // Removed after the selection: the folder is checked again when the selection is confirmed,
    // not only when it is chosen.
    fs::remove(target / kPrimaryFileName);
    EXPECT_EQ(use_existing_directory(folders, selection, id, kOld).error(), "目标目录没有主数据文件");
    EXPECT_EQ(current(), oldData);
    EXPECT_TRUE(fs::exists(oldData / kPrimaryFileName));

    write_file(target / kPrimaryFileName, R"({"revision":"theirs"})");
    id = select(target);
    write_file(target / kPrimaryFileName, "{broken");
    // A file damaged after selection is refused the same way, and the location stays put.
    EXPECT_TRUE(use_existing_directory(folders, selection, id, kOld)
                    .error()
                    .starts_with("数据文件不是有效的 JSON: "));
    EXPECT_EQ(current(), oldData);

    write_file(tmp.path() / "other" / kPrimaryFileName, R"({"revision":"other"})");
    id = select(tmp.path() / "other");
    // Adopting switches the location without touching the adopted file, and removes the old
    // primary, which held kOld.
    ASSERT_TRUE(use_existing_directory(folders, selection, id, kOld));
    EXPECT_EQ(current(), tmp.path() / "other");
    EXPECT_EQ(read_file(tmp.path() / "other" / kPrimaryFileName), R"({"revision":"other"})");
    EXPECT_FALSE(fs::exists(oldData / kPrimaryFileName));
}

// A second spelling of the current data folder must not lose the document that was just written.
TEST_F(DirectorySelectionTest, ASecondSpellingOfTheCurrentFolderKeepsItsPrimaryFile) {
    fs::create_directory_symlink(oldData, tmp.path() / "link");
    // A link, a trailing "." with a trailing separator, and a detour through "..", all reaching
    // oldData.
    for (const fs::path& spelling :
         {tmp.path() / "link", oldData / "." / "", tmp.path() / "target" / ".." / "profile" / "data"}) {
        const auto id = select(spelling);
        // replace is true because the target already holds a primary file, namely this same one.
        ASSERT_TRUE(move_data_directory(folders, selection, id, json{{"revision", "same"}}, true, kOld))
            << spelling;
        // The move writes the new document in place; the old primary is not then deleted as if it
        // lived elsewhere.
        EXPECT_EQ(stored_revision(*read_document_file(oldData / kPrimaryFileName)), "same") << spelling;
        const auto again = select(spelling);
        ASSERT_TRUE(use_existing_directory(folders, selection, again, kOld)) << spelling;
        // Adopting the same folder must not remove its primary file as the old one.
        EXPECT_TRUE(fs::exists(oldData / kPrimaryFileName)) << spelling;
    }
}

TEST(SameDirectory, ComparesSpellingsAndThenIdentities) {
    calmora::testing::TempFolder tmp;
    const fs::path a = tmp.path() / "a";
    fs::create_directories(a);
    fs::create_directories(tmp.path() / "b");
    fs::create_directory_symlink(a, tmp.path() / "to-a");
    struct Case {
        fs::path x, y;
        bool same;
    } cases[] = {
        {"/x/y", "/x//y/", true},
        {"/x/./y", "/x/y", true},
        {"/x/y", "/x/Y", false}, // different spellings of missing folders stay different
        {"/x/z/../y", "/x/y", false},
        {a, tmp.path() / "to-a", true},
        {a, tmp.path() / "b" / ".." / "a", true},
        {a, tmp.path() / "b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(same_directory(c.x, c.y), c.same) << c.x << " vs " << c.y;
}

// Root ignores permission bits, so the target is made unwritable by a link under the primary
// file's name that leads nowhere: a write never follows it.
TEST_F(DirectorySelectionTest, AnUnwritableTargetChangesNothing) {
    fs::create_directories(target);
    // The link's target is relative to target and never exists.
    fs::create_symlink("nowhere", target / kPrimaryFileName);
    const auto id = select(target);
    auto moved = move_data_directory(folders, selection, id, json{{"revision", "new"}}, false, kOld);
    ASSERT_FALSE(moved);
    // The write refuses a primary-file name that is not a regular file, and the error carries a
    // fixed prefix.
    EXPECT_TRUE(moved.error().starts_with("目标不是普通文件: ")) << moved.error();
    EXPECT_FALSE(fs::exists(target / "nowhere"));
    EXPECT_EQ(current(), oldData);
    // The location record is never written, so the data folder stays oldData.
    EXPECT_FALSE(fs::exists(folders.config.value() / kLocationRecordName));
    // The old primary keeps its revision because the switch failed before removing anything.
    EXPECT_EQ(stored_revision(*read_document_file(oldData / kPrimaryFileName)), "old");
    EXPECT_FALSE(fs::exists(target / kPrimaryFileName));
}

TEST(GuardedLock, AnExceptionWhileHeldMakesItUnusable) {
    Guarded<int> value(1);
    try {
        auto access = value.lock();
        **access = 2;
        throw std::runtime_error("half-done");
    } catch (const std::runtime_error&) {
    }
    // An exception thrown while the lock is held leaves it unusable: later lock() calls return no
    // value.
    EXPECT_FALSE(value.lock().has_value());
}

} // namespace
} // namespace calmora::host
