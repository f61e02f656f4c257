// calmora-cli domain subcommands, driven with string streams over a temporary document file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "cli/domain_commands.h"
#include "common/json_format.h"
#include "common/json_read.h"
#include "domain/document/envelope.h"
#include "tests/support/release_manifest_sample.h"
#include "tests/support/test_files.h"

namespace calmora::cli {
namespace {

using nlohmann::json;

// A minimal valid backup holding one weekly series, w. Its colour member shows whether fields are
// carried through.
const char* kDocument = R"({
  "formatVersion": 1, "appVersion": "0.1.1-beta.2", "documentType": "backup",
  "savedAt": "2026-01-05T08:30:12.345Z", "revision": "r",
  "data": {
    "appData": {
      "events": [{"id": "w", "date": "2025-03-05", "start": "12:00", "duration": 30, "title": "Lunch",
                  "type": "life", "note": "", "recurrence": {"frequency": "weekly"}, "color": "#fff"}],
      "projects": [], "priorities": [], "profileName": "Guest",
      "calendarDisplay": {"start": "08:00", "end": "21:00"}
    },
    "guideState": {"runs": {}, "dismissedInvites": []},
    "languagePreference": "en"
  }
})";

// Each test starts from kDocument, written to document.json in a fresh temporary folder.
class DomainCommands : public ::testing::Test {
  protected:
    void SetUp() override { write(kDocument); }

    void write(const std::string& text) { calmora::testing::write_file(path, text); }

    // out and err are cleared before every call, so each check sees only that run's output. input
    // stands in for standard input, where apply reads its actions.
    int run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return run_domain_command(args, priorityTitle, in, out, err);
    }

    // Stands for the string tables calmora-cli reads: the language shows which preference was asked for.
    DefaultPriorityTitle priorityTitle = [](domain::LanguagePreference preference) {
        return "Default for " + std::string(domain::toString(preference));
    };
    // folder must be declared before path, because path is initialised from it and members are
    // initialised in declaration order.
    calmora::testing::TempFolder folder;
    std::filesystem::path path = folder.path() / "document.json";
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(DomainCommands, ValidatePrintsOkOrTheCode) {
    EXPECT_EQ(run({"validate", path}), 0);
    EXPECT_EQ(out.str(), "ok\n");

    // A newer format version fails with status 1. Its code goes to standard error and nothing goes
    // to standard output.
    write(R"({"formatVersion": 2})");
    EXPECT_EQ(run({"validate", path}), 1);
    EXPECT_EQ(err.str(), "newer-version\n");
    EXPECT_EQ(out.str(), "");

    // Text that is not JSON gets its own code, invalid-document.
    write("{not json");
    EXPECT_EQ(run({"validate", path}), 1);
    EXPECT_EQ(err.str(), "invalid-document\n");
}

TEST_F(DomainCommands, OccurrencesListsTheRangeAsJson) {
    // The range covers the series' first date and the two weekly dates after it, the end date
    // included, so three occurrences.
    EXPECT_EQ(run({"occurrences", path, "2025-03-01", "2025-03-19"}), 0);
    const json list = json::parse(out.str());
    ASSERT_EQ(list.size(), 3u);
    // Written as it is found, yet in the one document format.
    EXPECT_EQ(out.str(), *write_document_json(list) + "\n");
    // An occurrence's id is the series id, "@" and the occurrence date.
    EXPECT_EQ(list[1]["id"], "w@2025-03-12");
    EXPECT_EQ(list[1]["sourceId"], "w");
    EXPECT_EQ(list[1]["occurrenceDate"], "2025-03-12");
    // The series' colour is copied into every occurrence.
    EXPECT_EQ(list[1]["color"], "#fff");
    // An end that is not a date is a usage error.
    EXPECT_EQ(run({"occurrences", path, "2025-03-01", "March"}), 2);
}

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf {
  public:
    std::size_t count = 0;
    std::size_t lines = 0;

  protected:
    // No put area is ever set, so every character reaches either overflow or xsputn. Returning c
    // rather than eof reports success.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            ++count;
            lines += c == '\n';
        }
        return c;
    }
    // Reporting all n characters as written keeps the stream from setting failbit.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        count += static_cast<std::size_t>(n);
        lines += static_cast<std::size_t>(std::count(s, s + n, '\n'));
        return n;
    }
};

// Ten thousand years of a daily series: every occurrence comes out, in memory that does not grow
// with the range (the whole list would need gigabytes).
TEST_F(DomainCommands, OccurrencesOverTheWholeCalendarAreWrittenAsTheyAreFound) {
    // A JSON Patch moves the series' start to the first day of year 0000 and makes it daily.
    write(json::parse(kDocument)
              .patch(json::parse(
                  R"([{"op": "replace", "path": "/data/appData/events/0/date", "value": "0000-01-01"},
                                     {"op": "replace", "path": "/data/appData/events/0/recurrence/frequency",
                                      "value": "daily"}])"))
              .dump());
    CountingBuffer counted;
    std::ostream sink(&counted);
    std::istringstream in;
    // The command is called directly rather than through run, because its output must go to the
    // counting sink instead of out.
    ASSERT_EQ(run_domain_command({"occurrences", path.string(), "0000-01-01", "9999-12-31"}, priorityTitle,
                                 in, sink, err),
              0);
    // 10,000 years of 365.2425 days each give 3,652,425 days.
    const std::size_t days = 3'652'425; // 10,000 Gregorian years
    // One line per member of each occurrence, plus the brackets.
    EXPECT_EQ((counted.lines - 2) % days, 0u);
    // More lines than days shows that the occurrences were actually written.
    EXPECT_GT(counted.lines, days);
}

// Files that are not documents, given to every subcommand that reads one: each fails with its
// exit status and says why, and nothing crashes, hangs or reads without end.
TEST_F(DomainCommands, HostileFilesFailEverySubcommandCleanly) {
    // 200,000 levels of nesting.
    const std::size_t deep = 200'000;
    const auto folderPath = folder.path() / "hostile";
    // A directory named like a document file.
    std::filesystem::create_directories(folderPath / "folder.json");
    calmora::testing::write_file(folderPath / "deep.json", R"({"formatVersion": 1, "x": )" +
                                                               std::string(deep, '[') +
                                                               std::string(deep, ']') + "}");
    // Opening a FIFO for reading would block. The expected message shows it is refused as not a
    // regular file.
    ASSERT_EQ(::mkfifo((folderPath / "fifo.json").c_str(), 0600), 0);
    calmora::testing::write_file(folderPath / "huge.json", "{}");
    // One byte over kMaxDocumentBytes. The expected message spells the limit out as 67108864, so
    // changing the constant means changing this text as well.
    std::filesystem::resize_file(folderPath / "huge.json", kMaxDocumentBytes + 1);
    // Each input is paired with the exact text it must put on standard error.
    const std::pair<std::string, std::string> inputs[] = {
        {"deep.json", "invalid-document\n"},
        {"fifo.json", "cannot read " + (folderPath / "fifo.json").string() + ": not a regular file\n"},
        {"folder.json", "cannot read " + (folderPath / "folder.json").string() + ": not a regular file\n"},
        {"/dev/zero", "cannot read /dev/zero: not a regular file\n"},
        {"huge.json",
         "cannot read " + (folderPath / "huge.json").string() + ": larger than 67108864 bytes\n"},
    };
    const std::vector<std::vector<std::string>> commands = {{"validate"},
                                                            {"apply"},
                                                            {"occurrences", "2025-01-01", "2025-12-31"},
                                                            {"week", "2025-03-05"},
                                                            {"projects"}};
    for (const auto& [name, error] : inputs) {
        // Absolute names such as /dev/zero are used as they are; the others are looked up in the
        // hostile folder.
        const std::string file = name.starts_with("/") ? name : (folderPath / name).string();
        for (auto args : commands) {
            // The file goes straight after the subcommand name, before that subcommand's other
            // arguments.
            args.insert(args.begin() + 1, file);
            EXPECT_EQ(run(args), 1) << args[0] << " " << name;
            EXPECT_EQ(err.str(), error) << args[0] << " " << name;
            EXPECT_EQ(out.str(), "");
        }
    }

    // A deep line of actions is not JSON, as any other broken line.
    EXPECT_EQ(run({"apply", path}, std::string(deep, '[') + std::string(deep, ']') + "\n"), 1);
    EXPECT_EQ(err.str(), "line 1: not JSON\n");
}

TEST_F(DomainCommands, ApplyRunsActionsInOrderAndPrintsTheContent) {
    const std::string actions =
        R"({"type": "recurrence.apply", "generatedId": "g", "command": {"seriesId": "w", "occurrenceDate": "2025-03-12",)"
        R"( "scope": "single", "change": {"kind": "delete"}}})"
        "\n\n"
        R"({"type": "profile.rename", "name": "Mia"})"
        "\n"
        R"({"type": "calendar.delete", "eventId": "missing"})"
        "\n";
    EXPECT_EQ(run({"apply", path}, actions), 0);
    const json app = json::parse(out.str());
    EXPECT_EQ(app["profileName"], "Mia");
    // Deleting a single occurrence of the series adds its date to excludedDates and leaves the
    // series in place.
    EXPECT_EQ(app["events"][0]["recurrence"]["excludedDates"], json::array({"2025-03-12"}));
    EXPECT_EQ(app["events"][0]["color"], "#fff");
    // An action that changes nothing is reported on standard error, yet the run still exits with
    // 0.
    EXPECT_NE(err.str().find("line 4: calendar.delete changed nothing"), std::string::npos) << err.str();
    // Document file format: two-space indentation, members sorted.
    EXPECT_EQ(out.str().substr(0, 18), "{\n  \"calendarDispl");

    // An unknown action type ends the run with status 1.
    EXPECT_EQ(run({"apply", path}, R"({"type": "calendar.fly"})"), 1);
    EXPECT_NE(err.str().find("line 1: unknown action type"), std::string::npos);
}

// Monday 3 to Sunday 9 March 2025 (daylight saving starts later in every zone the tests run in).
const char* kPlanner = R"({
  "formatVersion": 1, "appVersion": "0.1.1-beta.2", "documentType": "primary",
  "savedAt": "2025-03-10T08:00:00.000Z", "revision": "r",
  "data": {
    "appData": {
      "events": [
        {"id": "lunch", "date": "2025-01-01", "start": "12:00", "duration": 60, "title": "Lunch",
         "type": "rest", "note": "", "recurrence": {"frequency": "daily"}},
        {"id": "gym", "date": "2025-03-03", "start": "12:30", "duration": 90, "title": "Gym",
         "type": "health", "note": ""},
        {"id": "w1", "date": "2025-03-04", "start": "15:00", "duration": 50, "title": "Draft",
         "type": "focus", "note": "", "projectId": "p"},
        {"id": "w2", "date": "2025-03-09", "start": "15:00", "duration": 25, "title": "Edit",
         "type": "focus", "note": "", "projectId": "p"},
        {"id": "loose", "date": "2025-03-05", "start": "16:00", "duration": 30, "title": "Mail",
         "type": "focus", "note": ""},
        {"id": "earlier", "date": "2025-02-26", "start": "15:00", "duration": 40, "title": "Plan",
         "type": "focus", "note": "", "projectId": "p"},
        {"id": "walk", "date": "2025-03-06", "start": "18:00", "duration": 30, "title": "Walk",
         "type": "life", "note": "", "projectId": "q"}
      ],
      "projects": [
        {"id": "p", "name": "Garden", "description": "", "color": "#6f8d73", "archived": false,
         "createdAt": "2025-01-01T00:00:00.000Z"},
        {"id": "q", "name": "Old", "description": "", "color": "#bd8d73", "archived": true,
         "createdAt": "2025-01-01T00:00:00.000Z"}
      ],
      "priorities": [{"weekStart": "2025-03-03", "title": "Plant beans", "completed": true, "projectId": "p"}],
      "profileName": "Guest",
      "calendarDisplay": {"start": "08:00", "end": "21:00"}
    },
    "guideState": {"runs": {}, "dismissedInvites": []},
    "languagePreference": "zh-CN"
  }
})";

TEST_F(DomainCommands, WeekPrintsFocusOpenTimePriorityAndItsInvestment) {
    write(kPlanner);
    // The original text, kept so the check at the end can show the file was left as it was.
    const std::string before = kPlanner;
    // A Sunday belongs to the week begun six days earlier.
    ASSERT_EQ(run({"week", path, "2025-03-09"}), 0) << err.str();
    // Focus minutes are w1 50 + w2 25 + loose 30 = 105. The investment counts only project p's
    // records in the week: 50 + 25 = 75. Displayed time is 13 hours, or 780 minutes, a day, and
    // 5460 for the week; 4950 of it open is 90.7%, rounded to 91.
    EXPECT_EQ(json::parse(out.str()), json::parse(R"({
      "weekStart": "2025-03-03", "weekEnd": "2025-03-09", "focusMinutes": 105,
      "openTime": {"minutes": 4950, "rate": 91},
      "priority": {"stored": true, "priority": {"weekStart": "2025-03-03", "title": "Plant beans",
                                                "completed": true, "projectId": "p"}},
      "priorityInvestment": {"projectId": "p", "recordIds": ["w1", "w2"], "minutes": 75}
    })"));

    // The next week has no priority: the default, in the document's language, not stored.
    ASSERT_EQ(run({"week", path, "2025-03-10"}), 0) << err.str();
    const json next = json::parse(out.str());
    // With no stored priority, the title comes from priorityTitle in the document's language, and
    // there is no projectId.
    EXPECT_EQ(next["priority"], json::parse(R"({"stored": false, "priority": {"weekStart": "2025-03-10",
                                                "title": "Default for zh-CN", "completed": false}})"));
    EXPECT_EQ(next["priorityInvestment"],
              json::parse(R"({"projectId": null, "recordIds": [], "minutes": 0})"));
    // Only the daily lunch falls in the next week: 5460 − 7 × 60 = 5040 minutes, 92.3% rounded to
    // 92.
    EXPECT_EQ(next["openTime"], json::parse(R"({"minutes": 5040, "rate": 92})"));

    std::ifstream file(path);
    // week only reads the document.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), before); // nothing written
}

TEST_F(DomainCommands, WeekWithoutDisplayedMinutesHasNoOpenTime) {
    std::string text = kPlanner;
    // The end of the displayed hours is set equal to the start (14 is the length of the replaced
    // text). That leaves no displayed minutes and so no rate.
    text.replace(text.find(R"("end": "21:00")"), 14, R"("end": "08:00")");
    write(text);
    ASSERT_EQ(run({"week", path, "2025-03-05"}), 0) << err.str();
    EXPECT_TRUE(json::parse(out.str())["openTime"].is_null());
}

TEST_F(DomainCommands, WeekAndProjectsRefuseBadInput) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Date and argument errors give status 2 and unreadable files give 1. Each message is matched
    // as a substring of standard error.
    const Case cases[] = {
        {{"week", path.string(), "5 March"}, 2, "DATE must be a date as YYYY-MM-DD"},
        {{"week", path.string(), "2025-02-30"}, 2, "DATE must be a date"},
        {{"week", path.string(), "0000-01-01"}, 2, "outside the years 0000 to 9999"},
        {{"week", path.string()}, 2, "usage:"},
        {{"week", path.string() + ".missing", "2025-03-05"}, 1, "cannot read"},
        {{"projects"}, 2, "usage:"},
        {{"projects", path.string() + ".missing"}, 1, "cannot read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args[0];
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // A version number with nothing else is not a valid document.
    write(R"({"formatVersion": 1})");
    EXPECT_EQ(run({"week", path, "2025-03-05"}), 1);
    EXPECT_EQ(err.str(), "invalid-document\n");
}

TEST_F(DomainCommands, ProjectsPrintEachProjectWithItsTotals) {
    write(kPlanner);
    ASSERT_EQ(run({"projects", path}), 0) << err.str();
    const json list = json::parse(out.str());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["project"]["name"], "Garden");
    // All time, not only one week; the archived project is listed too.
    EXPECT_EQ(list[0]["stats"], json::parse(R"({"focusMinutes": 115, "recordCount": 3})"));
    EXPECT_EQ(list[1]["project"]["archived"], true);
    EXPECT_EQ(list[1]["stats"], json::parse(R"({"focusMinutes": 0, "recordCount": 1})"));
}

TEST_F(DomainCommands, UsageAndForeignSubcommands) {
    EXPECT_EQ(run({"validate"}), 2);
    EXPECT_EQ(run({"apply", path, "extra"}), 2);
    // -1, not a usage error, for a subcommand this dispatcher does not handle, and for no
    // arguments at all.
    EXPECT_EQ(run({"export", path}), -1);
    EXPECT_EQ(run({}), -1);
    EXPECT_EQ(run({"validate", (path.string() + ".missing")}), 1);
}

TEST_F(DomainCommands, ManifestCheckReadsAManifestAsTheProgramDoes) {
    const auto addresses = domain::builtInReleaseAddresses();
    // The same manifest the update check would read, indented here; a valid one prints its
    // version.
    write(test::sampleReleaseManifest(addresses, "beta", "0.2.0-beta.1").dump(2));
    EXPECT_EQ(run({"manifest-check", "beta", path}), 0);
    EXPECT_EQ(out.str(), "0.2.0-beta.1\n");

    // Served at the stable address, the same file is the wrong channel.
    EXPECT_EQ(run({"manifest-check", "stable", path}), 1);
    EXPECT_EQ(err.str(), "invalid-desktop-release-manifest:expected-channel\n");
    EXPECT_EQ(out.str(), "");

    // Addresses of another server are not the program's.
    write(test::sampleReleaseManifest(
              {"https://mirror.example.test", addresses.releaseNotes, addresses.downloadPage}, "stable",
              "1.0.0")
              .dump());
    EXPECT_EQ(run({"manifest-check", "stable", path}), 1);
    EXPECT_EQ(err.str(), "invalid-desktop-release-manifest:checksum-url\n");

    // Non-JSON text fails with the parser's own message.
    write("<html>");
    EXPECT_EQ(run({"manifest-check", "stable", path}), 1);
    EXPECT_NE(err.str().find("parse error"), std::string::npos) << err.str();

    // An unknown channel and a missing path are usage errors; a missing file gives 1.
    EXPECT_EQ(run({"manifest-check", "nightly", path}), 2);
    EXPECT_EQ(run({"manifest-check", "stable"}), 2);
    EXPECT_EQ(run({"manifest-check", "stable", path.string() + ".missing"}), 1);
}

TEST_F(DomainCommands, LicensesListsTheFilteredComponents) {
    const std::string catalogue =
        R"({"schemaVersion": 1, "desktopVersion": "0.1.1-beta.2", "generatedAt": "x",
      "packages": [
        {"id": "debian:zlib1g@1:1.2.13.dfsg-1", "ecosystem": "debian", "name": "zlib1g", "version": "1:1.2.13.dfsg-1",
         "licenseExpression": "Zlib", "licenseIds": ["sha256:z"], "notices": [], "source": "http://zlib.net/"},
        {"id": "npm:@fontsource/dm-mono@5.3.0", "ecosystem": "npm", "name": "@fontsource/dm-mono", "version": "5.3.0",
         "licenseExpression": "OFL-1.1", "licenseIds": ["sha256:o"], "notices": [], "source": ""}],
      "licenses": []})";
    // Standard output is parsed only on success, so a failing run gives a null value in place of a
    // list.
    const auto list = [&](std::vector<std::string> args) {
        std::ostringstream o, e;
        const int status = run_licenses(args, catalogue, o, e);
        return std::make_pair(status, status == 0 ? json::parse(o.str()) : json());
    };
    EXPECT_EQ(list({"licenses"}).second.size(), 2u);
    // The filter matches regardless of case and surrounding spaces, and picks only the zlib1g
    // package.
    const auto [status, found] = list({"licenses", " ZLIB "});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["id"], "debian:zlib1g@1:1.2.13.dfsg-1");
    EXPECT_EQ(found[0]["licenseIds"], json::array({"sha256:z"}));
    // A filter that matches nothing still succeeds, with an empty list.
    EXPECT_EQ(list({"licenses", "gpl"}).second, json::array());
    EXPECT_EQ(list({"licenses", "a", "b"}).first, 2);

    std::ostringstream o, e;
    // A catalogue without its members makes the command fail with 1.
    EXPECT_EQ(run_licenses({"licenses"}, "{}", o, e), 1);
}

TEST_F(DomainCommands, MergePrintsTheMergedDocumentTheClashesAndTheConflictFile) {
    const json base = json::parse(kDocument);
    // Both sides change the event's title. Only ours renames the profile, and only theirs excludes
    // a date.
    json ours = base, theirs = base;
    ours["data"]["appData"]["events"][0]["title"] = "Lunch out";
    ours["data"]["appData"]["profileName"] = "Ann";
    theirs["data"]["appData"]["events"][0]["title"] = "Picnic";
    theirs["data"]["appData"]["events"][0]["recurrence"]["excludedDates"] = {"2025-03-12"};
    // Writes a document under the given name and returns its path. It is called again later to
    // overwrite ours.json and theirs.json.
    const auto at = [&](const char* name, const json& document) {
        const auto p = folder.path() / name;
        calmora::testing::write_file(p, document.dump());
        return p.string();
    };
    const std::string basePath = at("base.json", base), oursPath = at("ours.json", ours),
                      theirsPath = at("theirs.json", theirs);

    ASSERT_EQ(run({"merge", basePath, oursPath, theirsPath}), 0) << err.str();
    json printed = json::parse(out.str());
    ASSERT_TRUE(domain::validateEnvelope(printed["document"]));
    const json& event = printed["document"]["data"]["appData"]["events"][0];
    // Ours wins the title clash. Theirs's excluded date does not clash, so it is merged in, and
    // the colour survives.
    EXPECT_EQ(event["title"], "Lunch out");
    EXPECT_EQ(event["recurrence"]["excludedDates"], json({"2025-03-12"}));
    EXPECT_EQ(event["color"], "#fff");
    EXPECT_EQ(printed["document"]["data"]["appData"]["profileName"], "Ann");
    // Only the title was changed on both sides, so the one clash names the event record by its id.
    EXPECT_EQ(printed["clashes"], json::parse(R"([{"record": "event", "key": "w"}])"));
    const json& conflict = printed["conflictFile"];
    // The losing side, theirs, is kept whole as a backup document in the conflict file.
    EXPECT_TRUE(conflict["fileName"].get<std::string>().starts_with("calmora-conflict-"));
    const auto kept = domain::validateEnvelope(conflict["document"]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->documentType, domain::DocumentType::Backup);
    EXPECT_EQ(domain::toJson(kept->data), theirs["data"]);

    // Without a common version, a record one side lacks was not deleted: it stays.
    ours["data"]["appData"]["events"] = json::array();
    at("ours.json", ours);
    // "-" as the base means there is no common version. The event missing from ours is kept from
    // theirs, and the differing profile names now clash, with an empty key.
    ASSERT_EQ(run({"merge", "-", oursPath, theirsPath}), 0) << err.str();
    printed = json::parse(out.str());
    EXPECT_EQ(printed["document"]["data"]["appData"]["events"][0]["title"], "Picnic");
    EXPECT_EQ(printed["clashes"], json::parse(R"([{"record": "profileName", "key": ""}])"));

    at("theirs.json", json{{"formatVersion", 2}});
    EXPECT_EQ(run({"merge", basePath, oursPath, theirsPath}), 1);
    // The error names the file it comes from.
    EXPECT_EQ(err.str(), theirsPath + ": newer-version\n");
    EXPECT_EQ(out.str(), "");
    // Two documents are too few for merge.
    EXPECT_EQ(run({"merge", basePath, oursPath}), 2);
}

} // namespace
} // namespace calmora::cli
