// What the insights page reviews: the focus records and life commitments of one to twelve whole weeks ending
// with the anchor's week, by day (one week) or by week, by life category, and the records behind any day,
// week or category the user picks. Pure: the page, calmora-cli and the benchmarks compute the same thing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/i18n/Translator.h"
#include "domain/i18n/language.h"
#include "domain/planner/recurrence.h"

namespace calmora::domain {

// The ranges the page offers.
inline constexpr std::array<int, 4> kInsightsRanges{1, 4, 8, 12};
bool isInsightsRange(int weeks);

// The three life categories, in the order every list and chart shows them.
inline constexpr std::array<EventType, 3> kLifeCategories{EventType::Rest, EventType::Health,
                                                          EventType::Life};

// One day of a one-week range, or one week of a longer range.
struct InsightsPoint {
    std::string key;        // the day, or the week's Monday
    std::string label;      // "Mon" / "周一", or "3/2"
    std::string rangeLabel; // "Mon, Mar 2" / "3月2日周一", or "Mar 2 — Mar 8"
    double focusMinutes = 0;
    int focusCount = 0;
    double lifeMinutes = 0;
    int lifeCount = 0;
};

struct CategoryTotal {
    EventType category = EventType::Rest;
    double minutes = 0;
    int count = 0;
    // Of the range's life minutes, whole percent halves up; 0 without life minutes. The three need not add
    // up to 100.
    int percentage = 0;
    double hours = 0;       // minutes / 60, unrounded
    std::string label;      // "Rest"
    std::string labelValue; // "2.5 h"
};

struct InsightsSummary {
    int rangeWeeks = 1;
    std::string start; // Monday of the first week
    std::string end;   // Sunday of the anchor's week
    std::string rangeLabel;
    // Every occurrence from start to end, sorted by date, start, id.
    std::vector<EventOccurrence> events;
    // Seven days, Monday first, for one week; one point per week, oldest first, otherwise.
    std::vector<InsightsPoint> points;
    std::array<CategoryTotal, 3> categories;
    double focusMinutes = 0;
    int focusCount = 0;
    double lifeMinutes = 0;
    int lifeCount = 0;
    // focusMinutes / focusCount, whole minutes halves up; 0 without focus records.
    long long focusAverage = 0;

    bool byDay() const { return rangeWeeks == 1; }
};

// What the details list shows. Its text form ("all", "period:2026-03-02", "category:rest") is the value of
// the page's details selector.
struct DetailSelection {
    enum class Kind { All, Period, Category };
    Kind kind = Kind::All;
    std::string key;                      // Period: the point's key
    EventType category = EventType::Rest; // Category: rest, health or life

    static DetailSelection all() { return {}; }
    static DetailSelection period(std::string key) { return {Kind::Period, std::move(key), EventType::Rest}; }
    static DetailSelection ofCategory(EventType category) { return {Kind::Category, {}, category}; }

    std::string text() const;
    // Fails for anything but the three forms (a category must be rest, health or life; a key a date key).
    static std::optional<DetailSelection> parse(std::string_view text);

    bool operator==(const DetailSelection&) const = default;
};

// The range's figures. `rangeWeeks` below 1 counts as 1. Labels are in `language`; category names and the
// hours unit come from the insights string table of `texts`.
InsightsSummary summarizeRange(const EventList& events, LocalDateTime anchor, int rangeWeeks,
                               Language language, const Translator& texts);

// The occurrences behind a selection, sorted by date, start, then id: all of them, those of one day (one-week
// range) or of one Monday-to-Sunday week, or those of one category.
std::vector<EventOccurrence> selectDetails(const InsightsSummary& summary, const DetailSelection& selection);

// The chart tooltips, one text per line: the point's range label (its label when it has none), its focus
// line and its life line; a category's name, its minutes with its share, and its count.
std::vector<std::string> pointTooltipLines(const InsightsPoint& point, Language language,
                                           const Translator& texts);
std::vector<std::string> categoryTooltipLines(const CategoryTotal& total, Language language,
                                              const Translator& texts);

// The summary as calmora-cli prints it: the members above in camelCase, occurrences as stored records with
// `sourceId` and `occurrenceDate`, categories by their type name.
Json toJson(const InsightsSummary& summary);

} // namespace calmora::domain
