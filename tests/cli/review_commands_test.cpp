// calmora-cli insights and share-card: the summary as JSON, the card as PNG with its caption, errors for
// bad input, the document left as it was, and the real program painting without a display.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <tuple>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <sys/stat.h>

#include "cli/review_commands.h"
#include "tests/support/target_kinds.h"

namespace calmora::cli {
namespace {

using nlohmann::json;

// The week of Monday 23 March 2026: a daily walk, a focus record, a weekly priority.
const char* kDocument = R"({
  "formatVersion": 1, "appVersion": "0.1.1-beta.2", "documentType": "primary",
  "savedAt": "2026-03-25T08:30:12.345Z", "revision": "r",
  "data": {
    "appData": {
      "events": [
        {"id": "walk", "date": "2026-03-01", "start": "12:00", "duration": 60, "title": "Zq walk",
         "type": "rest", "note": "Zq note", "recurrence": {"frequency": "daily"}},
        {"id": "f", "date": "2026-03-24", "start": "09:00", "duration": 90, "title": "Zq focus",
         "type": "focus", "note": "", "projectId": "p"}
      ],
      "projects": [{"id": "p", "name": "Zq project", "description": "", "color": "#5B8DEF", "archived": false,
                    "createdAt": "2026-01-05T08:30:12.345Z"}],
      "priorities": [{"weekStart": "2026-03-23", "title": "Zq priority", "completed": false}],
      "profileName": "Ada",
      "calendarDisplay": {"start": "08:00", "end": "21:00"}
    },
    "guideState": {"runs": {}, "dismissedInvites": []},
    "languagePreference": "system"
  }
})";

class ReviewCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own folder, named from the run's random seed and the test name, so
        // repeated or parallel runs never share or delete one another's document.
        dir = std::filesystem::temp_directory_path() /
              ("calmora-cli-review-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = dir / "calmora-data.json";
        // The document is written fresh for every test, so a test that rewrites or damages it
        // cannot affect another.
        std::ofstream(path) << kDocument;
    }
    // Removes the folder with everything a test made in it, including cards, links and the fifo.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Calls the review commands in-process with the same output and error streams the program
    // would use, and returns the exit status unchanged.
    int run(std::vector<std::string> args) {
        // Both streams are emptied before each call, so every check sees only what that one call
        // printed.
        out.str("");
        err.str("");
        return run_review_command(args, out, err);
    }

    std::filesystem::path dir;
    std::filesystem::path path;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ReviewCommands, InsightsPrintsTheSummaryAsJson) {
    // A four-week range ends with the week of the given day and begins on the Monday three weeks
    // earlier, which gives 28 days and four weekly points.
    ASSERT_EQ(run({"insights", path, "2026-03-25", "4"}), 0) << err.str();
    const json summary = json::parse(out.str());
    EXPECT_EQ(summary["rangeWeeks"], 4);
    EXPECT_EQ(summary["start"], "2026-03-02");
    EXPECT_EQ(summary["end"], "2026-03-29");
    EXPECT_EQ(summary["rangeLabel"], "Mar 2 — Mar 29");
    ASSERT_EQ(summary["points"].size(), 4u);
    EXPECT_EQ(summary["points"][3]["key"], "2026-03-23");
    // The last point is the given week, where the one focus record adds its 90 minutes.
    EXPECT_EQ(summary["points"][3]["focusMinutes"], 90);
    // The daily walk falls on every one of the 28 days, which gives 28 life entries and 28 hours.
    // The focus record is not among the categories, so rest makes up the whole 100 percent.
    EXPECT_EQ(summary["lifeCount"], 28);
    EXPECT_EQ(summary["categories"][0]["category"], "rest");
    EXPECT_EQ(summary["categories"][0]["percentage"], 100);
    EXPECT_EQ(summary["categories"][0]["labelValue"], "28.0 h");
    // The 28 walk occurrences plus the one focus record make 29 events. Each occurrence id is the
    // series id joined to its day with '@'.
    EXPECT_EQ(summary["events"].size(), 29u);
    EXPECT_EQ(summary["events"][0]["id"], "walk@2026-03-02");

    // A date with a time of day still picks that day's week. The optional fifth argument switches
    // the labels to Chinese.
    ASSERT_EQ(run({"insights", path, "2026-03-29T23:30", "1", "zh-CN"}), 0) << err.str();
    const json week = json::parse(out.str());
    EXPECT_EQ(week["start"], "2026-03-23");
    EXPECT_EQ(week["points"][0]["label"], "周一");
    EXPECT_EQ(week["categories"][0]["label"], "休息");
}

TEST_F(ReviewCommands, ShareCardWritesThePngAndPrintsTheCaption) {
    const auto png = dir / "week.png";
    // The reflection has its outer spaces trimmed. Hiding brand removes the last caption line, and
    // showing name has no effect on the caption text.
    ASSERT_EQ(run({"share-card", path, "2026-03-25", "--out", png, "--metric", "rate", "--reflection",
                   " A slow week ", "--hide", "brand", "--show", "name"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(),
              "A slow week\n\nThis week I completed 1.5 hours of focus and kept 84 hours open for life.\n");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png.string())));
    // The card is always 1080 by 1350 pixels, whatever theme, language or hidden parts are used.
    EXPECT_EQ(image.size(), QSize(1080, 1350));

    // The output file already exists from the first run, and this run replaces it.
    ASSERT_EQ(run({"share-card", path, "2026-03-25", "--out", png, "--language", "zh-CN", "--theme", "dusk",
                   "--hide", "focus,reflection"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "本周我为生活留出了 84 小时留白。\n\n小留白 · Vovudozeze\n");
    const std::string caption = out.str();
    // The caption never repeats event titles, notes or project names, all of which contain the
    // marker Zq.
    EXPECT_EQ(caption.find("Zq"), std::string::npos);
}

// --out is saved the way the program saves: a file is replaced whole, a link to one written
// through, and a pipe, a device, a folder or a dangling link refused (never replaced by a file).
TEST_F(ReviewCommands, ShareCardWritesOnlyToFilesOrLinksToThem) {
    // The writer returns an empty string on success and the error text on failure, so the helper
    // can compare the result for each kind of target against the expected outcome.
    calmora::testing::checkWriterAgainstTargetKinds(
        dir / "targets",
        [&](const std::filesystem::path& png) {
            return run({"share-card", path, "2026-03-25", "--out", png}) == 0 ? std::string() : err.str();
        },
        "share-card");
    // err holds whatever the last run made by the helper printed, and it must be the refusal
    // message for the target.
    EXPECT_TRUE(err.str().starts_with("cannot write ")) << err.str();
}

// A document nested far deeper than the reader allows is an invalid document to every review command.
TEST_F(ReviewCommands, ADeeplyNestedDocumentIsInvalid) {
    // 200,000 nested brackets go far beyond the reader's depth limit. They must be refused as
    // data, and the program must not overflow its stack while reading them.
    std::ofstream(path) << R"({"formatVersion": 1, "x": )" << std::string(200'000, '[')
                        << std::string(200'000, ']') << "}";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"insights", path, "2026-03-25", "4"},
                                               {"share-card", path, "2026-03-25", "--out", dir / "w.png"}}) {
        EXPECT_EQ(run(args), 1) << args[0];
        EXPECT_EQ(err.str(), "invalid-document\n") << args[0];
    }
    // A refused document must not leave behind a card, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir / "w.png"));
}

TEST_F(ReviewCommands, BadInputFailsWithAMessageAndChangesNothing) {
    // The original bytes are kept so the document can be checked to be unchanged after every
    // failing and succeeding call.
    std::ifstream before(path);
    const std::string original((std::istreambuf_iterator<char>(before)), {});
    const auto png = (dir / "week.png").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 2 means a bad argument and status 1 means a failure to read, write or share. Each
    // message is matched as a substring.
    const Case cases[] = {
        {{"insights", path, "2026-03-25", "3"}, 2, "WEEKS must be 1, 4, 8 or 12"},
        {{"insights", path, "25.3.2026", "4"}, 2, "not a date"},
        {{"insights", path, "2026-03-25", "4", "fr"}, 2, "LANGUAGE must be en or zh-CN"},
        {{"insights", path, "2026-03-25"}, 2, "insights needs"},
        {{"insights", path.string() + ".missing", "2026-03-25", "1"}, 1, "cannot read"},
        {{"share-card", path, "2026-03-25"}, 2, "needs --out"},
        {{"share-card", path, "2026-03-25", "--out"}, 2, "--out needs a value"},
        {{"share-card", path, "2026-03-25", "--out", png, "--theme", "night"}, 2, "--theme must be"},
        {{"share-card", path, "2026-03-25", "--out", png, "--hide", "focus,title"}, 2, "unknown card part"},
        {{"share-card", path, "2026-03-25", "--out", png, "--metric", "percent"}, 2, "--metric must be"},
        {{"share-card", path, "2026-03-25", "--out", png, "--reflection", std::string(121, 'x')},
         2,
         "at most 120 characters"},
        {{"share-card", path, "2025-06-04", "--out", png}, 1, "nothing to share for the week of 2025-06-02"},
        {{"share-card", path, "2026-03-25", "--out", (dir / "missing" / "week.png").string()},
         1,
         "cannot write"},
    };
    // SCOPED_TRACE names the subcommand and the last argument, so a failing case can be told apart
    // in the report.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // No failure prints anything to standard output, not even part of a summary or caption.
        EXPECT_EQ(out.str(), "");
    }
    // None of the failing share-card cases may create the output file.
    EXPECT_FALSE(std::filesystem::exists(png));
    // An empty week can be shared once a reflection is shown.
    EXPECT_EQ(run({"share-card", path, "2025-06-04", "--out", png, "--reflection", "Quiet"}), 0) << err.str();
    // A subcommand that is not a review command is not handled here and gives -1 instead of an
    // error status, so the caller can try another handler.
    EXPECT_EQ(run({"validate", path}), -1) << "not a review subcommand";

    std::ifstream after(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), original);
}

// A valid document with values at the edges of the format: the largest durations, the first and last
// days there are, a start of 24:00 on the last one, control characters in a title.
std::string edgeDocument() {
    // The edge document starts from the normal one, so everything else stays valid.
    json doc = json::parse(kDocument);
    auto& events = doc["data"]["appData"]["events"];
    // Two durations at the largest double add up to infinity, so every total has to stay finite
    // even when the sum overflows.
    const double largest = std::numeric_limits<double>::max();
    for (const char* id : {"big-1", "big-2"}) {
        events.push_back({{"id", std::string(id) + "-focus"},
                          {"date", "2026-03-24"},
                          {"start", "10:00"},
                          {"duration", largest},
                          {"title", "Zq long"},
                          {"type", "focus"},
                          {"note", ""},
                          {"projectId", "p"}});
        events.push_back({{"id", std::string(id) + "-life"},
                          {"date", "2026-03-25"},
                          {"start", "14:00"},
                          {"duration", largest},
                          {"title", "Zq long"},
                          {"type", "health"},
                          {"note", ""}});
    }
    // These events sit on the first and last days the format allows. 24:00 on the last day ends up
    // past that day.
    for (const auto& [id, date, start] :
         {std::tuple{"first", "0000-01-01", "09:00"}, std::tuple{"last", "9999-12-31", "23:00"},
          std::tuple{"after", "9999-12-31", "24:00"}})
        events.push_back({{"id", id},
                          {"date", date},
                          {"start", start},
                          {"duration", 30},
                          {"title", std::string("Bell\a esc\x1b[0m nul", 17) + std::string(1, '\0') + "end"},
                          {"type", "focus"},
                          {"note", ""}});
    return doc.dump();
}

// Every entry point of calmora-cli, given the files the hostile-input review used and a valid document at
// the edges of the format: each ends with its stated exit status and message, never by a signal, and
// the valid one gives finite figures and a calendar every reader takes.
TEST_F(ReviewCommands, EveryEntryPointEndsWithItsStatusOnHostileInput) {
    // 200,000 levels, the same depth as the nested-document test, so the same refusal is expected
    // from every command.
    const std::size_t deep = 200'000;
    std::ofstream(dir / "deep.json") << R"({"formatVersion": 1, "x": )" << std::string(deep, '[')
                                     << std::string(deep, ']') << "}";
    // If the program opened this fifo for reading, it would wait for a writer that never comes,
    // and the 60 second wait below would fail. So it has to be refused before it is read.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.json");
    std::ofstream(dir / "huge.json") << "{}";
    // One byte more than the 67108864-byte limit. The file is resized rather than written, so it
    // holds almost nothing on disk.
    std::filesystem::resize_file(dir / "huge.json", 64 * 1024 * 1024 + 1); // sparse: costs no disk
    std::ofstream(dir / "edges.json") << edgeDocument();

    struct Input {
        std::string file;
        int status;
        std::string message;
    };
    // Each input has one status and message that every command must give for it, except the single
    // case handled by pastTheEnd.
    const Input inputs[] = {
        {(dir / "deep.json").string(), 1, "invalid-document"},
        {(dir / "fifo.json").string(), 1, "not a regular file"},
        {(dir / "folder.json").string(), 1, "not a regular file"},
        {"/dev/zero", 1, "not a regular file"},
        {(dir / "huge.json").string(), 1, "larger than 67108864 bytes"},
        {(dir / "edges.json").string(), 0, ""},
    };
    const std::string card = (dir / "card.png").string();
    // "F" is a placeholder that is replaced by each input's path. With 6 inputs and 12 commands,
    // this makes 72 runs of the real program.
    const std::vector<std::vector<std::string>> commands = {
        {"validate", "F"},
        {"apply", "F"},
        {"occurrences", "F", "2026-03-23", "2026-03-29"},
        {"week", "F", "2026-03-25"},
        {"projects", "F"},
        {"insights", "F", "2026-03-25", "4"},
        {"share-card", "F", "2026-03-25", "--out", card},
        {"ics", "F", "--focus"},
        // Weeks and ranges that reach past the first or last day.
        {"week", "F", "9999-12-31"},
        {"insights", "F", "0000-01-01", "12"},
        {"share-card", "F", "9999-12-31", "--out", card},
        {"occurrences", "F", "9999-12-01", "9999-12-31"},
    };
    for (const auto& input : inputs)
        for (auto args : commands) {
            // Placeholders are replaced on a copy of the command, so the next input still finds
            // "F".
            std::replace(args.begin(), args.end(), std::string("F"), input.file);
            SCOPED_TRACE(args[0] + " " + input.file + " " + args.back());
            QStringList arguments;
            for (const auto& a : args)
                arguments << QString::fromStdString(a);
            QProcess cli;
            // CALMORA_CLI is the path of the built program. Running it as a separate process means
            // a crash shows up as an abnormal exit instead of ending the test.
            cli.start(QStringLiteral(CALMORA_CLI), arguments);
            cli.closeWriteChannel();
            // 60 seconds bounds a hang, for example one caused by reading the fifo or the device.
            ASSERT_TRUE(cli.waitForFinished(60000));
            // A normal exit rules out ending by a signal.
            EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
            // A week summary names its first and last day, which for the last week of 9999 is no date:
            // that one is refused with its reason, as any argument out of range.
            const bool pastTheEnd = input.status == 0 && args[0] == "week" && args.back() == "9999-12-31";
            const int status = pastTheEnd ? 2 : input.status;
            const std::string message = pastTheEnd ? "reaches outside the years 0000 to 9999" : input.message;
            EXPECT_EQ(cli.exitCode(), status);
            const std::string output = cli.readAllStandardOutput().toStdString();
            // Qt's note about a missing runtime folder (none is set for root or in CI) is not ours.
            std::string error;
            // Blank lines and Qt's QStandardPaths notes are dropped, so only the program's own
            // messages are compared.
            for (const QByteArray& line : cli.readAllStandardError().split('\n'))
                if (!line.isEmpty() && !line.startsWith("QStandardPaths: "))
                    error += line.toStdString() + "\n";
            EXPECT_NE(error.find(message), std::string::npos) << error;
            // A refusal must print nothing to standard output.
            if (status != 0) {
                EXPECT_EQ(output, "");
                continue;
            }
            EXPECT_EQ(error, "");
            // These markers would show a figure that is not finite, a number that overflowed, or a
            // raw control character from the edge title reaching the output.
            for (const char* broken : {"not finite", "-92233", "00000000T", "\x1b", "\a"})
                EXPECT_EQ(output.find(broken), std::string::npos) << broken << " in\n"
                                                                  << output.substr(0, 2000);
        }
}

TEST_F(ReviewCommands, TheProgramPaintsWithoutADisplay) {
    QProcess cli;
    // The platform choice and both display variables are removed, so the program has to find a way
    // to paint the card on its own without a screen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    cli.setProcessEnvironment(env);
    const QString png = QString::fromStdString((dir / "week.png").string());
    cli.start(QStringLiteral(CALMORA_CLI),
              {QStringLiteral("share-card"), QString::fromStdString(path.string()),
               QStringLiteral("2026-03-25"), QStringLiteral("--out"), png});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // Standard output still begins with the focus sentence of the caption, which shows that the
    // run went through the normal share path.
    EXPECT_TRUE(cli.readAllStandardOutput().startsWith("This week I completed 1.5 hours"));
    EXPECT_EQ(QImage(png).size(), QSize(1080, 1350));
}

} // namespace
} // namespace calmora::cli
