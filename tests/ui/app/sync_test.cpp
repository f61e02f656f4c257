// The program beside another writer of its data folder: in the window (the document replaced from
// outside the way a sync program replaces it, then the weekly priority ticked), and two real processes
// on one folder (the program in this process, calmora-cli session-apply in another), each applying its
// own random planner actions with its normal autosave.
//
// CALMORA_SYNC_SECONDS sets how long each side of the two-process run writes (a few seconds by default;
// 60 for the full run).
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

#include "domain/document/envelope.h"
#include "domain/planner/planner_actions.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/support/test_files.h"
#include "tests/ui/support/booted.h"
#include "ui/app/AppController.h"
#include "ui/app/UndoNotice.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/WeekCalendarPage.h"

using calmora::core::DocumentSession;
using calmora::testing::Booted;
using calmora::testing::read_file;
using nlohmann::json;
namespace fs = std::filesystem;
namespace domain = calmora::domain;
namespace action = calmora::domain::action;

namespace {

domain::DocumentEnvelope storedEnvelope(const fs::path& file) {
    auto envelope = domain::validateEnvelope(json::parse(read_file(file)));
    EXPECT_TRUE(envelope) << file;
    return envelope ? *envelope : domain::DocumentEnvelope{};
}

// Another machine's version arriving the way a sync program brings it: written beside the document
// under a temporary name, then renamed over it.
void replaceFromOutside(const fs::path& primary, const domain::DocumentEnvelope& envelope) {
    const fs::path temporary = primary.parent_path() / ".syncthing.calmora-data.json.tmp";
    calmora::testing::write_file(temporary, domain::toJson(envelope).dump(2));
    fs::rename(temporary, primary);
}

bool settle(Booted& b) {
    b.clock->advance(DocumentSession::kSaveDelay);
    return QTest::qWaitFor([&] { return !b.session().hasPendingWrites(); }, 5000);
}

// The scene: the file replaced from outside with one that adds an event, then the priority ticked
// (before the watch's notice arrives, or after it): both are in the stored file, and no error shows.
TEST(SyncInTheWindow, AnOutsideEventAndATickBothReachTheFile) {
    for (const bool noticeFirst : {true, false}) {
        SCOPED_TRACE(noticeFirst ? "tick after the notice" : "tick before the notice");
        Booted b;
        ASSERT_TRUE(b.firstSaveWritten());
        auto other = storedEnvelope(b.host.primary());
        auto outside = calmora::test::event("from-laptop", "2026-01-07", "10:00");
        outside.title = "Dentist";
        other.data.appData.events.push_back(outside);
        other.revision = "laptop-1";
        replaceFromOutside(b.host.primary(), other);

        if (noticeFirst) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return b.session().syncCounts().adopted == 1; }, 5000));
            EXPECT_EQ(b.session().expectedRevision(), "laptop-1");
            auto* notice = b.window->findChild<calmora::ui::UndoNotice*>();
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->isVisible());
            EXPECT_EQ(notice->message(),
                      b.interface->localization().text("updatedFromOtherDevice", "common"));
            EXPECT_FALSE(notice->undoButton()->isVisible()) << "nothing to take back";
        }
        auto* tick = b.find<QAbstractButton>("priorityTick");
        ASSERT_NE(tick, nullptr);
        QTest::mouseClick(tick, Qt::LeftButton);
        ASSERT_TRUE(settle(b));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto stored = storedEnvelope(b.host.primary());
                const auto& data = stored.data.appData;
                return data.events.indexOf("from-laptop") && !data.priorities.empty() &&
                       data.priorities[0].completed && b.session().expectedRevision() == stored.revision;
            },
            5000));
        EXPECT_EQ(b.session().saveState(), calmora::core::SaveState::Saved);
        EXPECT_FALSE(b.session().saveConflict());
        EXPECT_TRUE(b.confirmations->asked().empty());
        EXPECT_TRUE(b.session().storageError().empty());
    }
}

// A folder nobody else writes: the session's own saves never come back as outside changes. The one
// outside change at the end comes after every notice of those saves, so once it is taken in, whatever
// they were going to set off has happened.
TEST(SyncInTheWindow, OwnSavesAreNoOutsideChange) {
    Booted b;
    ASSERT_TRUE(b.firstSaveWritten());
    for (int i = 0; i < 5; ++i) {
        b.session().dispatch(action::ProfileRename{"name " + std::to_string(i)});
        ASSERT_TRUE(settle(b));
    }
    auto other = storedEnvelope(b.host.primary());
    other.revision = "elsewhere";
    replaceFromOutside(b.host.primary(), other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.session().syncCounts().adopted == 1; }, 5000));
    EXPECT_EQ(b.session().expectedRevision(), "elsewhere");
    EXPECT_EQ(b.session().syncCounts().merged, 0);
    EXPECT_EQ(b.session().data().profileName, "name 4");
    EXPECT_EQ(b.session().saveState(), calmora::core::SaveState::Saved);
}

// An editor open while another device's version is taken in stays open on a record that is still
// there, and closes on one that was deleted there.
TEST(SyncInTheWindow, AnOpenEditorClosesOnlyWhenItsRecordIsGone) {
    for (const bool deletedThere : {false, true}) {
        SCOPED_TRACE(deletedThere ? "deleted on the other device" : "still there");
        Booted b;
        ASSERT_TRUE(b.firstSaveWritten());
        b.session().dispatch(action::CalendarCreate{calmora::test::event("open", "2026-01-07", "10:00")});
        ASSERT_TRUE(settle(b));
        // A later change the other device's version carries: it was made after the record was seen.
        b.session().dispatch(action::CalendarCreate{calmora::test::event("later", "2026-01-08", "10:00")});
        ASSERT_TRUE(settle(b));
        auto* page = b.app()->calendar();
        ASSERT_FALSE(page->weekView().visibleEventGroups.empty());
        page->editor()->openOccurrence(page->weekView().visibleEventGroups[0].events[0]);
        ASSERT_TRUE(page->editor()->isOpen());
        ASSERT_TRUE(settle(b)); // what opening it changed (the guide's progress) is written first

        auto other = storedEnvelope(b.host.primary());
        if (deletedThere)
            other.data.appData.events.erase_if([](const auto& e) { return e.id == "open"; });
        else
            other.data.appData.profileName = "Renamed there";
        other.revision = "laptop-1";
        replaceFromOutside(b.host.primary(), other);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto& data = b.session().data();
                return deletedThere ? !data.events.indexOf("open") : data.profileName == "Renamed there";
            },
            5000));
        EXPECT_EQ(page->editor()->isOpen(), !deletedThere);
        EXPECT_TRUE(b.session().data().events.indexOf("later"));
    }
}

// One writer's random planner actions on records of its own (ids and names carry its prefix).
class Writer {
  public:
    Writer(std::string prefix, unsigned seed) : prefix_(std::move(prefix)), random_(seed) {}

    domain::PlannerAction next() {
        const int kind = static_cast<int>(random_() % 10);
        if (events_.empty() || kind < 4) {
            const std::string id = prefix_ + "e" + std::to_string(++count_);
            const int day = 1 + static_cast<int>(random_() % 28);
            auto e =
                calmora::test::event(id, "2026-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day),
                                     std::to_string(10 + random_() % 9) + ":00");
            events_.push_back(e);
            return action::CalendarCreate{e};
        }
        const std::size_t pick = random_() % events_.size();
        if (kind < 7) {
            events_[pick].title = prefix_ + "title " + std::to_string(++count_);
            return action::CalendarUpdate{events_[pick]};
        }
        if (kind < 9) {
            const std::string id = events_[pick].id;
            events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(pick));
            return action::CalendarDelete{id};
        }
        return action::ProjectSave{domain::Project{prefix_ + "p" + std::to_string(++count_),
                                                   prefix_ + "project", "", "#6a9f80", false,
                                                   "2026-01-02T08:00:00.000Z", json::object()}};
    }

  private:
    std::string prefix_;
    std::mt19937 random_;
    std::vector<domain::CalendarEvent> events_;
    int count_ = 0;
};

// The records of `data` that carry `prefix`, sorted by id, as JSON for a readable difference.
json ownRecords(const domain::AppData& data, const std::string& prefix) {
    json out = {{"events", json::object()}, {"projects", json::object()}};
    for (const auto& e : data.events)
        if (e.id.starts_with(prefix))
            out["events"][e.id] = e.title;
    for (const auto& p : data.projects)
        if (p.id.starts_with(prefix))
            out["projects"][p.id] = p.name;
    return out;
}

int syncSeconds() {
    const int seconds = qEnvironmentVariableIntValue("CALMORA_SYNC_SECONDS");
    return seconds > 0 ? seconds : 3;
}

TEST(SyncTwoProcesses, BothWritersEndOnOneDocumentHoldingEveryAction) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto duration = std::chrono::seconds(syncSeconds());
    Booted b;
    ASSERT_TRUE(b.firstSaveWritten());
    const domain::AppData start = b.session().data();
    const fs::path folder = b.host.primary().parent_path();

    // The other process gets its whole script now; its pauses spread it over a little longer than this
    // side writes, so it ends last and its final look at the file sees everything.
    Writer theirs("b-", seed + 1);
    std::vector<domain::PlannerAction> theirActions;
    QByteArray script;
    std::mt19937 pace(seed + 2);
    for (auto written = std::chrono::milliseconds(0); written < duration + std::chrono::milliseconds(1500);) {
        theirActions.push_back(theirs.next());
        script += QByteArray::fromStdString(domain::toJson(theirActions.back()).dump()) + "\n";
        const auto pause = std::chrono::milliseconds(20 + pace() % 200);
        script += QByteArray::fromStdString(json{{"pause", pause.count()}}.dump()) + "\n";
        written += pause;
    }
    QProcess other;
    other.start(CALMORA_CLI_PATH, {"session-apply", QString::fromStdString(folder.string())});
    ASSERT_TRUE(other.waitForStarted(5000));
    other.write(script);
    other.closeWriteChannel();

    Writer ours("a-", seed);
    std::vector<domain::PlannerAction> ourActions;
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        ourActions.push_back(ours.next());
        b.session().dispatch(ourActions.back());
        // The autosave's own delay, on the program's clock, now and then between actions.
        if (pace() % 3 == 0)
            b.clock->advance(DocumentSession::kSaveDelay);
        QTest::qWait(static_cast<int>(20 + pace() % 150));
    }
    ASSERT_TRUE(settle(b));

    ASSERT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; },
                                static_cast<int>(duration.count() * 1000 + 30000)));
    const QByteArray errors = other.readAllStandardError();
    ASSERT_EQ(other.exitCode(), 0) << errors.toStdString();
    const json summary = json::parse(other.readAllStandardOutput().toStdString());
    EXPECT_EQ(summary["actions"], theirActions.size());

    // Every action of each side has its effect: each side's records are what its own actions alone make.
    auto replay = [&](const std::vector<domain::PlannerAction>& actions) {
        domain::AppData data = start;
        for (const auto& a : actions)
            data = domain::applyPlannerAction(data, a);
        return data;
    };
    const json ourRecords = ownRecords(replay(ourActions), "a-");
    const json theirRecords = ownRecords(replay(theirActions), "b-");

    // The program takes in the other side's last document and ends settled on the stored one, which
    // holds every action. Usually that is the other side's last write; but when two renames crossed and
    // this side's last write was replaced unseen, this side merges it back after the other has ended,
    // so the revision alone does not say it. A watcher that misses the last change (a busy machine, a
    // rename while it re-arms) is covered by the check once a minute, so the wait allows for that check.
    domain::DocumentEnvelope stored;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (b.session().hasPendingWrites())
                return false;
            stored = storedEnvelope(b.host.primary());
            return b.session().expectedRevision() == stored.revision &&
                   ownRecords(stored.data.appData, "a-") == ourRecords &&
                   ownRecords(stored.data.appData, "b-") == theirRecords;
        },
        70000))
        << "other side: " << summary.dump() << "\nthis side: expects "
        << b.session().expectedRevision().value_or("(none)") << ", stored " << stored.revision
        << ", pending writes " << b.session().hasPendingWrites() << ", merged "
        << b.session().syncCounts().merged << ", adopted " << b.session().syncCounts().adopted
        << "\nour records: " << ownRecords(stored.data.appData, "a-").dump()
        << "\nexpected: " << ourRecords.dump()
        << "\ntheir records: " << ownRecords(stored.data.appData, "b-").dump()
        << "\nexpected: " << theirRecords.dump();
    EXPECT_EQ(b.session().data(), stored.data.appData);
    EXPECT_EQ(stored.data.appData.profileName, start.profileName);

    // Nothing in the folder is invalid, and nothing half-written is left.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".json"))
            EXPECT_TRUE(domain::validateEnvelope(json::parse(read_file(entry.path())))) << name;
        else
            ADD_FAILURE() << "left in the folder: " << name;
    }
    std::cout << "actions: " << ourActions.size() << " + " << theirActions.size()
              << ", other side: " << summary.dump() << ", this side: merged "
              << b.session().syncCounts().merged << ", adopted " << b.session().syncCounts().adopted << "\n";
}

} // namespace
