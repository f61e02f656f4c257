// The share card of one week: the week's summaries (never a title, note, project name or priority text), the
// card's options, its caption, its file name, and every text and bar length the painter draws. Pure, so that
// the dialog's preview, the saved PNG and calmora-cli show the same card.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/i18n/Translator.h"
#include "domain/i18n/language.h"
#include "domain/planner/recurrence.h"
#include "domain/planner/week_summary.h"

namespace calmora::domain {

using domain::AppData;

enum class ShareTheme { Calm, Meadow, Dusk };
inline constexpr std::array kShareThemes{ShareTheme::Calm, ShareTheme::Meadow, ShareTheme::Dusk};
// "calm", "meadow", "dusk".
std::string_view shareThemeName(ShareTheme theme);
std::optional<ShareTheme> parseShareTheme(std::string_view name);

// How the card states open time: "hours" or "rate".
enum class OpenTimeMetric { Hours, Rate };
std::optional<OpenTimeMetric> parseOpenTimeMetric(std::string_view name);

enum class PriorityStatus { Completed, Progress };

struct ShareDay {
    std::string key;
    double focusMinutes = 0;
    double lifeMinutes = 0;
};

struct ShareCategory {
    EventType category = EventType::Rest;
    double minutes = 0;
};

struct ShareWeekSummary {
    std::string start; // Monday
    std::string end;   // Sunday
    std::string rangeLabel;
    bool isCurrentWeek = false;
    // Today, when the week is the current one.
    std::optional<std::string> cutoffDate;
    double focusMinutes = 0;
    int focusCount = 0;
    // The week summary's open time; none when the stored display range has no displayed minutes, so that
    // the card, like the energy card and the sidebar, shows no open-time figure rather than one computed
    // from another range.
    std::optional<OpenTime> openTime;
    std::array<ShareCategory, 3> categories;
    std::optional<PriorityStatus> priorityStatus;
    std::array<ShareDay, 7> days;
    bool hasRecordedContent = false;
};

// The parts the user may show or hide.
enum class SharePart { Focus, Life, Reflection, Name, Brand };
inline constexpr std::array kShareParts{SharePart::Focus, SharePart::Life, SharePart::Reflection,
                                        SharePart::Name, SharePart::Brand};
// "focus", "life", "reflection", "name", "brand".
std::string_view sharePartName(SharePart part);
std::optional<SharePart> parseSharePart(std::string_view name);

struct ShareParts {
    bool focus = true;
    bool life = true;
    bool reflection = true;
    bool name = false;
    bool brand = true;

    bool shown(SharePart part) const;
    void set(SharePart part, bool shown);
    bool operator==(const ShareParts&) const = default;
};

// The dialog's options, as they are when it opens (the card language comes from the interface).
struct ShareCardOptions {
    ShareTheme theme = ShareTheme::Calm;
    Language language = Language::English;
    OpenTimeMetric metric = OpenTimeMetric::Hours;
    std::string reflection;
    ShareParts parts;
};

// The reflection field takes at most this many characters (code points).
inline constexpr std::size_t kReflectionMaxLength = 120;
std::size_t characterCount(std::string_view utf8);

ShareWeekSummary summarizeShareWeek(const AppData& data, LocalDateTime anchor, Language language,
                                    LocalDateTime now);

// The reflection as the card and the caption use it: trimmed, and nothing when its part is hidden.
std::string shownReflection(const ShareCardOptions& options);
// Something is recorded in the week, or a reflection is shown.
bool canShare(const ShareWeekSummary& summary, const ShareCardOptions& options);
// The larger of 60 and the busiest day's focus and life minutes together.
double rhythmScale(const ShareWeekSummary& summary);
// Height of a rhythm bar in percent of its track: minutes / scale, at least 5 when there are any minutes.
double rhythmBarPercent(double minutes, double scale);

// The caption: the reflection, the focus sentence (or the open-time one), the signature, each shown only
// with its part, joined by a blank line. Always states open time in hours, whatever the card's metric;
// without an open time the focus sentence leaves it out and the open-time sentence is left out.
std::string shareCaption(const ShareWeekSummary& summary, const ShareCardOptions& options,
                         const Translator& texts);

// "calmora-week-2026-03-23.png" for the week of Monday 23 March 2026.
std::string shareImageFileName(std::string_view weekStart);

// Every text and length the card draws, in the card language.
struct ShareCardContent {
    struct Day {
        std::string weekday;
        double focusPercent = 0;
        double lifePercent = 0;
    };
    struct Metric {
        std::string label;
        std::string value;
    };
    struct Chip {
        EventType category = EventType::Rest;
        std::string name;
        std::string hours;
    };
    struct Priority {
        bool completed = false;
        std::string label;
        std::string status;
    };

    ShareTheme theme = ShareTheme::Calm;
    Language language = Language::English;
    std::string eyebrow; // drawn in upper case
    std::string rangeLabel;
    std::optional<std::string> asOf;
    std::optional<std::string> name;
    std::array<Day, 7> days;
    std::optional<Metric> focus;
    Metric openTime;
    // With at least one chip, or absent.
    std::optional<std::string> lifeHeading;
    std::vector<Chip> chips;
    std::optional<Priority> priority;
    // Between curly quotation marks.
    std::optional<std::string> reflection;
    std::optional<std::string> brand;
};

ShareCardContent shareCardContent(const ShareWeekSummary& summary, const ShareCardOptions& options,
                                  std::string_view profileName, const Translator& texts);

} // namespace calmora::domain
