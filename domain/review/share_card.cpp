// The share card's summary, caption and content (see share_card.h).
#include "domain/review/share_card.h"

#include <algorithm>

#include "domain/i18n/date_names.h"
#include "domain/i18n/white_space.h"
#include "domain/planner/calendar_edges.h"
#include "domain/planner/week_summary.h"
#include "domain/planner/week_view.h"
#include "domain/review/review_numbers.h"
#include "domain/time/minute_sum.h"

namespace calmora::domain {
namespace {

using std::chrono::days;
using std::chrono::local_days;

// String-table namespace for every translation in this file.
constexpr std::string_view kNamespace = "share";

// Returns a life type's slot in the Rest, Health, Life order that summarizeShareWeek gives its
// categories. Any other type falls into slot 2.
std::size_t categoryIndex(EventType type) {
    return type == EventType::Rest ? 0 : type == EventType::Health ? 1 : 2;
}

// Returns an empty string when either key cannot be parsed as a date.
std::string weekRangeLabel(std::string_view start, std::string_view end, Language language) {
    const auto first = parseDateKey(start);
    const auto last = parseDateKey(end);
    if (!first || !last)
        return {};
    const std::array<local_days, 2> ends{*first, *last};
    return formatWeekRange(ends, languageTag(language));
}

} // namespace

// Any theme other than Meadow and Dusk reads as "calm".
std::string_view shareThemeName(ShareTheme theme) {
    switch (theme) {
    case ShareTheme::Meadow:
        return "meadow";
    case ShareTheme::Dusk:
        return "dusk";
    default:
        return "calm";
    }
}

// Reverses shareThemeName over kShareThemes, so a name is accepted only if one of the listed
// themes produces it.
std::optional<ShareTheme> parseShareTheme(std::string_view name) {
    for (ShareTheme theme : kShareThemes)
        if (shareThemeName(theme) == name)
            return theme;
    return std::nullopt;
}

std::optional<OpenTimeMetric> parseOpenTimeMetric(std::string_view name) {
    if (name == "hours")
        return OpenTimeMetric::Hours;
    if (name == "rate")
        return OpenTimeMetric::Rate;
    return std::nullopt;
}

// A value outside the five named parts gives an empty name.
std::string_view sharePartName(SharePart part) {
    switch (part) {
    case SharePart::Focus:
        return "focus";
    case SharePart::Life:
        return "life";
    case SharePart::Reflection:
        return "reflection";
    case SharePart::Name:
        return "name";
    case SharePart::Brand:
        return "brand";
    }
    return {};
}

std::optional<SharePart> parseSharePart(std::string_view name) {
    for (SharePart part : kShareParts)
        if (sharePartName(part) == name)
            return part;
    return std::nullopt;
}

// Maps each part to its flag. A value outside the five parts reads as hidden, and set ignores it.
bool ShareParts::shown(SharePart part) const {
    switch (part) {
    case SharePart::Focus:
        return focus;
    case SharePart::Life:
        return life;
    case SharePart::Reflection:
        return reflection;
    case SharePart::Name:
        return name;
    case SharePart::Brand:
        return brand;
    }
    return false;
}

void ShareParts::set(SharePart part, bool shown) {
    switch (part) {
    case SharePart::Focus:
        focus = shown;
        break;
    case SharePart::Life:
        life = shown;
        break;
    case SharePart::Reflection:
        reflection = shown;
        break;
    case SharePart::Name:
        name = shown;
        break;
    case SharePart::Brand:
        brand = shown;
        break;
    }
}

// Counts code points, not bytes: "aé" is three bytes but two characters. A letter written with a
// combining mark counts as two.
std::size_t characterCount(std::string_view utf8) {
    // Every byte that does not continue a sequence starts a character.
    return static_cast<std::size_t>(
        std::ranges::count_if(utf8, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

ShareWeekSummary summarizeShareWeek(const AppData& data, LocalDateTime anchor, Language language,
                                    LocalDateTime now) {
    ShareWeekSummary s;
    const auto dates = weekDates(anchor);
    s.start = toDateKey(dates.front());
    s.end = toDateKey(dates.back());
    s.rangeLabel = formatWeekRange(dates, languageTag(language));
    const std::string today = toDateKey(now);
    // Date keys compared as strings decide whether now falls within the week, and only the current
    // week gets a cutoff date.
    s.isCurrentWeek = today >= s.start && today <= s.end;
    if (s.isCurrentWeek)
        s.cutoffDate = today;

    for (std::size_t i = 0; i < 7; ++i)
        s.days[i].key = toDateKey(dates[i]);
    // The slots are typed Rest, Health, Life, matching categoryIndex.
    for (std::size_t i = 0; i < 3; ++i)
        s.categories[i].category = i == 0 ? EventType::Rest : i == 1 ? EventType::Health : EventType::Life;

    const auto occurrences = expandEvents(data.events, dates.front(), dates.back());
    bool anyLife = false;
    for (const EventOccurrence& o : occurrences) {
        // From the first day itself, which at the calendar's edges has no date key.
        const auto date = parseDateKey(o.date);
        // Offset of the occurrence's date from Monday. An unparsable date, or one outside the
        // seven days, still adds to the week totals but to no day bar.
        const auto offset = date ? (*date - dates.front()).count() : -1;
        ShareDay* day = offset >= 0 && offset < 7 ? &s.days[static_cast<std::size_t>(offset)] : nullptr;
        const double minutes = o.event->duration;
        if (o.event->type == EventType::Focus) {
            s.focusMinutes = addMinutes(s.focusMinutes, minutes);
            ++s.focusCount;
            if (day)
                day->focusMinutes = addMinutes(day->focusMinutes, minutes);
        } else {
            // Life occurrences are not counted one by one: anyLife only records that at least one
            // exists, even one with zero minutes.
            anyLife = true;
            auto& category = s.categories[categoryIndex(o.event->type)];
            category.minutes = addMinutes(category.minutes, minutes);
            if (day)
                day->lifeMinutes = addMinutes(day->lifeMinutes, minutes);
        }
    }
    s.openTime = openTimeOf(occurrences, data.calendarDisplay);

    // Each priority record for this week overwrites the status, so the last one in data.priorities
    // decides.
    for (const auto& priority : data.priorities)
        if (priority.weekStart == s.start)
            s.priorityStatus = priority.completed ? PriorityStatus::Completed : PriorityStatus::Progress;
    // Recorded content means at least one focus record, any life occurrence or a priority for the
    // week. The reflection is judged separately by canShare.
    s.hasRecordedContent = s.focusCount > 0 || anyLife || s.priorityStatus.has_value();
    return s;
}

// Returns the trimmed reflection when its part is shown and an empty string otherwise, so a hidden
// reflection never reaches the caption or the card.
std::string shownReflection(const ShareCardOptions& options) {
    return options.parts.reflection ? trimmed(options.reflection) : std::string();
}

// A week with nothing recorded can still be shared through a shown, non-blank reflection.
bool canShare(const ShareWeekSummary& summary, const ShareCardOptions& options) {
    return summary.hasRecordedContent || !shownReflection(options).empty();
}

// The busiest day's focus plus life minutes, but never less than 60, so a light week does not fill
// its bars. A busiest day of 45 minutes still scales against 60.
double rhythmScale(const ShareWeekSummary& summary) {
    double busiest = 0;
    for (const auto& day : summary.days)
        busiest = std::max(busiest, day.focusMinutes + day.lifeMinutes);
    return std::max(60.0, busiest);
}

// The bar's share of the scale as a percentage: 0 for no minutes, a zero scale or NaN, and
// otherwise clamped between 5 and 100. Example: 2 minutes of 60 is 3.3 % and shows as 5, so a
// short record stays visible.
double rhythmBarPercent(double minutes, double scale) {
    if (!(minutes > 0) || !(scale > 0))
        return 0;
    return std::min(100.0, std::max(5.0, minutes / scale * 100));
}

std::string shareCaption(const ShareWeekSummary& summary, const ShareCardOptions& options,
                         const Translator& texts) {
    std::vector<std::string> parts;
    if (auto reflection = shownReflection(options); !reflection.empty())
        parts.push_back(std::move(reflection));
    // The focus figure appears only when its part is on and the week has focus records.
    const bool focus = options.parts.focus && summary.focusCount > 0;
    const std::string focusHours = hoursCompact(summary.focusMinutes);
    // The stat line depends on the case: open time with focus uses "caption", open time alone uses
    // "captionNoFocus", and focus alone uses "captionFocusOnly". With neither, no stat line is
    // added.
    if (summary.openTime) {
        const std::string openHours = hoursCompact(static_cast<double>(summary.openTime->minutes));
        if (focus)
            parts.push_back(texts.translateIn(options.language, "caption", kNamespace,
                                              {{"focusHours", focusHours}, {"whitespaceHours", openHours}}));
        else
            parts.push_back(texts.translateIn(options.language, "captionNoFocus", kNamespace,
                                              {{"whitespaceHours", openHours}}));
    } else if (focus) {
        parts.push_back(texts.translateIn(options.language, "captionFocusOnly", kNamespace,
                                          {{"focusHours", focusHours}}));
    }
    if (options.parts.brand)
        parts.push_back(texts.translateIn(options.language, "brand", kNamespace));
    // The parts are joined by blank lines in the order reflection, stat line, brand; the caption
    // is empty when none of them applies.
    std::string caption;
    for (const auto& part : parts) {
        if (!caption.empty())
            caption += "\n\n";
        caption += part;
    }
    return caption;
}

std::string shareImageFileName(std::string_view weekStart) {
    return "calmora-week-" + std::string(weekStart) + ".png";
}

ShareCardContent shareCardContent(const ShareWeekSummary& summary, const ShareCardOptions& options,
                                  std::string_view profileName, const Translator& texts) {
    const Language lang = options.language;
    // Every card text comes from the share table in the card's own language.
    auto text = [&](std::string_view key, const TextValues& values = {}) {
        return texts.translateIn(lang, key, kNamespace, values);
    };
    ShareCardContent c;
    c.theme = options.theme;
    c.language = lang;
    c.eyebrow = text("rhythm");
    // From the dates rather than the summary's label, so the card is in its own language whatever language
    // the summary was made in.
    c.rangeLabel = weekRangeLabel(summary.start, summary.end, lang);
    // "As of" appears only for the current week, showing the weekday of its cutoff date.
    if (summary.cutoffDate)
        if (const auto today = parseDateKey(*summary.cutoffDate))
            c.asOf = text("asOf", {{"weekday", shortWeekdayName(lang, std::chrono::weekday{*today})}});
    // A profile name that is blank after trimming is not shown.
    if (options.parts.name)
        if (auto name = trimmed(profileName); !name.empty())
            c.name = std::move(name);

    // All seven day bars share one scale, so their heights can be compared across the week.
    const double scale = rhythmScale(summary);
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& day = summary.days[i];
        const auto date = parseDateKey(day.key);
        c.days[i].weekday = date ? shortWeekdayName(lang, std::chrono::weekday{*date}) : std::string();
        c.days[i].focusPercent = rhythmBarPercent(day.focusMinutes, scale);
        c.days[i].lifePercent = rhythmBarPercent(day.lifeMinutes, scale);
    }

    // The focus metric is shown under the same condition as in shareCaption.
    if (options.parts.focus && summary.focusCount > 0)
        c.focus = ShareCardContent::Metric{text("focusLabel"),
                                           text("focusValue", {{"hours", hoursCompact(summary.focusMinutes)},
                                                               {"count", summary.focusCount}})};
    c.openTime.label = text("whitespaceLabel");
    // The open-time tile always has a value: a no-value text when the summary has no open time,
    // and otherwise the rate or the hours, as options.metric picks.
    if (!summary.openTime)
        c.openTime.value = text("whitespaceNoValue");
    else if (options.metric == OpenTimeMetric::Rate)
        c.openTime.value = text("whitespaceRateValue", {{"rate", summary.openTime->rate}});
    else
        c.openTime.value = text("whitespaceHoursValue",
                                {{"hours", hoursCompact(static_cast<double>(summary.openTime->minutes))}});

    // Only categories with minutes become chips, in summary.categories order, and the heading is
    // set only when at least one chip exists.
    if (options.parts.life) {
        for (const auto& category : summary.categories)
            if (category.minutes > 0)
                c.chips.push_back({category.category, text(domain::toString(category.category)),
                                   text("reservedHours", {{"hours", hoursCompact(category.minutes)}})});
        if (!c.chips.empty())
            c.lifeHeading = text("lifeHeading");
    }
    // The priority is shown whenever the week has one, whatever options.parts says.
    if (summary.priorityStatus) {
        const bool completed = *summary.priorityStatus == PriorityStatus::Completed;
        c.priority = ShareCardContent::Priority{completed, text("priorityLabel"),
                                                text(completed ? "priorityCompleted" : "priorityProgress")};
    }
    // The reflection is wrapped in curly opening and closing quotation marks.
    if (auto reflection = shownReflection(options); !reflection.empty())
        c.reflection = "\u201C" + reflection + "\u201D";
    if (options.parts.brand)
        c.brand = text("brand");
    return c;
}

} // namespace calmora::domain
