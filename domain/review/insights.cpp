// The insights summary (see insights.h).
#include "domain/review/insights.h"

#include <algorithm>

#include "domain/i18n/date_names.h"
#include "domain/planner/calendar_edges.h"
#include "domain/review/review_numbers.h"
#include "domain/time/minute_sum.h"

namespace calmora::domain {
namespace {

using std::chrono::days;
using std::chrono::local_days;
using std::chrono::year_month_day;

// String-table namespace for every translateIn call in this file.
constexpr std::string_view kNamespace = "insights";

std::string categoryKey(EventType type) {
    return std::string(domain::toString(type));
}

// Returns the slot in kLifeCategories order: Rest, then Health, then Life. Every other type also
// lands in slot 2, so callers must keep Focus out before indexing.
std::size_t categoryIndex(EventType type) {
    switch (type) {
    case EventType::Rest:
        return 0;
    case EventType::Health:
        return 1;
    default:
        return 2;
    }
}

// Adds one occurrence to a chart point: Focus records go to the focus side and every other type to
// the life side, each summed through addMinutes.
void count(InsightsPoint& point, const EventOccurrence& o) {
    if (o.event->type == EventType::Focus) {
        point.focusMinutes = addMinutes(point.focusMinutes, o.event->duration);
        ++point.focusCount;
    } else {
        point.lifeMinutes = addMinutes(point.lifeMinutes, o.event->duration);
        ++point.lifeCount;
    }
}

// Orders by date, then start, then id; selectDetails restores this order on its output.
bool before(const EventOccurrence& a, const EventOccurrence& b) {
    if (a.date != b.date)
        return a.date < b.date;
    if (a.event->start != b.event->start)
        return a.event->start < b.event->start;
    return a.id() < b.id();
}

} // namespace

// Accepts only the values listed in kInsightsRanges; 2 or 52, for example, are refused.
bool isInsightsRange(int weeks) {
    return std::ranges::find(kInsightsRanges, weeks) != kInsightsRanges.end();
}

// Produces the strings that parse accepts: a Period keeps its key after the prefix, and a Category
// uses its type name from toString.
std::string DetailSelection::text() const {
    switch (kind) {
    case Kind::Period:
        return "period:" + key;
    case Kind::Category:
        return "category:" + categoryKey(category);
    default:
        return "all";
    }
}

std::optional<DetailSelection> DetailSelection::parse(std::string_view text) {
    if (text == "all")
        return all();
    if (text.starts_with("period:")) {
        // 7 and 9 are the lengths of the "period:" and "category:" prefixes.
        const auto key = text.substr(7);
        if (!isDateKey(key))
            return std::nullopt;
        return period(std::string(key));
    }
    if (text.starts_with("category:")) {
        const auto type = domain::parseEventType(text.substr(9));
        // A name that parseEventType cannot read is refused, and so is Focus, which is not a life
        // category.
        if (!type || *type == EventType::Focus)
            return std::nullopt;
        return ofCategory(*type);
    }
    return std::nullopt;
}

InsightsSummary summarizeRange(const EventList& events, LocalDateTime anchor, int rangeWeeks,
                               Language language, const Translator& texts) {
    InsightsSummary s;
    s.rangeWeeks = std::max(1, rangeWeeks);
    const std::string tag(languageTag(language));

    // Calendar days on local dates: every week has seven dates, whatever the daylight-saving rules.
    const local_days anchorMonday = weekStartOf(anchor);
    // The first day is the Monday rangeWeeks − 1 weeks before the anchor's Monday, and the last is
    // the anchor's Sunday. For 4 weeks that is 21 days back and 6 forward, 28 dates in all.
    const local_days first = anchorMonday - days{7 * (s.rangeWeeks - 1)};
    const local_days last = anchorMonday + days{6};
    s.start = toDateKey(first);
    s.end = toDateKey(last);
    const std::array<local_days, 2> ends{first, last};
    s.rangeLabel = formatWeekRange(ends, tag);
    s.events = expandEvents(events, first, last);

    // One week gives seven day points keyed by date. Longer ranges give one point per week, keyed
    // by its Monday and labelled with that week's range.
    if (s.byDay()) {
        for (int i = 0; i < 7; ++i) {
            const local_days day = first + days{i};
            const year_month_day ymd{day};
            s.points.push_back({toDateKey(day), shortWeekdayName(language, std::chrono::weekday{day}),
                                weekdayMonthDay(language, ymd)});
        }
    } else {
        for (int i = 0; i < s.rangeWeeks; ++i) {
            const local_days monday = first + days{7 * i};
            const std::array<local_days, 2> week{monday, monday + days{6}};
            s.points.push_back({toDateKey(monday), numericMonthDay(language, year_month_day{monday}),
                                formatWeekRange(week, tag)});
        }
    }

    // Fixes each category slot's type and translated name before counting, so a category with no
    // records still appears with zero figures.
    for (std::size_t i = 0; i < kLifeCategories.size(); ++i) {
        s.categories[i].category = kLifeCategories[i];
        s.categories[i].label = texts.translateIn(language, categoryKey(kLifeCategories[i]), kNamespace);
    }
    for (const EventOccurrence& o : s.events) {
        // Occurrences are sorted by date and every point spans whole days, so the point of an occurrence is
        // found from its distance to the first date.
        // From the first day itself, which at the calendar's edges has no date key.
        const auto date = parseDateKey(o.date);
        // -1 marks an occurrence whose date cannot be parsed. It still counts in the totals below
        // but is added to no point.
        const auto offset = date ? (*date - first).count() : -1;
        if (offset >= 0) {
            // The index is the day offset itself, or whole weeks from the first day: in a 4-week
            // range, offset 16 gives index 2, the third week. The size check keeps out any offset
            // past the last point.
            const std::size_t index = static_cast<std::size_t>(s.byDay() ? offset : offset / 7);
            if (index < s.points.size())
                count(s.points[index], o);
        }
        const double minutes = o.event->duration;
        // Focus records count only toward the focus totals and skip the category tallies, which
        // cover life types only.
        if (o.event->type == EventType::Focus) {
            s.focusMinutes = addMinutes(s.focusMinutes, minutes);
            ++s.focusCount;
            continue;
        }
        s.lifeMinutes = addMinutes(s.lifeMinutes, minutes);
        ++s.lifeCount;
        auto& total = s.categories[categoryIndex(o.event->type)];
        total.minutes = addMinutes(total.minutes, minutes);
        ++total.count;
    }
    const std::string unit = texts.translateIn(language, "hoursShort", kNamespace);
    // Each category's share is taken of all life minutes and rounded on its own, and its label
    // uses one decimal. Example: 150 of 400 minutes gives 38 (37.5 rounds half up) and "2.5"
    // followed by the translated unit.
    for (auto& total : s.categories) {
        total.percentage = wholePercent(total.minutes, s.lifeMinutes);
        total.hours = total.minutes / 60;
        total.labelValue = hoursOneDecimal(total.minutes) + " " + unit;
    }
    // Example: 100 focus minutes over 3 records average 33.33, which is stored as 33.
    s.focusAverage = s.focusCount > 0 ? roundHalfUp(s.focusMinutes / s.focusCount) : 0;
    return s;
}

// Copies the chosen occurrences out of summary.events and returns them sorted. An unreadable
// period key gives an empty list.
std::vector<EventOccurrence> selectDetails(const InsightsSummary& summary, const DetailSelection& selection) {
    std::vector<EventOccurrence> out;
    switch (selection.kind) {
    case DetailSelection::Kind::All:
        out = summary.events;
        break;
    case DetailSelection::Kind::Period: {
        // A period spans its own day in a one-week summary and Monday to Sunday otherwise. Its
        // bounds are compared as date-key strings, with both ends included.
        const auto last = addDaysToKey(selection.key, summary.byDay() ? 0 : 6);
        if (!last)
            return out;
        std::ranges::copy_if(summary.events, std::back_inserter(out), [&](const EventOccurrence& o) {
            return o.date >= selection.key && o.date <= *last;
        });
        break;
    }
    case DetailSelection::Kind::Category:
        std::ranges::copy_if(summary.events, std::back_inserter(out),
                             [&](const EventOccurrence& o) { return o.event->type == selection.category; });
        break;
    }
    // Already in this order when taken from the summary; sorted again so the rule holds for any summary.
    std::ranges::stable_sort(out, before);
    return out;
}

// "1 minute" / "25 minutes": the tooltips' minutes take their own plural form; only `count` picks the
// line's.
static std::string minutesText(double minutes, Language language, const Translator& texts) {
    return texts.translateIn(language, "durationMinutes", kNamespace, {{"count", minutes}});
}

std::vector<std::string> pointTooltipLines(const InsightsPoint& point, Language language,
                                           const Translator& texts) {
    return {
        point.rangeLabel.empty() ? point.label : point.rangeLabel,
        texts.translateIn(
            language, "focusTooltip", kNamespace,
            {{"minutes", minutesText(point.focusMinutes, language, texts)}, {"count", point.focusCount}}),
        texts.translateIn(
            language, "lifeTooltip", kNamespace,
            {{"minutes", minutesText(point.lifeMinutes, language, texts)}, {"count", point.lifeCount}}),
    };
}

std::vector<std::string> categoryTooltipLines(const CategoryTotal& total, Language language,
                                              const Translator& texts) {
    return {
        total.label,
        texts.translateIn(
            language, "categoryTooltip", kNamespace,
            {{"minutes", minutesText(total.minutes, language, texts)}, {"percentage", total.percentage}}),
        texts.translateIn(language, "categoryCount", kNamespace, {{"count", total.count}}),
    };
}

// Events are written through each occurrence's own toJson in the summary's order, and points and
// categories keep their list order.
Json toJson(const InsightsSummary& s) {
    Json events = Json::array();
    for (const auto& o : s.events)
        events.push_back(o.toJson());
    Json points = Json::array();
    for (const auto& p : s.points)
        points.push_back({{"key", p.key},
                          {"label", p.label},
                          {"rangeLabel", p.rangeLabel},
                          {"focusMinutes", p.focusMinutes},
                          {"focusCount", p.focusCount},
                          {"lifeMinutes", p.lifeMinutes},
                          {"lifeCount", p.lifeCount}});
    Json categories = Json::array();
    for (const auto& c : s.categories)
        categories.push_back({{"category", categoryKey(c.category)},
                              {"minutes", c.minutes},
                              {"count", c.count},
                              {"percentage", c.percentage},
                              {"hours", c.hours},
                              {"label", c.label},
                              {"labelValue", c.labelValue}});
    return {{"rangeWeeks", s.rangeWeeks},
            {"start", s.start},
            {"end", s.end},
            {"rangeLabel", s.rangeLabel},
            {"events", std::move(events)},
            {"points", std::move(points)},
            {"categories", std::move(categories)},
            {"focusMinutes", s.focusMinutes},
            {"focusCount", s.focusCount},
            {"lifeMinutes", s.lifeMinutes},
            {"lifeCount", s.lifeCount},
            {"focusAverage", s.focusAverage}};
}

} // namespace calmora::domain
