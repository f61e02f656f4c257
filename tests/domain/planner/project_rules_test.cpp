// Projects and the weekly priority: totals, choice lists, the project and priority saves, the default
// priority of an unstored week, the priority project a new session takes, and the focus invested in a
// priority's week.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "domain/document/envelope.h"
#include "domain/planner/project_rules.h"
#include "domain/shell/shell_state.h"
#include "tests/domain/planner/event_builders.h"

namespace calmora::domain {
namespace {

using test::event;

// Builds a project named "name-" plus the id, with an empty description, a fixed colour and
// creation time, and an empty extra object.
Project project(const char* id, bool archived = false) {
    return Project{id, std::string("name-") + id, "", "#718c9e", archived, "2025-01-01T00:00:00.000Z", {}};
}

// Builds an event at 09:00 lasting the given minutes and linked to the given project; the type
// defaults to focus.
CalendarEvent linked(std::string id, std::string date, double minutes, const char* projectId,
                     EventType type = EventType::Focus) {
    auto e = event(std::move(id), std::move(date), "09:00", minutes, type);
    e.projectId = projectId;
    return e;
}

TEST(ProjectStats, FocusMinutesOfFocusRecordsAndEveryLinkedRecordStoredAsItIs) {
    // A weekly series of 20 minutes on the project. It is stored once and must count once,
    // whatever range its occurrences span.
    auto weekly = linked("series", "2025-03-05", 20, "p");
    weekly.recurrence = domain::Recurrence{};
    weekly.recurrence->frequency = Frequency::Weekly;
    const EventList events{linked("a", "2025-03-05", 30, "p"),
                           linked("b", "2024-11-20", 48, "p"),
                           linked("life", "2025-03-05", 60, "p", EventType::Life),
                           weekly,
                           linked("other", "2025-03-05", 90, "q"),
                           event("free", "2025-03-05")};

    // For p, the records are a, b, life and the series, which makes 4. The focus minutes are 30 +
    // 48 + 20 = 98. "other" belongs to q and "free" has no link.
    const auto stats = projectStats(events, "p");
    // A series counts once, not per occurrence; the life event is a record but not focus.
    EXPECT_EQ(stats, (ProjectStats{98, 4}));
    // The two plain focus records alone give 30 + 48 = 78 minutes. 78 / 60 is 1.3 hours, shown
    // with one decimal.
    EXPECT_EQ(projectStats(EventList{events[0], events[1]}, "p"), (ProjectStats{78, 2}));
    EXPECT_EQ(openHoursText(78), "1.3");
    // A project with no linked events gives zero minutes and zero records rather than failing.
    EXPECT_EQ(projectStats(events, "none"), (ProjectStats{0, 0}));
}

TEST(ProjectChoices, ActiveProjectsInStoredOrderPlusTheCurrentChoice) {
    const std::vector<Project> projects{project("a"), project("old", true), project("b"),
                                        project("gone", true)};
    // The choices are pointers into `projects`, so the vector must outlive the list being read
    // here.
    auto ids = [](const std::vector<const Project*>& list) {
        std::vector<std::string> out;
        for (const auto* p : list)
            out.push_back(p->id);
        return out;
    };
    // Without a current choice, only the active projects appear, in stored order: a and b.
    EXPECT_EQ(ids(projectChoices(projects)), (std::vector<std::string>{"a", "b"}));
    // An archived current choice is kept at its stored place, between a and b, so an existing link
    // stays selectable.
    EXPECT_EQ(ids(projectChoices(projects, "old")), (std::vector<std::string>{"a", "old", "b"}));
    // A current choice that matches no project is ignored rather than added.
    EXPECT_EQ(ids(projectChoices(projects, "missing")), (std::vector<std::string>{"a", "b"}));
}

TEST(ProjectDialog, NewAndEditedProjects) {
    const auto now = *domain::parseDateTime("2025-03-05T08:00:00.000Z");
    // The generator always returns the same id, so the created project's id can be checked
    // exactly.
    const domain::UuidGenerator uuid = [] { return std::string("new-id"); };

    // With no stored project, the form starts blank with a fixed default colour. A blank name
    // cannot be saved, so no action is produced.
    auto form = projectForm(nullptr);
    EXPECT_EQ(form, (ProjectForm{"", "", "#6f8d73"}));
    EXPECT_FALSE(canSaveProject(form));
    EXPECT_FALSE(saveProjectAction(form, nullptr, uuid, now));

    // The name and description are padded with spaces, including escaped non-ASCII ones. The
    // expected project shows all of them trimmed.
    form.name = "\u3000 Garden \u00a0";
    form.description = " Grow beans. ";
    form.color = std::string(PROJECT_COLORS[3]);
    // A new project takes the generated id, the form's fields, "now" as its creation time, is not
    // archived, and has an empty extra object.
    const auto created = saveProjectAction(form, nullptr, uuid, now);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->project, (Project{"new-id", "Garden", "Grow beans.", "#aa8dba", false,
                                         "2025-03-05T08:00:00.000Z", Json::object()}));

    auto stored = project("p", true);
    // The stored project is archived and carries an extra member. Both must survive an edit that
    // only changes the name.
    stored.extra = Json{{"pinned", true}};
    form = projectForm(&stored);
    EXPECT_EQ(form.name, "name-p");
    form.name = "Renamed";
    // Editing keeps the stored id, archived flag, creation time and extras; only the form's fields
    // are replaced.
    const auto edited = saveProjectAction(form, &stored, uuid, now);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->project.id, "p");
    EXPECT_TRUE(edited->project.archived);
    EXPECT_EQ(edited->project.createdAt, stored.createdAt);
    EXPECT_EQ(edited->project.name, "Renamed");
    EXPECT_EQ(edited->project.extra, stored.extra);
}

TEST(WeeklyPriority, AnUnstoredWeekShowsTheDefaultAndATickStoresIt) {
    AppData data = domain::newAppData("Guest");
    data.priorities = {WeeklyPriority{"2025-03-03", "Write", false, std::nullopt, {}}};

    // A week with a stored priority is marked stored, and the default title passed in is not used.
    const auto stored = shownPriority(data.priorities, "2025-03-03", "Choose");
    EXPECT_TRUE(stored.stored);
    EXPECT_EQ(stored.priority.title, "Write");

    // The week of the 10th has no entry, so the shown priority is built from the default title:
    // not completed, unlinked, with an empty extra object.
    const auto shown =
        shownPriority(data.priorities, "2025-03-10", "Choose the most important thing this week");
    EXPECT_FALSE(shown.stored);
    EXPECT_EQ(shown.priority, (WeeklyPriority{"2025-03-10", "Choose the most important thing this week",
                                              false, std::nullopt, Json::object()}));

    // Ticking an unstored week produces an action that stores it completed under the default
    // title. Nothing is stored just by showing it.
    const auto ticked = applyPlannerAction(data, tickPriority(shown));
    const auto now = shownPriority(ticked.priorities, "2025-03-10", "Choose");
    EXPECT_TRUE(now.stored);
    EXPECT_TRUE(now.priority.completed);
    EXPECT_EQ(now.priority.title, "Choose the most important thing this week");
    // Ticking a completed priority yields an action that clears the flag again.
    EXPECT_FALSE(tickPriority(now).priority.completed);
}

TEST(WeeklyPriority, TheDialogSavesTheTrimmedTitleAndTheChosenLink) {
    const WeeklyPriority shown{"2025-03-10", "Old", true, "p", {}};
    // A title made only of spaces, including a non-ASCII one, cannot be saved.
    EXPECT_FALSE(canSavePriority(" \u3000"));
    EXPECT_FALSE(savePriorityAction(shown, "  ", "p"));
    // The saved title is trimmed, the completed flag comes from the shown priority, and the link
    // becomes the one chosen in the dialog, here none.
    const auto save = savePriorityAction(shown, "  Finish the draft ", std::nullopt);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->priority, (WeeklyPriority{"2025-03-10", "Finish the draft", true, std::nullopt, {}}));
}

TEST(WeeklyPriority, ProjectOfTheDatesWeekOnlyWhileItExistsAndIsActive) {
    const std::vector<Project> projects{project("active"), project("archived", true)};
    // Four consecutive weeks, linked in turn to an active project, an archived one, an id with no
    // project, and nothing.
    const std::vector<WeeklyPriority> priorities{
        {"2025-03-03", "a", false, "active", {}},
        {"2025-03-10", "b", false, "archived", {}},
        {"2025-03-17", "c", false, "deleted", {}},
        {"2025-03-24", "d", false, std::nullopt, {}},
    };
    // Dates map to the week they fall in: the 9th still belongs to the week of the 3rd, while the
    // 10th starts the next week. The 19th falls in the week linked to a missing project, the 26th
    // in the unlinked week, and April has no stored week at all. Dates that are malformed or empty
    // give none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"2025-03-03", "active"},     {"2025-03-09", "active"},     {"2025-03-10", std::nullopt},
        {"2025-03-19", std::nullopt}, {"2025-03-26", std::nullopt}, {"2025-04-02", std::nullopt},
        {"2025-3-5", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& [date, expected] : cases)
        EXPECT_EQ(weekPriorityProject(priorities, projects, date), expected) << date;
}

// p is active and q archived. Around the week of 10 to 16 March, p has focus on the first and last
// day of that week, focus on the day before and the day after it, and a life event inside it. q
// has one focus record inside it.
class Investment : public testing::Test {
  protected:
    Investment() {
        projects = {project("p"), project("q", true)};
        events = EventList{linked("mon", "2025-03-10", 50, "p"),
                           linked("sun", "2025-03-16", 25, "p"),
                           linked("before", "2025-03-09", 40, "p"),
                           linked("after", "2025-03-17", 40, "p"),
                           linked("life", "2025-03-11", 60, "p", EventType::Life),
                           linked("other", "2025-03-12", 60, "q")};
    }
    std::vector<Project> projects;
    EventList events;
};

TEST_F(Investment, FocusOfTheLinkedProjectInThePrioritysWeekOnly) {
    // Only mon (50) and sun (25) are focus records of p inside the week, giving 75 minutes in date
    // order. "before" and "after" sit just outside the week, and "life" is not focus.
    const auto inv = priorityInvestment({"2025-03-10", "t", false, "p", {}}, projects, events);
    ASSERT_TRUE(inv.project);
    EXPECT_EQ(inv.project->id, "p");
    ASSERT_EQ(inv.focusRecords.size(), 2u);
    EXPECT_EQ(inv.focusRecords[0].id(), "mon");
    EXPECT_EQ(inv.focusRecords[1].id(), "sun");
    EXPECT_EQ(inv.focusMinutes, 75);
    // The projects page counts all time.
    EXPECT_EQ(projectStats(events, "p").focusMinutes, 155);
}

TEST_F(Investment, ArchivedProjectsStayDeletedOrMissingLinksGiveNone) {
    // An archived project is still returned with its focus in the week, here the single 60-minute
    // record.
    const auto archived = priorityInvestment({"2025-03-10", "t", false, "q", {}}, projects, events);
    ASSERT_TRUE(archived.project);
    EXPECT_TRUE(archived.project->archived);
    EXPECT_EQ(archived.focusMinutes, 60);

    // A link to a missing project and no link at all both give no project, no records and zero
    // minutes.
    for (const auto& link : {std::optional<std::string>("deleted"), std::optional<std::string>()}) {
        const auto none = priorityInvestment({"2025-03-10", "t", false, link, {}}, projects, events);
        EXPECT_FALSE(none.project);
        EXPECT_TRUE(none.focusRecords.empty());
        EXPECT_EQ(none.focusMinutes, 0);
    }
}

TEST(InvestedTime, HoursAndMinutesByThePluralRule) {
    // The English table has one and other plural forms. The second table only supplies other
    // forms, so they must also serve a count of 1.
    Translator t;
    ASSERT_TRUE(t.setTable(Language::English, "calendar",
                           nlohmann::json{{"priorityHoursMinutes", "{{hours}} hr {{minutes}} min"},
                                          {"priorityHours_one", "{{count}} hour"},
                                          {"priorityHours_other", "{{count}} hours"},
                                          {"priorityMinutes_one", "{{count}} minute"},
                                          {"priorityMinutes_other", "{{count}} minutes"}}));
    ASSERT_TRUE(t.setTable(Language::SimplifiedChinese, "calendar",
                           nlohmann::json{{"priorityHoursMinutes", "{{hours}} 小时 {{minutes}} 分钟"},
                                          {"priorityHours_other", "{{count}} 小时"},
                                          {"priorityMinutes_other", "{{count}} 分钟"}}));
    // Minutes are rounded to whole numbers first, so 59.4 gives 59 and 59.5 gives 60, which reads
    // as one hour. Below 60 only minutes are shown; whole hours show only hours; anything else
    // uses the combined text. A negative value is shown as 0 minutes.
    const std::pair<double, const char*> cases[] = {
        {0, "0 minutes"}, {1, "1 minute"},     {45, "45 minutes"}, {59.4, "59 minutes"}, {59.5, "1 hour"},
        {60, "1 hour"},   {75, "1 hr 15 min"}, {120, "2 hours"},   {121, "2 hr 1 min"},  {-5, "0 minutes"},
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(investedTimeText(t, minutes), text) << minutes;
    // After the switch, a count of 1 is formatted with the other form, since the second table has
    // no one form.
    t.setLanguage(Language::SimplifiedChinese);
    EXPECT_EQ(investedTimeText(t, 60), "1 小时");
    EXPECT_EQ(investedTimeText(t, 1), "1 分钟");
}

} // namespace
} // namespace calmora::domain
