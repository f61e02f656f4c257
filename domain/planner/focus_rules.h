// The focus timer's rules without widgets: the state of the one session, its elapsed time and the
// long-session warning, what a focus button press does, where a timed or logged record lands on the calendar,
// and the working copies of the confirmation and log-past-focus dialogs with their checks and the actions
// they send. The focus action itself (planner_actions.cpp) places its record with the same focusPlacement the
// dialog shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/document/document_model.h"
#include "domain/planner/planner_actions.h"
#include "domain/planner/recurrence.h"
#include "domain/time/local_time.h"

namespace calmora::domain {

using domain::FocusSession;
using domain::Instant;

// From this elapsed time on, the timer and the confirmation warn that the user may have forgotten to stop.
inline constexpr std::int64_t LONG_FOCUS_MS = 8LL * 60 * 60 * 1000;
// The elapsed time is redrawn this often while a session runs, and never when none runs.
inline constexpr int FOCUS_TICK_MS = 1000;
inline constexpr double MIN_LOGGED_FOCUS_MINUTES = 15;
inline constexpr double DEFAULT_LOGGED_FOCUS_MINUTES = 45;

// What a focus button shows: running (pulsing dot and the elapsed time), pending (clock, "Finish previous
// record") or idle (play, "Start focus").
enum class FocusState { Idle, Running, Pending };
FocusState focusState(const std::optional<FocusSession>& session);

// Pending: end − start; running: lastTick − start; never below 0, and 0 without a session or with a time that
// cannot be read.
std::int64_t focusElapsedMilliseconds(const std::optional<FocusSession>& session, Instant lastTick);

bool isLongFocus(std::int64_t elapsedMilliseconds);

// Whole minutes of a timed record: the elapsed time rounded to the minute, halves up, and at least 1.
double focusDurationMinutes(std::int64_t elapsedMilliseconds);

// The confirmation's times can be saved only when the end is after the start.
bool focusTimesValid(Instant startedAt, Instant endedAt);

// Where a record lands: its date, HH:MM start and minutes.
struct FocusPlacement {
    std::string date;
    std::string start;
    double duration = 0;

    bool operator==(const FocusPlacement&) const = default;
};

// A timed session's record: the local date and minute of the start (seconds dropped; a session past midnight
// stays on its start date) and focusDurationMinutes. None when the times are not valid or the start has no
// local time.
std::optional<FocusPlacement> focusPlacement(Instant startedAt, Instant endedAt);

// Whether a record placed there overlaps any occurrence of its date (the dialogs' overlap notice).
bool focusOverlaps(const EventList& events, const FocusPlacement& placement);

// What pressing a focus button does. With a session it only opens that session's dialog; without one it
// starts a session now with the given project, or, when none is given, with the project of the current week's
// priority (weekPriorityProject: an archived or deleted one starts the session unlinked).
struct FocusEntry {
    enum class Kind { Started, ShowTimer, ShowConfirmation };
    Kind kind = Kind::Started;
    // Set exactly for Started.
    std::optional<action::FocusStart> action;
};
FocusEntry focusEntry(const AppData& data, const std::optional<std::string>& projectId, Instant now);

// "End focus": the running session ends now. A clock behind the session's start (corrected since, or the
// document came from a machine whose clock runs ahead) ends it at its start instead, so that it still
// turns pending: the confirmation then shows the invalid-time alert, and the user adjusts the end,
// continues or discards. None without a running session whose start can be read.
std::optional<action::FocusEnd> focusEndAction(const std::optional<FocusSession>& session, Instant now,
                                               std::string title);

// The confirmation dialog's own copy of the pending session. Closing the dialog drops it, so opening it again
// starts from the session's times and title.
struct FocusConfirmation {
    Instant startedAt;
    Instant endedAt;
    std::string title;
    std::optional<std::string> projectId;
    // The session's project no longer exists: the dialog says the session is now unlinked.
    bool projectRemoved = false;

    bool operator==(const FocusConfirmation&) const = default;
};

// None unless the session is pending with readable times. The title is the session's, or defaultTitle when it
// has none.
std::optional<FocusConfirmation> openFocusConfirmation(const AppData& data, std::string defaultTitle);

// "Adjust time": the fields hold the local date and time to the minute. None outside the C library's range.
std::optional<LocalDateTime> focusFieldValue(Instant t);
// A complete field value replaces that end of the copy, as an instant of whole minutes; a value that has no
// instant leaves the copy as it was.
FocusConfirmation withAdjustedStart(FocusConfirmation c, LocalDateTime value);
FocusConfirmation withAdjustedEnd(FocusConfirmation c, LocalDateTime value);

// The confirmation's "Save focus record" is enabled: the trimmed title is not blank and the times are valid.
bool canSaveConfirmation(const FocusConfirmation& c);
// The overlap notice: valid times, and the record they make overlaps an occurrence of its date.
bool confirmationOverlaps(const EventList& events, const FocusConfirmation& c);

// What the confirmation hands back on save.
struct TimedFocusResult {
    std::string title; // trimmed
    std::optional<std::string> projectId;
    Instant startedAt;
    Instant endedAt;
    double durationMinutes = 0;

    bool operator==(const TimedFocusResult&) const = default;
};
TimedFocusResult timedFocusResult(const FocusConfirmation& c);

// The focus.save sent for a result; none when the title is blank or the duration below a minute. `note` is
// the focus note for durationMinutes in the interface language.
std::optional<action::FocusSave> saveTimedFocusAction(const TimedFocusResult& result, std::string eventId,
                                                      std::string note);

// Where the calendar goes after a save: 12:00 on the record's date, so the calendar shows the record's week.
std::optional<LocalDateTime> recordAnchor(std::string_view dateKey);

// The log-past-focus dialog's working copy.
struct FocusLogForm {
    std::string title;
    std::string date;  // date key
    std::string start; // HH:MM
    double minutes = DEFAULT_LOGGED_FOCUS_MINUTES;
    std::optional<std::string> projectId;
    // Once the user picks a project (even "Not linked"), the date no longer chooses it.
    bool projectPicked = false;

    bool operator==(const FocusLogForm&) const = default;
};

// Today, the current hour on the hour, 45 minutes, and the project of today's week priority.
FocusLogForm newFocusLogForm(const AppData& data, LocalDateTime now, std::string defaultTitle);
// A new date: the project follows that date's week priority until the user has picked one.
FocusLogForm withLogDate(FocusLogForm form, const AppData& data, std::string date);
FocusLogForm withLogProject(FocusLogForm form, std::optional<std::string> projectId);
// The trimmed title is not blank, the minutes are at least 15, and date and start can be read.
bool canSaveFocusLog(const FocusLogForm& form);
bool focusLogOverlaps(const EventList& events, const FocusLogForm& form);
// The focus.log sent on save: a focus record with the trimmed title, the form's date, start, minutes and
// project and the given id and note. None while the form cannot be saved.
std::optional<action::FocusLog> focusLogAction(const FocusLogForm& form, std::string eventId,
                                               std::string note);

} // namespace calmora::domain
