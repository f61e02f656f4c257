// Occurrences of events and series, and scoped changes to a series (see recurrence.h).
#include "domain/planner/recurrence.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "domain/document/document_rules.h"
#include "domain/planner/calendar_edges.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;

// The frequency rule on an already parsed series date and day.
bool ruleMatches(Frequency frequency, bool fallback, const year_month_day& start, local_days d,
                 const year_month_day& ymd) {
    switch (frequency) {
    case Frequency::Daily:
        return true;
    case Frequency::Weekly:
        return weekday{d} == weekday{local_days{start}};
    case Frequency::Monthly: {
        if (ymd.day() == start.day())
            return true;
        const day last = year_month_day_last{ymd.year(), month_day_last{ymd.month()}}.day();
        return fallback && start.day() > last && ymd.day() == last;
    }
    }
    return false;
}

bool overlapOn(std::string_view dateA, std::string_view startA, double durationA, std::string_view dateB,
               std::string_view startB, double durationB) {
    if (dateA != dateB)
        return false;
    auto a = toMinutes(startA);
    auto b = toMinutes(startB);
    if (!a || !b)
        return false;
    return *a < *b + durationB && *b < *a + durationA;
}

// A text's first eight bytes as a number that orders as they do.
std::uint64_t leadingBytes(std::string_view text) {
    std::uint64_t v;
    std::memcpy(&v, text.data(), sizeof v);
    if constexpr (std::endian::native == std::endian::little)
        v = std::byteswap(v);
    return v;
}

// Compares two occurrence ids as text without building the generated ones ("id@date").
inline int compareIds(std::string_view idA, bool generatedA, std::string_view dateA, std::string_view idB,
                      bool generatedB, std::string_view dateB) {
    // Ids almost always differ in their first bytes (random UUIDs): one comparison of numbers decides.
    if (idA.size() >= 8 && idB.size() >= 8)
        if (const auto x = leadingBytes(idA), y = leadingBytes(idB); x != y)
            return x < y ? -1 : 1;
    const std::array<std::string_view, 3> pa{idA, generatedA ? "@" : "",
                                             generatedA ? dateA : std::string_view()};
    const std::array<std::string_view, 3> pb{idB, generatedB ? "@" : "",
                                             generatedB ? dateB : std::string_view()};
    std::size_t ia = 0, ib = 0, ca = 0, cb = 0;
    for (;;) {
        while (ia < 3 && ca == pa[ia].size()) {
            ++ia;
            ca = 0;
        }
        while (ib < 3 && cb == pb[ib].size()) {
            ++ib;
            cb = 0;
        }
        if (ia == 3 || ib == 3)
            return (ia == 3 ? 0 : 1) - (ib == 3 ? 0 : 1);
        const auto x = static_cast<unsigned char>(pa[ia][ca++]);
        const auto y = static_cast<unsigned char>(pb[ib][cb++]);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

std::string originalDateOf(const CalendarEvent& e) {
    return e.recurrenceOriginalDate.value_or(e.date);
}

// A key shifted by k days; a text that is not a key stays as it was, since it cannot match any
// date anyway and dropping it would lose what the user (or a newer build) wrote.
std::string shiftKey(const std::string& key, int k) {
    return addDaysToKey(key, k).value_or(key);
}

bool idTaken(const EventList& events, std::string_view id) {
    return events.indexOf(id).has_value();
}

} // namespace

// ---- occurrences ----

std::string EventOccurrence::id() const {
    if (kind == Kind::Generated)
        return event->id + "@" + date;
    return event->id;
}

const std::string& EventOccurrence::sourceId() const {
    if (kind == Kind::Detached)
        return *event->recurrenceSourceId;
    return event->id;
}

Json EventOccurrence::toJson() const {
    Json j = domain::toJson(*event);
    j["id"] = id();
    j["date"] = date;
    j["sourceId"] = sourceId();
    j["occurrenceDate"] = occurrenceDate;
    return j;
}

EventDraft draftFromEvent(const CalendarEvent& e) {
    return e;
}

CalendarEvent eventFromDraft(const EventDraft& d, std::string id) {
    return CalendarEvent{d, std::move(id)};
}

EventDraft eventDraftFromJson(const Json& j) {
    return domain::eventContentFromJson(j);
}

std::optional<double> eventEndMinute(const CalendarEvent& e) {
    auto start = toMinutes(e.start);
    if (!start)
        return std::nullopt;
    return *start + e.duration;
}

bool eventsOverlap(const CalendarEvent& a, const CalendarEvent& b) {
    return overlapOn(a.date, a.start, a.duration, b.date, b.start, b.duration);
}

bool eventsOverlap(const EventOccurrence& a, const EventOccurrence& b) {
    return overlapOn(a.date, a.event->start, a.event->duration, b.date, b.event->start, b.event->duration);
}

bool eventsOverlap(const CalendarEvent& a, const EventOccurrence& b) {
    return overlapOn(a.date, a.start, a.duration, b.date, b.event->start, b.event->duration);
}

bool occursOn(const CalendarEvent& series, std::string_view dateKey) {
    if (!series.recurrence)
        return false;
    auto start = parseDateKey(series.date);
    auto d = parseDateKey(dateKey);
    if (!start || !d)
        return false;
    return ruleMatches(series.recurrence->frequency, series.recurrence->monthEndFallback.value_or(false),
                       year_month_day{*start}, *d, year_month_day{*d});
}

EventOccurrence makeOccurrence(EventList::Ptr series, std::string dateKey) {
    EventOccurrence o;
    o.event = std::move(series);
    o.kind = EventOccurrence::Kind::Generated;
    o.date = dateKey;
    o.occurrenceDate = std::move(dateKey);
    return o;
}

EventOccurrence toOccurrence(EventList::Ptr event) {
    if (event->isSeries()) {
        std::string date = event->date;
        return makeOccurrence(std::move(event), std::move(date));
    }
    EventOccurrence o;
    o.kind = event->recurrenceSourceId ? EventOccurrence::Kind::Detached : EventOccurrence::Kind::Single;
    o.date = event->date;
    o.occurrenceDate = o.kind == EventOccurrence::Kind::Detached ? originalDateOf(*event) : event->date;
    o.event = std::move(event);
    return o;
}

// Ranges up to this many days (the insights page asks for twelve weeks) are sorted by counting.
constexpr std::size_t kRadixSortDayLimit = 4096;

std::vector<EventOccurrence> expandEvents(const EventList& events, local_days from, local_days to) {
    from = std::max(from, kFirstKeyedDay);
    to = std::min(to, kLastKeyedDay);
    if (from > to)
        return {};
    return expandEvents(events, toDateKey(from), toDateKey(to));
}

std::vector<EventOccurrence> expandEvents(const EventList& events, std::string_view fromKey,
                                          std::string_view toKey) {
    std::vector<EventOccurrence> out;
    const auto from = parseDateKey(fromKey);
    const auto to = parseDateKey(toKey);
    if (!from || !to || *from > *to)
        return out;

    // The days of the range, worked out once and shared by every series.
    struct Day {
        local_days d;
        year_month_day ymd;
        std::string key;
    };
    std::vector<Day> range;
    auto ensureRange = [&] {
        if (!range.empty())
            return;
        range.reserve(static_cast<std::size_t>((*to - *from).count() + 1));
        for (local_days d = *from; d <= *to; d += days{1})
            range.push_back(Day{d, year_month_day{d}, toDateKey(d)});
    };

    // Occurrences are collected and sorted as small records and only then built, so that sorting
    // moves 32 bytes instead of whole occurrences. For well-formed texts, ordering by day number
    // and start minute is the same as ordering by date text and start text.
    struct Item {
        std::uint64_t order; // day in range << 11 | start minute
        const std::string* id;
        std::uint32_t event;
        bool generated;
    };
    // Every view expands on each redraw; keeping the scratch list's capacity between calls spares
    // re-growing (and re-faulting) a list of tens of thousands of records each time.
    thread_local std::vector<Item> items;
    items.clear();
    auto orderOf = [&](local_days d, int minute) {
        return (static_cast<std::uint64_t>((d - *from).count()) << 11) | static_cast<std::uint64_t>(minute);
    };

    // The list is reached once, not for each event.
    const EventList::const_iterator list = events.begin();
    const std::size_t count = events.size();
    std::vector<local_days> excluded;
    for (std::size_t i = 0; i < count; ++i) {
        const CalendarEvent& e = list[static_cast<std::ptrdiff_t>(i)];
        const auto minute = toMinutes(e.start);
        if (!minute)
            continue;
        const auto date = parseDateKey(e.date);
        if (!date)
            continue;
        if (!e.recurrence) {
            if (*date >= *from && *date <= *to)
                items.push_back(Item{orderOf(*date, *minute), &e.id, static_cast<std::uint32_t>(i), false});
            continue;
        }
        if (e.recurrenceSourceId)
            continue; // both series and exception: neither kind, never shown
        const Recurrence& rule = *e.recurrence;
        local_days last = *to;
        if (rule.endsBefore) {
            const auto end = parseDateKey(*rule.endsBefore);
            if (!end)
                continue; // an end we cannot read: better nothing than an endless series
            last = std::min(last, *end - days{1});
        }
        const local_days first = std::max(*from, *date);
        if (first > last)
            continue;
        excluded.clear();
        if (rule.excludedDates)
            for (const auto& key : *rule.excludedDates)
                if (auto d = parseDateKey(key))
                    excluded.push_back(*d);
        std::sort(excluded.begin(), excluded.end());
        ensureRange();
        const year_month_day start{*date};
        const bool fallback = rule.monthEndFallback.value_or(false);
        const auto begin = static_cast<std::size_t>((first - *from).count());
        const auto end = static_cast<std::size_t>((last - *from).count());
        for (std::size_t k = begin; k <= end; ++k) {
            const Day& day = range[k];
            if (!ruleMatches(rule.frequency, fallback, start, day.d, day.ymd))
                continue;
            if (std::binary_search(excluded.begin(), excluded.end(), day.d))
                continue;
            items.push_back(Item{orderOf(day.d, *minute), &e.id, static_cast<std::uint32_t>(i), true});
        }
    }

    auto dateOf = [&](const Item& it) -> const std::string& {
        return it.generated ? range[static_cast<std::size_t>(it.order >> 11)].key : list[it.event].date;
    };
    // Only a generated occurrence's id carries its date, which is the range's: sorting reaches no event.
    auto byId = [&](const Item& a, const Item& b) {
        auto generatedDate = [&](const Item& it) {
            return it.generated ? std::string_view(range[static_cast<std::size_t>(it.order >> 11)].key)
                                : std::string_view();
        };
        return compareIds(*a.id, a.generated, generatedDate(a), *b.id, b.generated, generatedDate(b)) < 0;
    };
    const auto dayCount = static_cast<std::size_t>((*to - *from).count()) + 1;
    if (dayCount <= kRadixSortDayLimit) {
        // A comparison sort of tens of thousands of records was most of the cost: the order key is a small
        // number (day, then minute), so two stable counting passes sort by it, and only the few records of
        // equal day and minute are compared by id.
        thread_local std::vector<Item> scratch;
        thread_local std::vector<std::uint32_t> counts;
        scratch.resize(items.size());
        auto countingPass = [](const std::vector<Item>& in, std::vector<Item>& out, std::size_t buckets,
                               auto bucketOf) {
            counts.assign(buckets + 1, 0);
            for (const Item& it : in)
                ++counts[bucketOf(it) + 1];
            for (std::size_t b = 1; b <= buckets; ++b)
                counts[b] += counts[b - 1];
            for (const Item& it : in)
                out[counts[bucketOf(it)]++] = it;
        };
        countingPass(items, scratch, std::size_t{1} << 11, [](const Item& it) { return it.order & 2047; });
        countingPass(scratch, items, dayCount, [](const Item& it) { return it.order >> 11; });
        for (std::size_t i = 0; i < items.size();) {
            std::size_t j = i + 1;
            while (j < items.size() && items[j].order == items[i].order)
                ++j;
            if (j - i > 1)
                std::sort(items.begin() + static_cast<std::ptrdiff_t>(i),
                          items.begin() + static_cast<std::ptrdiff_t>(j), byId);
            i = j;
        }
    } else {
        std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            return a.order != b.order ? a.order < b.order : byId(a, b);
        });
    }

    out.reserve(items.size());
    for (const Item& it : items) {
        const EventList::Ptr& event = (list + it.event).ptr();
        if (it.generated)
            out.push_back(makeOccurrence(event, dateOf(it)));
        else
            out.push_back(toOccurrence(event));
    }
    return out;
}

bool occursEarlier(const EventOccurrence& a, const EventOccurrence& b) {
    const auto dayA = parseDateKey(a.date);
    const auto dayB = parseDateKey(b.date);
    if (dayA != dayB)
        return dayA < dayB;
    const auto minuteA = toMinutes(a.event->start);
    const auto minuteB = toMinutes(b.event->start);
    if (minuteA != minuteB)
        return minuteA < minuteB;
    return compareOccurrenceIds(a, b) < 0;
}

int compareOccurrenceIds(const EventOccurrence& a, const EventOccurrence& b) {
    return compareIds(a.event->id, a.kind == EventOccurrence::Kind::Generated, a.date, b.event->id,
                      b.kind == EventOccurrence::Kind::Generated, b.date);
}

std::vector<EventOccurrence> reexpandEvents(const EventList& before,
                                            std::span<const EventOccurrence> expanded,
                                            const EventList& events, local_days from, local_days to) {
    // Past this many changed entries a full pass is as cheap as sorting them in.
    constexpr std::size_t kChangedLimit = 256;
    // The entries both lists share at the start and at the end; what lies between them changed.
    const std::size_t shorter = std::min(before.size(), events.size());
    std::size_t head = 0;
    while (head < shorter && before.ptr(head) == events.ptr(head))
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head &&
           before.ptr(before.size() - 1 - tail) == events.ptr(events.size() - 1 - tail))
        ++tail;
    const std::size_t gone = before.size() - head - tail;
    const std::size_t come = events.size() - head - tail;
    if (gone + come > kChangedLimit)
        return expandEvents(events, from, to);

    std::vector<const CalendarEvent*> replaced;
    replaced.reserve(gone);
    for (std::size_t i = head; i < head + gone; ++i)
        replaced.push_back(before.ptr(i).get());
    std::sort(replaced.begin(), replaced.end());
    auto isReplaced = [&](const CalendarEvent* e) {
        return std::binary_search(replaced.begin(), replaced.end(), e);
    };
    // Occurrences are told apart by their event's address: one stored event listed twice, once among the
    // changed entries and once among the kept ones, cannot be, so a full pass decides.
    if (!replaced.empty()) {
        for (std::size_t i = 0; i < head; ++i)
            if (isReplaced(before.ptr(i).get()))
                return expandEvents(events, from, to);
        for (std::size_t i = before.size() - tail; i < before.size(); ++i)
            if (isReplaced(before.ptr(i).get()))
                return expandEvents(events, from, to);
    }

    EventList added;
    added.reserve(come);
    for (std::size_t i = head; i < head + come; ++i)
        added.push_back(events.ptr(i));
    std::vector<EventOccurrence> fresh = expandEvents(added, from, to);

    std::vector<EventOccurrence> out;
    out.reserve(expanded.size() + fresh.size());
    auto next = fresh.begin();
    for (const EventOccurrence& o : expanded) {
        if (!replaced.empty() && isReplaced(o.event.get()))
            continue;
        while (next != fresh.end() && occursEarlier(*next, o))
            out.push_back(std::move(*next++));
        out.push_back(o);
    }
    std::move(next, fresh.end(), std::back_inserter(out));
    return out;
}

// ---- scoped changes ----

EventList applyRecurrenceCommand(const EventList& events, const RecurrenceCommand& command,
                                 std::string_view newId) {
    std::optional<std::size_t> seriesIndex;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].id == command.seriesId && events[i].recurrence) {
            seriesIndex = i;
            break;
        }
    const std::string& D = command.occurrenceDate;
    if (!seriesIndex || !isDateKey(D))
        return events;
    const bool saving = command.change.kind == RecurrenceChange::Kind::Save;
    if (saving && !command.change.draft)
        return events;
    const CalendarEvent& M = events[*seriesIndex];
    const std::string seriesId = M.id;
    auto isDetached = [&](const CalendarEvent& e) { return e.recurrenceSourceId == seriesId; };
    auto canUseNewId = [&] { return !newId.empty() && !idTaken(events, newId); };

    switch (command.scope) {
    case RecurrenceScope::Single: {
        std::optional<std::string> replacedId;
        for (const auto& e : events)
            if (isDetached(e) && originalDateOf(e) == D) {
                replacedId = e.id;
                break;
            }
        if (saving && !replacedId && !canUseNewId())
            return events;

        CalendarEvent series = M;
        auto& excluded = series.recurrence->excludedDates;
        if (!excluded)
            excluded.emplace();
        if (std::find(excluded->begin(), excluded->end(), D) == excluded->end())
            excluded->push_back(D);

        EventList out = events;
        if (!saving) {
            out.replace(*seriesIndex, std::move(series));
            out.erase_if([&](const CalendarEvent& e) { return isDetached(e) && originalDateOf(e) == D; });
            return out;
        }
        out.erase(*seriesIndex);
        out.erase_if([&](const CalendarEvent& e) { return isDetached(e) && originalDateOf(e) == D; });
        CalendarEvent occurrence =
            eventFromDraft(*command.change.draft, replacedId.value_or(std::string(newId)));
        occurrence.recurrence.reset();
        occurrence.recurrenceSourceId = seriesId;
        occurrence.recurrenceOriginalDate = D;
        out.push_back(std::move(series));
        out.push_back(std::move(occurrence));
        return out;
    }
    case RecurrenceScope::Future: {
        if (saving && !canUseNewId())
            return events;
        EventList out = events;
        out.erase(*seriesIndex);
        out.erase_if([&](const CalendarEvent& e) { return isDetached(e) && originalDateOf(e) >= D; });
        if (M.date < D) {
            CalendarEvent shortened = M;
            auto& rule = *shortened.recurrence;
            // A cut never lengthens a series that already ended earlier.
            if (!rule.endsBefore || !isDateKey(*rule.endsBefore) || *rule.endsBefore > D)
                rule.endsBefore = D;
            if (rule.excludedDates)
                std::erase_if(*rule.excludedDates, [&](const std::string& key) { return key >= D; });
            out.push_back(std::move(shortened));
        }
        if (saving) {
            CalendarEvent next = eventFromDraft(*command.change.draft, std::string(newId));
            next.recurrenceSourceId.reset();
            next.recurrenceOriginalDate.reset();
            out.push_back(std::move(next));
        }
        return out;
    }
    case RecurrenceScope::Series: {
        if (!saving || !command.change.draft->recurrence) {
            EventList out = events;
            out.erase_if([&](const CalendarEvent& e) { return e.id == seriesId || isDetached(e); });
            if (saving) {
                CalendarEvent single = eventFromDraft(*command.change.draft, seriesId);
                single.recurrence.reset();
                single.recurrenceSourceId.reset();
                single.recurrenceOriginalDate.reset();
                out.push_back(std::move(single));
            }
            return out;
        }
        const EventDraft& draft = *command.change.draft;
        const auto k = daysBetween(D, draft.date);
        if (!k)
            return events;
        const auto newStart = addDaysToKey(M.date, *k);
        if (!newStart)
            return events;

        // The whole draft, then what the series itself decides: its id, its first date moved by the same
        // number of days, its exclusions and end, and the members only it knows.
        CalendarEvent moved = eventFromDraft(draft, seriesId);
        moved.date = *newStart;
        moved.recurrenceSourceId.reset();
        moved.recurrenceOriginalDate.reset();
        moved.extra = M.extra;
        for (const auto& [key, value] : draft.extra.json().items())
            moved.extra[key] = value;
        Recurrence rule = *draft.recurrence;
        const Recurrence& old = *M.recurrence;
        rule.excludedDates.reset();
        if (old.excludedDates) {
            rule.excludedDates.emplace();
            for (const auto& key : *old.excludedDates)
                rule.excludedDates->push_back(shiftKey(key, *k));
        }
        rule.endsBefore.reset();
        if (old.endsBefore)
            rule.endsBefore = shiftKey(*old.endsBefore, *k);
        moved.recurrence = std::move(rule);

        EventList out;
        out.reserve(events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            const CalendarEvent& e = events[i];
            if (i == *seriesIndex) {
                out.push_back(moved);
            } else if (isDetached(e)) {
                CalendarEvent detached = e;
                detached.date = shiftKey(e.date, *k);
                if (detached.recurrenceOriginalDate)
                    detached.recurrenceOriginalDate = shiftKey(*detached.recurrenceOriginalDate, *k);
                out.push_back(std::move(detached));
            } else {
                out.push_back(events.ptr(i));
            }
        }
        return out;
    }
    }
    return events;
}

} // namespace calmora::domain
