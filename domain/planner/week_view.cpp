// The week calendar's view model (see week_view.h).
#include "domain/planner/week_view.h"

#include <algorithm>
#include <cmath>

#include "domain/planner/calendar_edges.h"

namespace calmora::domain {
namespace {

// Lower-cases one code point for search matching, covering ASCII, Latin-1, Greek, basic Cyrillic
// and part of Latin Extended-A; any other code point comes back unchanged. Each mapped pair stays
// within the same UTF-8 byte length, so folding never changes how many bytes a character takes.
char32_t lowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c < 0x80)
        return c;
    // Latin-1, Greek and Cyrillic capitals sit 32 below their small letters, skipping 0xD7 and the
    // gap at 0x3A2: 0xC9 becomes 0xE9.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 32;
    // These Cyrillic capitals sit 80 below their small forms instead: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    // Latin Extended-A pairs upper/lower case on even/odd code points, except around the dotless i.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0)
        return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0)
        return c + 1;
    // In this stretch the capitals are on odd code points, so 0x141 becomes 0x142.
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1)
        return c + 1;
    return c;
}

// Encodes a code point as 1 to 4 UTF-8 bytes according to its range. The lead byte carries the
// length marker, and each following byte carries six payload bits. Example: 0xE9 is below 0x800,
// so it becomes 0xC0|0x03 and then 0x80|0x29, which gives the bytes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// An occurrence's start in minutes of the day. A start that toMinutes cannot read counts as minute
// 0, so the occurrence is placed and grouped at the top of the day rather than dropped. The end
// adds the event's duration with no cap.
double startMinuteOf(const EventOccurrence& o) {
    return toMinutes(o.event->start).value_or(0);
}
double endMinuteOf(const EventOccurrence& o) {
    return startMinuteOf(o) + o.event->duration;
}

} // namespace

// Lower-cases UTF-8 text one code point at a time through lowerCodePoint, so that search text and
// titles can be compared as plain byte strings. Every mapping keeps its byte length, and stray
// bytes are copied as they are, so the result is as long as the input.
std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte's high bits: 0xxxxxxx gives 1, 110xxxxx
        // gives 2, 1110xxxx gives 3 and 11110xxx gives 4. A continuation byte or any other lead
        // gives 0. Example: 0xC3 >> 5 is 6, so the length is 2.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // This branch is also taken when a sequence would run past the end of the text, as with a
        // lone trailing 0xC3.
        if (len == 0 || i + len > text.size()) {
            // Not UTF-8: keep the byte as it is, so matching still works on the rest.
            out += text[i++];
            continue;
        }
        if (len == 1) {
            out += static_cast<char>(lowerCodePoint(b));
            ++i;
            continue;
        }
        // Keeps only the lead byte's payload bits, using the mask 0x1F, 0x0F or 0x07 for lengths
        // 2, 3 and 4. For C3 A9: 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
        char32_t c = b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(text[i + k]);
            ok = ok && (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        // A byte that is not 10xxxxxx breaks the sequence. Only the lead byte is copied, and
        // scanning resumes at the next byte, which may start a valid sequence of its own.
        if (!ok) {
            out += text[i++];
            continue;
        }
        appendUtf8(out, lowerCodePoint(c));
        i += len;
    }
    return out;
}

// An empty query matches every title without folding it. Otherwise both sides are folded, and the
// query may occur anywhere in the title.
bool titleMatches(std::string_view title, std::string_view query) {
    if (query.empty())
        return true;
    return foldCase(title).find(foldCase(query)) != std::string::npos;
}

std::optional<DisplayMinutes> storedDisplayMinutes(const CalendarDisplay& display) {
    const auto start = toMinutes(display.start);
    const auto end = toMinutes(display.end);
    if (!start || !end || *end <= *start)
        return std::nullopt;
    return DisplayMinutes{*start, *end};
}

DisplayMinutes displayMinutes(const CalendarDisplay& display) {
    return storedDisplayMinutes(display).value_or(DisplayMinutes{});
}

// Every storable range is also one that storedDisplayMinutes accepts, since a gap of 60 or more
// puts the end after the start. 08:00 to 08:45 is readable but not storable.
bool isStorableDisplayRange(const CalendarDisplay& display) {
    const auto start = toMinutes(display.start);
    const auto end = toMinutes(display.end);
    return start && end && *end - *start >= 60;
}

int WeekView::dayIndexOf(std::string_view key) const {
    for (int i = 0; i < 7; ++i)
        if (keys[static_cast<std::size_t>(i)] == key)
            return i;
    return -1;
}

std::vector<EventGroup> groupOverlaps(std::vector<EventOccurrence> occurrences) {
    auto earlier = [](const EventOccurrence& a, const EventOccurrence& b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.event->start != b.event->start)
            return a.event->start < b.event->start;
        // When date and start are equal, the occurrence id decides, so the order is total and ties
        // never depend on the input order.
        return compareOccurrenceIds(a, b) < 0;
    };
    // Usually in this order already, as expandEvents sorts the same way: then nothing is moved.
    if (!std::is_sorted(occurrences.begin(), occurrences.end(), earlier))
        std::stable_sort(occurrences.begin(), occurrences.end(), earlier);
    std::vector<EventGroup> groups;
    for (auto& o : occurrences) {
        const double start = startMinuteOf(o);
        const double end = endMinuteOf(o);
        // Joins the newest group only if the occurrence is on the same date and starts strictly
        // before the group's running end. Example: 9:00–10:00, 9:30–11:00 and 10:30–11:30 form one
        // group ending at minute 690, while 9:00–10:00 followed by 10:00–11:00 gives two groups.
        if (!groups.empty() && groups.back().date == o.date && start < groups.back().endMinute) {
            auto& g = groups.back();
            g.endMinute = std::max(g.endMinute, end);
            g.events.push_back(std::move(o));
            continue;
        }
        EventGroup g;
        g.date = o.date;
        // A group's start is its first member's start, and only its end widens as members join.
        g.startMinute = start;
        g.endMinute = end;
        g.events.push_back(std::move(o));
        groups.push_back(std::move(g));
    }
    return groups;
}

// Expands the stored events over the anchor's seven week dates, then builds the view from them
// through the overload below.
WeekView buildWeekView(const AppData& data, LocalDateTime anchor, std::string_view query, LocalDateTime now) {
    const auto dates = weekDates(anchor);
    return buildWeekView(data, anchor, query, now, expandEvents(data.events, dates.front(), dates.back()));
}

WeekView buildWeekView(const AppData& data, LocalDateTime anchor, std::string_view query, LocalDateTime now,
                       std::vector<EventOccurrence> week) {
    WeekView v;
    v.dates = weekDates(anchor);
    for (std::size_t i = 0; i < 7; ++i)
        v.keys[i] = toDateKey(v.dates[i]);
    v.weekStartKey = v.keys[0];
    v.todayKey = toDateKey(now);
    // Each priority record for this week is assigned in turn, so if there are duplicates, the last
    // one in data.priorities is kept.
    for (const auto& p : data.priorities)
        if (p.weekStart == v.weekStartKey)
            v.savedPriority = p;

    // An unreadable or reversed stored range falls back to 08:00–21:00 here, so the duration below
    // is always positive.
    const auto range = displayMinutes(data.calendarDisplay);
    v.calendarStartMinute = range.start;
    v.calendarEndMinute = range.end;
    v.calendarDuration = range.end - range.start;
    // Height in pixels at HOUR_HEIGHT_PX per hour: the default 780-minute range is 13 hours, which
    // is 728 px.
    v.calendarHeight = v.calendarDuration / 60.0 * HOUR_HEIGHT_PX;
    v.latestCalendarStartMinute = range.end - 5;
    v.timeMarks.push_back(range.start);
    // The marks are the range's start, every whole hour strictly inside it, and then its end. For
    // 08:30–21:00 they are 510, 540, 600 … 1200, 1260.
    for (int h = range.start / 60 + 1; h * 60 < range.end; ++h)
        v.timeMarks.push_back(h * 60);
    if (v.timeMarks.back() != range.end)
        v.timeMarks.push_back(range.end);

    // The query is folded once here, while each title is folded inside the loop.
    const std::string folded = foldCase(query);
    std::vector<EventOccurrence> inRange;
    inRange.reserve(week.size());
    for (auto& o : week) {
        if (o.event->type == EventType::Focus)
            v.focusMinutes += o.event->duration;
        if (!folded.empty() && foldCase(o.event->title).find(folded) == std::string::npos)
            continue;
        const double start = startMinuteOf(o);
        const double end = endMinuteOf(o);
        // An occurrence ending exactly at the range start counts as early, and one starting
        // exactly at its end counts as late. Each goes into earlyEvents or lateEvents as a copy,
        // which must happen before the move into inRange below empties o.
        if (end <= range.start)
            v.earlyEvents.push_back(o);
        else if (start >= range.end)
            v.lateEvents.push_back(o);
        // An event that only touches the range still belongs to a group that may reach into it.
        inRange.push_back(std::move(o));
    }
    // A group is kept only if it overlaps the range by more than a single point, and it is kept
    // whole. It may therefore hold occurrences that also appear in earlyEvents or lateEvents, such
    // as 07:30–08:00 chained with 07:45–09:00 under an 08:00 start.
    for (auto& g : groupOverlaps(std::move(inRange)))
        if (g.endMinute > range.start && g.startMinute < range.end)
            v.visibleEventGroups.push_back(std::move(g));
    return v;
}

// Unlike titleMatches, an empty query returns nothing here. Stored events are scanned in list
// order, and the scan stops as soon as six are found, so titles after that are never folded.
std::vector<EventOccurrence> searchEvents(const EventList& events, std::string_view query) {
    std::vector<EventOccurrence> out;
    if (query.empty())
        return out;
    const std::string folded = foldCase(query);
    for (std::size_t i = 0; i < events.size() && out.size() < 6; ++i)
        if (foldCase(events[i].title).find(folded) != std::string::npos)
            out.push_back(toOccurrence(events.ptr(i)));
    return out;
}

} // namespace calmora::domain
