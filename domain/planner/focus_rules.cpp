// The focus timer's rules (see focus_rules.h).
#include "domain/planner/focus_rules.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "domain/i18n/white_space.h"
#include "domain/planner/event_editor.h"
#include "domain/planner/project_rules.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;
using domain::FocusStatus;

// No text, or text that parseDateTime cannot read, gives no instant.
std::optional<Instant> readInstant(const std::optional<std::string>& text) {
    return text ? domain::parseDateTime(*text) : std::nullopt;
}

// Seconds and milliseconds are dropped before conversion: 09:05:40 becomes 09:05:00; a local time
// that fromLocal cannot convert gives none.
std::optional<Instant> wholeMinuteInstant(LocalDateTime value) {
    return domain::fromLocal(floor<minutes>(value));
}

} // namespace

// Any status other than Running counts as Pending.
FocusState focusState(const std::optional<FocusSession>& session) {
    if (!session)
        return FocusState::Idle;
    return session->status == FocusStatus::Running ? FocusState::Running : FocusState::Pending;
}

// A pending session is measured to its stored end, a running one to lastTick. An unreadable time
// gives 0, and an end before the start clamps to 0.
std::int64_t focusElapsedMilliseconds(const std::optional<FocusSession>& session, Instant lastTick) {
    if (!session)
        return 0;
    const auto started = domain::parseDateTime(session->startedAt);
    const auto end = session->status == FocusStatus::Pending ? readInstant(session->endedAt)
                                                             : std::optional<Instant>(lastTick);
    if (!started || !end)
        return 0;
    return std::max<std::int64_t>(0, (*end - *started).count());
}

bool isLongFocus(std::int64_t elapsedMilliseconds) {
    return elapsedMilliseconds >= LONG_FOCUS_MS;
}

double focusDurationMinutes(std::int64_t elapsedMilliseconds) {
    // In integers: halves up exactly, where ms / 60000.0 would land 29.9999… on either side.
    const std::int64_t ms = std::max<std::int64_t>(0, elapsedMilliseconds);
    // Example: 89,999 ms is 1 whole minute with 29,999 left, so 1; 90,000 ms gives 2. A 10-second
    // session rounds to 0 and is raised to the 1-minute floor.
    const std::int64_t rounded = ms / 60000 + (ms % 60000 >= 30000 ? 1 : 0);
    return static_cast<double>(std::max<std::int64_t>(1, rounded));
}

// Equal times are refused, so a zero-length session never counts as valid.
bool focusTimesValid(Instant startedAt, Instant endedAt) {
    return endedAt > startedAt;
}

// The date and minute of day come from the local start; the duration comes from the two instants.
// Example: a local start of 09:05:40 lands on minute 545, with the seconds dropped.
std::optional<FocusPlacement> focusPlacement(Instant startedAt, Instant endedAt) {
    if (!focusTimesValid(startedAt, endedAt))
        return std::nullopt;
    const auto local = domain::toLocal(startedAt);
    if (!local)
        return std::nullopt;
    const auto day = floor<days>(*local);
    const auto minute = floor<minutes>(*local - day).count();
    // A start in the last UTC hours of 9999 is in year 10000 ahead of UTC (and one in the first hours of
    // 0000 before the year behind it): no date key says that day, and a record there would show nowhere.
    std::string date = toDateKey(day);
    if (!isDateKey(date))
        return std::nullopt;
    return FocusPlacement{std::move(date), formatMinutes(static_cast<double>(minute)),
                          focusDurationMinutes((endedAt - startedAt).count())};
}

// editedId is empty, so no occurrence is skipped by id.
bool focusOverlaps(const EventList& events, const FocusPlacement& placement) {
    EventDraft probe;
    probe.date = placement.date;
    probe.start = placement.start;
    probe.duration = placement.duration;
    probe.type = EventType::Focus;
    return draftOverlaps(events, probe, {});
}

// A running or pending session blocks a new one: the caller shows the timer or the confirmation
// instead.
FocusEntry focusEntry(const AppData& data, const std::optional<std::string>& projectId, Instant now) {
    switch (focusState(data.focusSession)) {
    case FocusState::Running:
        return FocusEntry{FocusEntry::Kind::ShowTimer, std::nullopt};
    case FocusState::Pending:
        return FocusEntry{FocusEntry::Kind::ShowConfirmation, std::nullopt};
    case FocusState::Idle:
        break;
    }
    // Without a given project, the week priority project of today's local date is used; if now has
    // no local time, the session starts without a project.
    std::optional<std::string> project = projectId;
    if (!project)
        if (const auto local = domain::toLocal(now))
            project = weekPriorityProject(data.priorities, data.projects, toDateKey(*local));
    return FocusEntry{FocusEntry::Kind::Started, action::FocusStart{domain::formatInstant(now), project}};
}

std::optional<action::FocusEnd> focusEndAction(const std::optional<FocusSession>& session, Instant now,
                                               std::string title) {
    if (focusState(session) != FocusState::Running)
        return std::nullopt;
    const auto started = domain::parseDateTime(session->startedAt);
    if (!started)
        return std::nullopt;
    // The end is never earlier than the start, even when the clock has gone back since the session
    // began.
    return action::FocusEnd{domain::formatInstant(std::max(now, *started)), std::move(title)};
}

std::optional<FocusConfirmation> openFocusConfirmation(const AppData& data, std::string defaultTitle) {
    const auto& s = data.focusSession;
    if (focusState(s) != FocusState::Pending)
        return std::nullopt;
    const auto started = domain::parseDateTime(s->startedAt);
    const auto ended = readInstant(s->endedAt);
    if (!started || !ended)
        return std::nullopt;
    // The session's own title wins; the default fills in only when it has none.
    FocusConfirmation c{*started, *ended, s->title.value_or(std::move(defaultTitle)), s->projectId, false};
    // A project deleted while the session ran is cleared and flagged, so the dialog can say it was
    // removed.
    if (c.projectId && !findProject(data.projects, *c.projectId)) {
        c.projectId.reset();
        c.projectRemoved = true;
    }
    return c;
}

// Whole minutes for the time fields; the seconds are dropped.
std::optional<LocalDateTime> focusFieldValue(Instant t) {
    const auto local = domain::toLocal(t);
    if (!local)
        return std::nullopt;
    return floor<minutes>(*local);
}

// A local time that cannot be converted leaves the previous start in place, and the same holds for
// the end below.
FocusConfirmation withAdjustedStart(FocusConfirmation c, LocalDateTime value) {
    if (const auto t = wholeMinuteInstant(value))
        c.startedAt = *t;
    return c;
}

FocusConfirmation withAdjustedEnd(FocusConfirmation c, LocalDateTime value) {
    if (const auto t = wholeMinuteInstant(value))
        c.endedAt = *t;
    return c;
}

// Refused for a blank trimmed title or an end not after the start.
bool canSaveConfirmation(const FocusConfirmation& c) {
    return !trimmed(c.title).empty() && focusTimesValid(c.startedAt, c.endedAt);
}

bool confirmationOverlaps(const EventList& events, const FocusConfirmation& c) {
    const auto placement = focusPlacement(c.startedAt, c.endedAt);
    return placement && focusOverlaps(events, *placement);
}

// The title is trimmed here; the duration is rounded to whole minutes with the 1-minute floor.
TimedFocusResult timedFocusResult(const FocusConfirmation& c) {
    return TimedFocusResult{trimmed(c.title), c.projectId, c.startedAt, c.endedAt,
                            focusDurationMinutes((c.endedAt - c.startedAt).count())};
}

std::optional<action::FocusSave> saveTimedFocusAction(const TimedFocusResult& result, std::string eventId,
                                                      std::string note) {
    // `!(x >= 1)` also refuses a NaN duration, which `x < 1` would let through.
    if (trimmed(result.title).empty() || !(result.durationMinutes >= 1))
        return std::nullopt;
    return action::FocusSave{std::move(eventId),
                             domain::formatInstant(result.startedAt),
                             domain::formatInstant(result.endedAt),
                             result.title,
                             std::move(note),
                             result.projectId};
}

// Noon of the keyed day, a local time that lies inside that day; an invalid key gives none.
std::optional<LocalDateTime> recordAnchor(std::string_view dateKey) {
    const auto day = parseDateKey(dateKey);
    if (!day)
        return std::nullopt;
    return LocalDateTime{*day} + hours{12};
}

FocusLogForm newFocusLogForm(const AppData& data, LocalDateTime now, std::string defaultTitle) {
    FocusLogForm form;
    form.title = std::move(defaultTitle);
    form.date = toDateKey(now);
    const auto hour = floor<hours>(now - floor<days>(now));
    // The start is the whole hour of now: 14:37 gives hour 14, which is 840 minutes.
    form.start = formatMinutes(static_cast<double>(hour.count() * 60));
    form.projectId = weekPriorityProject(data.priorities, data.projects, form.date);
    return form;
}

FocusLogForm withLogDate(FocusLogForm form, const AppData& data, std::string date) {
    form.date = std::move(date);
    // The project follows the date only until the user picks one with withLogProject.
    if (!form.projectPicked)
        form.projectId = weekPriorityProject(data.priorities, data.projects, form.date);
    return form;
}

FocusLogForm withLogProject(FocusLogForm form, std::optional<std::string> projectId) {
    form.projectId = std::move(projectId);
    // Picking marks the choice as made, even a choice of no project, so later date changes keep
    // it.
    form.projectPicked = true;
    return form;
}

bool canSaveFocusLog(const FocusLogForm& form) {
    // isfinite refuses NaN and infinity; the date must be a valid key and the start must read as a
    // time.
    return !trimmed(form.title).empty() && std::isfinite(form.minutes) &&
           form.minutes >= MIN_LOGGED_FOCUS_MINUTES && isDateKey(form.date) &&
           toMinutes(form.start).has_value();
}

bool focusLogOverlaps(const EventList& events, const FocusLogForm& form) {
    // An invalid date or start counts as no overlap; canSaveFocusLog refuses such a form on its
    // own.
    if (!isDateKey(form.date) || !toMinutes(form.start))
        return false;
    return focusOverlaps(events, FocusPlacement{form.date, form.start, form.minutes});
}

std::optional<action::FocusLog> focusLogAction(const FocusLogForm& form, std::string eventId,
                                               std::string note) {
    if (!canSaveFocusLog(form))
        return std::nullopt;
    CalendarEvent e;
    e.id = std::move(eventId);
    e.date = form.date;
    e.start = form.start;
    e.duration = form.minutes;
    // The stored title is trimmed, as canSaveFocusLog checked it.
    e.title = trimmed(form.title);
    e.type = EventType::Focus;
    e.note = std::move(note);
    e.projectId = form.projectId;
    return action::FocusLog{std::move(e)};
}

} // namespace calmora::domain
