// The three-way merge of two versions of a document, rule by rule: each case changes a base on two
// sides with planner actions, and the merge must hold what applying the named actions to the base
// gives, with the named clashes.
#include <algorithm>

#include <gtest/gtest.h>

#include "domain/document/document_merge.h"
#include "domain/document/envelope.h"
#include "domain/planner/planner_actions.h"
#include "tests/domain/planner/event_builders.h"

namespace calmora::domain {

// It lives in the domain namespace, so googletest finds it by argument lookup and prints a clash
// as its record and key.
void PrintTo(const MergeClash& c, std::ostream* os) {
    *os << c.record << " " << c.key;
}

namespace {

using test::detached;
using test::event;
using test::series;

// Only id and name vary; every other field is fixed, so two projects differ only where a case sets
// them.
Project project(const char* id, const char* name) {
    return Project{id, name, "", "#6f8d73", false, "2026-01-01T00:00:00.000Z", Json::object()};
}

// A week of March 2025 with two single events, a weekly series that has one occurrence moved
// (10 March to 11 March), a focus record and this week's priority for project p1.
AppData baseAppData() {
    AppData data = newAppData("Guest");
    // Weekly series s, whose occurrences the recurrence cases edit.
    auto s = series("s", "2025-03-03", Frequency::Weekly, "07:00");
    // Excluding the occurrence d was moved from keeps the series from showing it a second time.
    s.recurrence->excludedDates = std::vector<std::string>{"2025-03-10"};
    auto f = event("f", "2025-03-04", "14:00", 50, EventType::Focus);
    f.projectId = "p1";
    data.events = EventList{event("a", "2025-03-04"), event("b", "2025-03-05"), s,
                            detached("d", "s", "2025-03-10", "2025-03-11", "07:00"), f};
    data.projects = {project("p1", "Thesis"), project("p2", "Garden")};
    // The base week's priority, tied to p1.
    data.priorities = {WeeklyPriority{"2025-03-03", "Write", false, "p1", Json::object()}};
    return data;
}

// The base is built once, so the reference stays valid for the whole run. indexOf is dereferenced,
// so the id must be in the base.
const CalendarEvent& baseEvent(const std::string& id) {
    static const AppData base = baseAppData();
    return base.events[*base.events.indexOf(id)];
}

// A full copy of the base event with only the title changed, so the update alters nothing else.
PlannerAction retitle(const std::string& id, const std::string& title) {
    CalendarEvent e = baseEvent(id);
    e.title = title;
    return action::CalendarUpdate{e};
}

// A new single event on a day no base event uses.
PlannerAction create(const std::string& id) {
    return action::CalendarCreate{event(id, "2025-03-06")};
}

PlannerAction remove(const std::string& id) {
    return action::CalendarDelete{id};
}

PlannerAction occurrence(std::string date, RecurrenceScope scope, std::optional<EventDraft> draft = {},
                         std::string newId = {}) {
    // A draft makes the change a save, and no draft makes it a delete; the command always targets
    // series s. newId names the event a single-occurrence save creates, as the n1 and n2 cases
    // read it.
    RecurrenceChange change{draft ? RecurrenceChange::Kind::Save : RecurrenceChange::Kind::Delete, draft};
    return action::RecurrenceApply{RecurrenceCommand{"s", std::move(date), scope, std::move(change)},
                                   std::move(newId)};
}

// The series as the editor drafts it when one of its occurrences is opened and saved on `date`.
EventDraft seriesDraft(std::string date, std::string title = "t-s") {
    EventDraft d = draftFromEvent(baseEvent("s"));
    d.date = std::move(date);
    d.title = std::move(title);
    return d;
}

EventDraft occurrenceDraft(std::string date, std::string title) {
    EventDraft d = seriesDraft(std::move(date), std::move(title));
    // Without recurrence, the saved draft is a one-off event rather than the series.
    d.recurrence.reset();
    return d;
}

PlannerAction retitleProject(const char* id, const char* name) {
    return action::ProjectSave{project(id, name)};
}

PlannerAction priority(const char* week, const char* title, bool completed = false) {
    // A priority with no project and no unknown members.
    return action::PriorityUpdate{WeeklyPriority{week, title, completed, std::nullopt, Json::object()}};
}

PlannerAction focusRecord(const char* id, const char* projectId) {
    // A focus record on a fixed slot, tied to the given project.
    auto e = event(id, "2025-03-05", "16:00", 30, EventType::Focus);
    e.projectId = projectId;
    return action::FocusLog{e};
}

// Actions replay in order on a fresh base. Expected documents are made the same way, so no case
// writes a document by hand.
AppData applied(const std::vector<PlannerAction>& actions) {
    AppData data = baseAppData();
    for (const auto& a : actions)
        data = applyPlannerAction(data, a);
    return data;
}

// Guide state, language and top-level unknown members stay at their defaults.
CompleteData content(AppData app) {
    return CompleteData{std::move(app), GuideState{}, LanguagePreference::System, Json::object()};
}

// The merge keeps ours' order and appends theirs' additions, where the actions applied one after
// another may order differently; the document gives order no meaning.
Json unordered(AppData data) {
    // Events, projects and priorities are sorted by their keys before serialising, so only content
    // is compared.
    std::vector<CalendarEvent> events(data.events.begin(), data.events.end());
    std::ranges::sort(events, {}, &CalendarEvent::id);
    data.events = EventList(std::move(events));
    std::ranges::sort(data.projects, {}, &Project::id);
    std::ranges::sort(data.priorities, {}, &WeeklyPriority::weekStart);
    return toJson(data);
}

struct Case {
    const char* name;
    std::vector<PlannerAction> ours;
    std::vector<PlannerAction> theirs;
    // Applied to the base one after another, these give the merged content.
    std::vector<PlannerAction> expected;
    // Clashes in the order the merge reports them; left empty when the sides agree or touch
    // different records.
    std::vector<MergeClash> clashes;
};

// Names the case in failure output.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

class MergeRule : public testing::TestWithParam<Case> {};

// Ours and theirs are each the base with their own actions applied. The merge must equal applying
// the expected actions, ignoring order, with exactly the listed clashes.
TEST_P(MergeRule, HoldsBothSidesEffect) {
    const Case& c = GetParam();
    // Each side starts from its own fresh base, so neither sees the other's actions.
    const auto result =
        mergeDocuments(content(baseAppData()), content(applied(c.ours)), content(applied(c.theirs)));
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(unordered(result->merged.appData), unordered(applied(c.expected)));
    EXPECT_EQ(result->clashes, c.clashes);
}

// Shared instances, so a case that expects ours' edit uses the same action ours applied.
const PlannerAction kOursRetitleA = retitle("a", "A ours");
const PlannerAction kTheirsRetitleA = retitle("a", "A theirs");

// When both sides change one record differently, ours is kept and a clash names the record kind
// and key, with an empty key for document-wide values such as the profile name and the running
// focus timer. A change beats a deletion without a clash, so a series one side deleted stays when
// the other edited one of its occurrences, and a project archived on one side stays. Exclusions of
// one series from both sides add up. Two detached events for one occurrence clash though their ids
// differ, and theirs is dropped. Tests are named by each case's name.
INSTANTIATE_TEST_SUITE_P(
    Rules, MergeRule,
    testing::Values(
        Case{
            "ChangesOnOneSideEach", {kOursRetitleA}, {retitle("b", "B")}, {kOursRetitleA, retitle("b", "B")}},
        Case{"AddedOnBothSides", {create("x")}, {create("y")}, {create("x"), create("y")}},
        Case{"DeletedAgainstUnchanged", {remove("a")}, {retitle("b", "B")}, {remove("a"), retitle("b", "B")}},
        Case{"DeletedOnBothSides", {remove("a")}, {remove("a")}, {remove("a")}},
        Case{"DeletedAgainstChangedKeepsTheChange", {remove("a")}, {kTheirsRetitleA}, {kTheirsRetitleA}},
        Case{"ChangedAgainstDeletedKeepsTheChange", {kOursRetitleA}, {remove("a")}, {kOursRetitleA}},
        Case{"ChangedAlikeOnBothSides", {kOursRetitleA}, {kOursRetitleA}, {kOursRetitleA}},
        Case{"ChangedDifferentlyOursWins",
             {kOursRetitleA},
             {kTheirsRetitleA},
             {kOursRetitleA},
             {{"event", "a"}}},
        Case{"ExclusionsOfBothSidesUnite",
             {occurrence("2025-03-17", RecurrenceScope::Single)},
             {occurrence("2025-03-24", RecurrenceScope::Single)},
             {occurrence("2025-03-17", RecurrenceScope::Single),
              occurrence("2025-03-24", RecurrenceScope::Single)}},
        Case{"SeriesRenamedAgainstAnExclusion",
             {occurrence("2025-03-03", RecurrenceScope::Series, seriesDraft("2025-03-03", "Run"))},
             {occurrence("2025-03-17", RecurrenceScope::Single)},
             {occurrence("2025-03-17", RecurrenceScope::Single),
              occurrence("2025-03-03", RecurrenceScope::Series, seriesDraft("2025-03-03", "Run"))}},
        // The exclusion made against the unmoved series removes the occurrence it named, a day later.
        Case{"SeriesMovedAgainstAnExclusion",
             {occurrence("2025-03-03", RecurrenceScope::Series, seriesDraft("2025-03-04"))},
             {occurrence("2025-03-17", RecurrenceScope::Single)},
             {occurrence("2025-03-17", RecurrenceScope::Single),
              occurrence("2025-03-03", RecurrenceScope::Series, seriesDraft("2025-03-04"))}},
        Case{"SeriesCutAgainstAnExclusionBeforeTheCut",
             {occurrence("2025-03-24", RecurrenceScope::Future)},
             {occurrence("2025-03-17", RecurrenceScope::Single)},
             {occurrence("2025-03-17", RecurrenceScope::Single),
              occurrence("2025-03-24", RecurrenceScope::Future)}},
        // Detached occurrences stay with their series: the one moved before and the one edited now.
        Case{
            "SeriesDeletedWhileTheOtherEditedAnOccurrence",
            {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-18", "Late"), "n1")},
            {occurrence("2025-03-03", RecurrenceScope::Series)},
            {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-18", "Late"), "n1")}},
        Case{
            "OccurrenceEditedWhileTheOtherDeletedTheSeries",
            {occurrence("2025-03-03", RecurrenceScope::Series)},
            {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-18", "Late"), "n1")},
            {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-18", "Late"), "n1")}},
        Case{
            "MovedOccurrenceEditedWhileTheOtherDeletedTheSeries",
            {occurrence("2025-03-10", RecurrenceScope::Single, occurrenceDraft("2025-03-12", "Later"), "n1")},
            {occurrence("2025-03-03", RecurrenceScope::Series)},
            {occurrence("2025-03-10", RecurrenceScope::Single, occurrenceDraft("2025-03-12", "Later"),
                        "n1")}},
        Case{"SeriesDeletedAgainstUnchangedTakesItsOccurrences",
             {occurrence("2025-03-03", RecurrenceScope::Series)},
             {retitle("b", "B")},
             {occurrence("2025-03-03", RecurrenceScope::Series), retitle("b", "B")}},
        // Shown twice otherwise; theirs goes to the conflict file.
        Case{"OneOccurrenceEditedOnBothSides",
             {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-17", "Ours"), "n1")},
             {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-17", "Theirs"),
                         "n2")},
             {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-17", "Ours"), "n1")},
             {{"event", "n2"}}},
        Case{"ProjectDeletedWhileAFocusRecordForItIsAdded",
             {action::ProjectDelete{"p1"}},
             {focusRecord("g", "p1")},
             {focusRecord("g", "p1"), action::ProjectDelete{"p1"}}},
        Case{"FocusRecordAddedWhileItsProjectIsDeleted",
             {focusRecord("g", "p1")},
             {action::ProjectDelete{"p1"}},
             {focusRecord("g", "p1"), action::ProjectDelete{"p1"}}},
        Case{"ProjectArchivedAgainstDeletedStays",
             {action::ProjectToggleArchive{"p2"}},
             {action::ProjectDelete{"p2"}},
             {action::ProjectToggleArchive{"p2"}}},
        Case{"ProjectChangedDifferently",
             {retitleProject("p2", "Allotment")},
             {retitleProject("p2", "Orchard")},
             {retitleProject("p2", "Allotment")},
             {{"project", "p2"}}},
        Case{"PrioritiesOfTwoWeeks",
             {priority("2025-03-03", "Write", true)},
             {priority("2025-03-10", "Rest")},
             {priority("2025-03-03", "Write", true), priority("2025-03-10", "Rest")}},
        Case{"PriorityOfOneWeekTickedOnBothSides",
             {priority("2025-03-10", "Choose", true)},
             {priority("2025-03-10", "Choose", true)},
             {priority("2025-03-10", "Choose", true)}},
        Case{"PriorityOfOneWeekSetDifferently",
             {priority("2025-03-10", "Rest")},
             {priority("2025-03-10", "Read")},
             {priority("2025-03-10", "Rest")},
             {{"priority", "2025-03-10"}}},
        Case{"SingleValuesFromEachSide",
             {action::ProfileRename{"Ann"}},
             {action::CalendarDisplaySet{CalendarDisplay{"07:00", "22:00", Json::object()}}},
             {action::ProfileRename{"Ann"},
              action::CalendarDisplaySet{CalendarDisplay{"07:00", "22:00", Json::object()}}}},
        Case{"ProfileRenamedDifferently",
             {action::ProfileRename{"Ann"}},
             {action::ProfileRename{"Anna"}},
             {action::ProfileRename{"Ann"}},
             {{"profileName", ""}}},
        Case{"FocusTimerStartedOnOneSide",
             {action::FocusStart{"2025-03-05T08:00:00.000Z", "p2"}},
             {retitle("b", "B")},
             {action::FocusStart{"2025-03-05T08:00:00.000Z", "p2"}, retitle("b", "B")}},
        Case{"FocusTimerStartedOnBothSides",
             {action::FocusStart{"2025-03-05T08:00:00.000Z", "p2"}},
             {action::FocusStart{"2025-03-05T08:02:00.000Z", std::nullopt}},
             {action::FocusStart{"2025-03-05T08:00:00.000Z", "p2"}},
             {{"focusSession", ""}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A side that changed nothing gives the other side's document as it is, order included.
TEST(Merge, OneSidedChangeGivesThatSideExactly) {
    // Each change set is applied on one side while the other side is left as the base, in both
    // directions.
    const std::vector<std::vector<PlannerAction>> changes = {
        {occurrence("2025-03-17", RecurrenceScope::Single, occurrenceDraft("2025-03-18", "Late"), "n1")},
        {occurrence("2025-03-03", RecurrenceScope::Series, seriesDraft("2025-03-05")), create("x")},
        {action::ProjectDelete{"p1"}, remove("a")},
    };
    const CompleteData base = content(baseAppData());
    for (const auto& actions : changes) {
        // This is the merge result expected from either pairing.
        const CompleteData changed = content(applied(actions));
        for (const auto& [ours, theirs] : {std::pair(&base, &changed), std::pair(&changed, &base)}) {
            const auto result = mergeDocuments(base, *ours, *theirs);
            ASSERT_TRUE(result);
            // The whole JSON is compared, not the unordered form, so order must match too.
            EXPECT_EQ(toJson(result->merged), toJson(changed));
            EXPECT_TRUE(result->clashes.empty());
        }
    }
}

// The guide run holds two task statuses and an active task, and one invitation starts dismissed.
TEST(Merge, LanguageGuideTasksAndInvitationsAreSingleValues) {
    CompleteData base = content(baseAppData());
    GuideRun run{2,
                 true,
                 false,
                 {{"life-commitment", TaskStatus::InProgress}, {"focus-record", TaskStatus::NotStarted}},
                 "life-commitment",
                 0,
                 Json::object()};
    base.guideState.runs.emplace("getting-started", run);
    base.guideState.dismissedInvites = {"tour:1"};

    // Ours changes the language, completes one task and clears the active task; theirs skips the
    // other task and adds a dismissed invite. These are different entries, so there is no clash.
    CompleteData ours = base, theirs = base;
    ours.languagePreference = LanguagePreference::En;
    ours.guideState.runs["getting-started"].taskStatuses["life-commitment"] = TaskStatus::Completed;
    ours.guideState.runs["getting-started"].activeTaskId.reset();
    theirs.guideState.runs["getting-started"].taskStatuses["focus-record"] = TaskStatus::Skipped;
    theirs.guideState.dismissedInvites = {"tour:1", "getting-started:2"};

    // Task statuses inside one run merge entry by entry, not as one value.
    auto result = mergeDocuments(base, ours, theirs);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->clashes.empty());
    const auto& merged = result->merged;
    EXPECT_EQ(merged.languagePreference, LanguagePreference::En);
    const GuideRun& mergedRun = merged.guideState.runs.at("getting-started");
    EXPECT_EQ(mergedRun.taskStatuses.at("life-commitment"), TaskStatus::Completed);
    EXPECT_EQ(mergedRun.taskStatuses.at("focus-record"), TaskStatus::Skipped);
    EXPECT_FALSE(mergedRun.activeTaskId);
    // Theirs' invite list wins, since theirs is the only side that changed it.
    EXPECT_EQ(merged.guideState.dismissedInvites, (std::vector<std::string>{"tour:1", "getting-started:2"}));

    // Now both sides change the language and the same task differently. Ours wins each, and the
    // clashes list the language first, with an empty key, then the task keyed as run and task
    // joined by a slash.
    theirs.languagePreference = LanguagePreference::ZhCN;
    theirs.guideState.runs["getting-started"].taskStatuses["life-commitment"] = TaskStatus::Skipped;
    result = mergeDocuments(base, ours, theirs);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->merged.languagePreference, LanguagePreference::En);
    EXPECT_EQ(result->merged.guideState.runs.at("getting-started").taskStatuses.at("life-commitment"),
              TaskStatus::Completed);
    EXPECT_EQ(result->clashes, (std::vector<MergeClash>{{"languagePreference", ""},
                                                        {"guideTask", "getting-started/life-commitment"}}));
}

// Members a newer build wrote survive a merge, and merge like any other value.
TEST(Merge, UnknownMembersTravelWithTheirRecords) {
    AppData app = baseAppData();
    CalendarEvent a = app.events[0];
    // An unknown member on an event.
    a.extra = {{"color", "#fff"}};
    app.events.replace(0, a);
    const CompleteData base = content(app);

    CompleteData ours = base, theirs = base;
    // Theirs retitles the event that carries the unknown member.
    a.title = "A theirs";
    theirs.appData.events.replace(0, a);
    // Unknown members with differing keys on each side, at the app data and top level, so both
    // sides' members land in the merged document.
    ours.appData.extra = {{"streak", 3}};
    theirs.extra = {{"sync", {{"device", "laptop"}}}};
    theirs.appData.extra = {{"mood", "calm"}};

    auto result = mergeDocuments(base, ours, theirs);
    ASSERT_TRUE(result);
    // Theirs' retitle applies, and the event keeps its unknown member.
    EXPECT_EQ(result->merged.appData.events[0], a);
    EXPECT_EQ(toJson(result->merged)["appData"]["streak"], 3);
    EXPECT_EQ(toJson(result->merged)["appData"]["mood"], "calm");
    EXPECT_EQ(toJson(result->merged)["sync"]["device"], "laptop");
    EXPECT_TRUE(result->clashes.empty());

    // Both sides now set mood differently: ours' value stays, and the clash key is the member's
    // dotted path.
    ours.appData.extra["mood"] = "busy";
    result = mergeDocuments(base, ours, theirs);
    ASSERT_TRUE(result);
    EXPECT_EQ(toJson(result->merged)["appData"]["mood"], "busy");
    EXPECT_EQ(result->clashes, (std::vector<MergeClash>{{"member", "appData.mood"}}));
}

// Without a common version nothing counts as deleted: every record of either side stays, ours wins
// where both hold one differently, and a series' exclusions of both sides unite.
TEST(Merge, WithoutBaseKeepsBothSidesRecords) {
    // Both sides changed a, added a record and excluded another occurrence; only theirs removed b.
    AppData ours = applied({create("x"), retitle("a", "A ours"),
                            occurrence("2025-03-17", RecurrenceScope::Single), action::ProfileRename{"Ann"}});
    AppData theirs = applied({create("y"), retitle("a", "A theirs"), remove("b"),
                              occurrence("2025-03-24", RecurrenceScope::Single)});

    const auto result = mergeWithoutBase(content(ours), content(theirs));
    ASSERT_TRUE(result);
    // b stays though theirs removed it, a holds ours' title, and both exclusions apply.
    AppData expected = applied(
        {create("x"), retitle("a", "A ours"), occurrence("2025-03-17", RecurrenceScope::Single),
         occurrence("2025-03-24", RecurrenceScope::Single), create("y"), action::ProfileRename{"Ann"}});
    EXPECT_EQ(unordered(result->merged.appData), unordered(expected));
    EXPECT_EQ(result->clashes, (std::vector<MergeClash>{{"event", "a"}, {"profileName", ""}}));
}

TEST(Merge, ContentThatWouldNotValidateMergesNothing) {
    const CompleteData base = content(baseAppData());
    CompleteData ours = base;
    // Ours holds an event that fails document validation, so the merge refuses as a whole instead
    // of giving a partial result.
    CalendarEvent broken = event("z", "2025-03-06", "09:00", -5);
    ours.appData.events.push_back(broken);
    const auto result = mergeDocuments(base, ours, base);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "invalid-document");
}

// The losing side of a clash is kept whole, in a file that restore reads like any backup.
TEST(Merge, ConflictCopyIsABackupOfTheirsThatRestoreAccepts) {
    const CompleteData theirs = content(applied({kTheirsRetitleA}));
    // The parse result is dereferenced, so the text must be a valid instant.
    const Instant at = *parseDateTime("2026-01-05T08:30:12.345Z");
    // The id source is injected, so the envelope comes out the same on each run.
    const ConflictCopy copy =
        conflictCopy(theirs, at, [] { return std::string("4f1c2b8e-0d3a-4c55-9e7a-2b6f0c9d1e23"); });

    // The name is built from the instant: date digits, then hour, minute and second digits, then
    // milliseconds.
    EXPECT_EQ(copy.fileName, "calmora-conflict-20260105-083012-345.json");
    // Serialised and read back through validateEnvelope, it comes back as a backup holding theirs
    // unchanged, stamped with the given instant.
    const auto restored = validateEnvelope(toJson(copy.envelope));
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ(restored->documentType, DocumentType::Backup);
    EXPECT_EQ(restored->savedAt, "2026-01-05T08:30:12.345Z");
    EXPECT_EQ(restored->data, theirs);
}

// The versions one machine went through while the other machine, apart from it, went on from one of
// them: v3 saved v2 again unchanged, and the other machine's version says nothing of where it came from.
PlannerAction retitleAdded(const char* id, const char* title) {
    // Unlike retitle, the event is built the way create builds it, so the update targets a record
    // a create added.
    CalendarEvent e = event(id, "2025-03-06");
    e.title = title;
    return action::CalendarUpdate{e};
}

struct Lineage {
    // Index 0 is the base; 1 adds x and z; 2 retitles a; 3 repeats 2 unchanged; 4 deletes b.
    std::vector<CompleteData> versions{
        content(baseAppData()),
        content(applied({create("x"), create("z")})),
        content(applied({create("x"), create("z"), retitle("a", "A mine")})),
        content(applied({create("x"), create("z"), retitle("a", "A mine")})),
        content(applied({create("x"), create("z"), retitle("a", "A mine"), remove("b")})),
    };
    // `theirs`: the index of a version the other machine stored.
    std::vector<KnownVersion> pointers(std::size_t theirs = 0) const {
        // Only the version at index theirs is flagged as stored by the other machine. Index 0 is
        // never flagged, so the default flags none.
        std::vector<KnownVersion> out;
        for (std::size_t i = 0; i < versions.size(); ++i)
            out.push_back({&versions[i], i == theirs && theirs > 0});
        return out;
    }
};

// The expected index is the newest version whose own step the other version still shows. A step
// that only deleted leaves no sign, nor does an edit the other side then changed again, and the
// repeat at index 3 is not chosen over version 2. When no step shows, or every record a step added
// is gone, the answer is the base.
TEST(CommonVersion, IsTheNewestWhoseChangesTheOtherVersionCarries) {
    const Lineage lineage;
    struct VersionCase {
        const char* name;
        // The actions that built the other machine's version from the base.
        std::vector<PlannerAction> theirs;
        std::size_t expected;
    };
    const std::vector<VersionCase> cases{
        {"from the last, with a change of its own: the last only deleted, the one before decides",
         {create("x"), create("z"), retitle("a", "A mine"), remove("b"), create("y")},
         2},
        {"from the one saved twice", {create("x"), create("z"), retitle("a", "A mine"), create("y")}, 2},
        {"from the first change, a record it added edited there",
         {create("x"), create("z"), retitleAdded("x", "X theirs")},
         1},
        {"from the first change, one of the two records it added deleted there", {create("x")}, 1},
        {"from the second change, the record it changed changed again there: no sign, the one before "
         "decides",
         {create("x"), create("z"), retitle("a", "A mine"), retitle("a", "A again")},
         1},
        {"from the first change, the record the second changed changed there: no sign",
         {create("x"), create("z"), retitle("a", "A theirs")},
         1},
        {"from the start", {create("y"), remove("a")}, 0},
        {"from the start, having deleted what the last version deleted", {remove("b")}, 0},
        {"every record it added deleted there: taken as not seen",
         {create("x"), create("z"), remove("x"), remove("z")},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // pointers() flags nothing here, so only content decides.
        EXPECT_EQ(commonVersion(lineage.pointers(), content(applied(c.theirs))), c.expected);
    }
    // With no versions known, the answer is 0.
    EXPECT_EQ(commonVersion({}, lineage.versions[0]), 0u);

    // The other machine stored the first change (it added x and z) and deleted both since: no sign is
    // left, and its later version still went on from it; one that still holds b as before did not go on
    // from a version without it.
    const CompleteData deletedSince = content(applied({create("x"), create("z"), remove("x"), remove("z")}));
    EXPECT_EQ(commonVersion(lineage.pointers(1), deletedSince), 1u);
    // Flagged version 4 deleted b, which this version still holds, so it cannot descend from it
    // and the answer falls to 0.
    EXPECT_EQ(commonVersion(lineage.pointers(4), deletedSince), 0u);
}

// The fault this guards: merged against the last version, a version made from an older one takes back
// every change since that one (records added here deleted, edits undone, deletions undone).
TEST(CommonVersion, MergingAgainstItKeepsEveryChangeOfBothSides) {
    const Lineage lineage;
    const CompleteData& ours = lineage.versions.back();
    // Theirs went on from version 1: it holds x and z and adds y, knowing nothing of the later
    // retitle and deletion.
    const CompleteData theirs = content(applied({create("x"), create("z"), create("y")}));
    // With ours as the base, everything ours did since theirs' starting point reads as theirs
    // undoing it, so the merge equals theirs.
    const auto wrong = mergeDocuments(ours, ours, theirs);
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->merged, theirs) << "the base the fault used";

    // With the base commonVersion picks, ours' retitle and deletion and theirs' addition all
    // survive without clashes.
    const auto right =
        mergeDocuments(lineage.versions[commonVersion(lineage.pointers(), theirs)], ours, theirs);
    ASSERT_TRUE(right);
    EXPECT_EQ(
        unordered(right->merged.appData),
        unordered(applied({create("x"), create("z"), retitle("a", "A mine"), remove("b"), create("y")})));
    EXPECT_TRUE(right->clashes.empty());
}

} // namespace
} // namespace calmora::domain
