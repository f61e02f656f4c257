// calmora-cli domain subcommands, driven with string streams over a temporary document file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/domain_commands.h"

namespace calmora::cli {
namespace {

using nlohmann::json;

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

class DomainCommands : public testing::Test {
  protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() /
               ("calmora-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        write(kDocument);
    }
    void TearDown() override { std::filesystem::remove(path); }

    void write(const std::string& text) { std::ofstream(path) << text; }

    int run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return run_domain_command(args, in, out, err);
    }

    std::filesystem::path path;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(DomainCommands, ValidatePrintsOkOrTheCode) {
    EXPECT_EQ(run({"validate", path}), 0);
    EXPECT_EQ(out.str(), "ok\n");

    write(R"({"formatVersion": 2})");
    EXPECT_EQ(run({"validate", path}), 1);
    EXPECT_EQ(err.str(), "newer-version\n");
    EXPECT_EQ(out.str(), "");

    write("{not json");
    EXPECT_EQ(run({"validate", path}), 1);
    EXPECT_EQ(err.str(), "invalid-document\n");
}

TEST_F(DomainCommands, OccurrencesListsTheRangeAsJson) {
    EXPECT_EQ(run({"occurrences", path, "2025-03-01", "2025-03-19"}), 0);
    const json list = json::parse(out.str());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]["id"], "w@2025-03-12");
    EXPECT_EQ(list[1]["sourceId"], "w");
    EXPECT_EQ(list[1]["occurrenceDate"], "2025-03-12");
    EXPECT_EQ(list[1]["color"], "#fff");
    EXPECT_EQ(run({"occurrences", path, "2025-03-01", "March"}), 2);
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
    EXPECT_EQ(app["events"][0]["recurrence"]["excludedDates"], json::array({"2025-03-12"}));
    EXPECT_EQ(app["events"][0]["color"], "#fff");
    EXPECT_NE(err.str().find("line 4: calendar.delete changed nothing"), std::string::npos) << err.str();
    // Document file format: two-space indentation, members sorted.
    EXPECT_EQ(out.str().substr(0, 18), "{\n  \"calendarDispl");

    EXPECT_EQ(run({"apply", path}, R"({"type": "calendar.fly"})"), 1);
    EXPECT_NE(err.str().find("line 1: unknown action type"), std::string::npos);
}

TEST_F(DomainCommands, UsageAndForeignSubcommands) {
    EXPECT_EQ(run({"validate"}), 2);
    EXPECT_EQ(run({"apply", path, "extra"}), 2);
    EXPECT_EQ(run({"export", path}), -1);
    EXPECT_EQ(run({}), -1);
    EXPECT_EQ(run({"validate", (path.string() + ".missing")}), 1);
}

} // namespace
} // namespace calmora::cli
