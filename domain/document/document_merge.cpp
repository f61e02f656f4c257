// The record-by-record merge of two versions of a document (see document_merge.h).
#include "domain/document/document_merge.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "domain/document/document_rules.h"
#include "domain/document/envelope.h"
#include "domain/time/dates.h"

namespace calmora::domain {
namespace {

enum class Side { None, Ours, Theirs };

struct Pick {
    Side side = Side::None;
    bool clash = false;
};

// The rule for one record or value. A null pointer is a record that is absent: deleted, not added
// yet, or (for the base) not known.
template <class T> Pick pick(const T* b, const T* o, const T* t) {
    if (!o && !t)
        return {};
    if (!b) { // added: a record both sides added alike is one record
        if (o && t)
            return {Side::Ours, !(*o == *t)};
        return {o ? Side::Ours : Side::Theirs};
    }
    if (!o) // deleted on ours: it stays only if theirs changed it
        return {*t == *b ? Side::None : Side::Theirs};
    if (!t)
        return {*o == *b ? Side::None : Side::Ours};
    if (*o == *b)
        return {Side::Theirs};
    if (*t == *b || *o == *t)
        return {Side::Ours};
    return {Side::Ours, true};
}

template <class T> const T* present(const std::optional<T>& v) {
    return v ? &*v : nullptr;
}

// A list's records by their key. A key that repeats (the format does not forbid it) is told apart by
// its rank among the records with that key, so that no record of a side is lost by the merge.
template <class T> struct Keyed {
    std::vector<std::string> order;
    std::unordered_map<std::string, const T*> items;

    const T* find(const std::string& key) const {
        auto it = items.find(key);
        return it == items.end() ? nullptr : it->second;
    }
};

template <class T, class Range, class KeyOf> Keyed<T> keyed(const Range& list, KeyOf keyOf) {
    Keyed<T> k;
    std::unordered_map<std::string, int> seen;
    for (const T& item : list) {
        std::string key = keyOf(item);
        if (const int rank = seen[key]++; rank > 0)
            key += '\0' + std::to_string(rank);
        k.order.push_back(key);
        k.items.emplace(std::move(key), &item);
    }
    return k;
}

std::string shownKey(const std::string& key) {
    return key.substr(0, key.find('\0'));
}

// Ours' keys in ours' order, then the keys only theirs has, in theirs' order. A key only the base
// has was deleted on both sides and needs no decision.
template <class T, class F> void forEachKey(const Keyed<T>& o, const Keyed<T>& t, F f) {
    for (const auto& key : o.order)
        f(key);
    for (const auto& key : t.order)
        if (!o.items.contains(key))
            f(key);
}

// Every key of a map in any of the versions, and one version's value for a key.
template <class Map> std::set<std::string> keysOf(const Map* b, const Map& o, const Map& t) {
    std::set<std::string> keys;
    for (const Map* m : {b, &o, &t})
        if (m)
            for (const auto& entry : *m)
                keys.insert(entry.first);
    return keys;
}

template <class Map> const typename Map::mapped_type* valueIn(const Map& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

class Merger {
  public:
    explicit Merger(const CompleteData* base) : base_(base) {}

    std::vector<MergeClash> clashes;

    void clash(std::string_view record, std::string key) {
        clashes.push_back({std::string(record), std::move(key)});
    }

    // One value of the content: the side the rule picks, ours on a clash.
    template <class T>
    const T& single(const T* b, const T& o, const T& t, std::string_view record, std::string key = {}) {
        const Pick p = pick(b, &o, &t);
        if (p.clash)
            clash(record, std::move(key));
        return p.side == Side::Theirs ? t : o;
    }

    template <class T>
    std::optional<T> optional(const std::optional<T>* b, const std::optional<T>& o, const std::optional<T>& t,
                              std::string_view record) {
        const Pick p = pick(b ? present(*b) : nullptr, present(o), present(t));
        if (p.clash)
            clash(record, {});
        return p.side == Side::Ours ? o : p.side == Side::Theirs ? t : std::nullopt;
    }

    template <class T, class KeyOf>
    std::vector<T> records(const std::vector<T>* b, const std::vector<T>& o, const std::vector<T>& t,
                           KeyOf keyOf, std::string_view record) {
        // A list only one side changed is that side's list, in its order.
        if (b && o == *b)
            return t;
        if (b && t == *b)
            return o;
        const auto kb = b ? keyed<T>(*b, keyOf) : Keyed<T>{};
        const auto ko = keyed<T>(o, keyOf);
        const auto kt = keyed<T>(t, keyOf);
        std::vector<T> out;
        forEachKey(ko, kt, [&](const std::string& key) {
            const Pick p = pick(kb.find(key), ko.find(key), kt.find(key));
            if (p.clash)
                clash(record, shownKey(key));
            if (p.side == Side::Ours)
                out.push_back(*ko.find(key));
            else if (p.side == Side::Theirs)
                out.push_back(*kt.find(key));
        });
        return out;
    }

    // Unknown members, each a single value of its own.
    Json members(const Json* b, const Json& o, const Json& t, std::string_view where) {
        Json out = Json::object();
        auto member = [](const Json* object, const std::string& name) -> const Json* {
            if (!object || !object->is_object())
                return nullptr;
            auto it = object->find(name);
            return it == object->end() ? nullptr : &*it;
        };
        auto decide = [&](const std::string& name) {
            const Json* mo = member(&o, name);
            const Json* mt = member(&t, name);
            const Pick p = pick(member(b, name), mo, mt);
            if (p.clash)
                clash("member", std::string(where) + "." + name);
            if (p.side != Side::None)
                out[name] = p.side == Side::Ours ? *mo : *mt;
        };
        for (const auto& [name, value] : o.items())
            decide(name);
        for (const auto& [name, value] : t.items())
            if (!o.contains(name))
                decide(name);
        return out;
    }

    CompleteData content(const CompleteData& o, const CompleteData& t) {
        CompleteData out;
        const AppData* ba = base_ ? &base_->appData : nullptr;
        out.appData = appData(ba, o.appData, t.appData);
        out.languagePreference = single(base_ ? &base_->languagePreference : nullptr, o.languagePreference,
                                        t.languagePreference, "languagePreference");
        out.guideState = guideState(base_ ? &base_->guideState : nullptr, o.guideState, t.guideState);
        out.extra = members(base_ ? &base_->extra.json() : nullptr, o.extra.json(), t.extra.json(), "data");
        return out;
    }

  private:
    AppData appData(const AppData* b, const AppData& o, const AppData& t) {
        AppData out;
        out.events = events(b ? &b->events : nullptr, o.events, t.events);
        out.projects = records(
            b ? &b->projects : nullptr, o.projects, t.projects, [](const Project& p) { return p.id; },
            "project");
        out.priorities = records(
            b ? &b->priorities : nullptr, o.priorities, t.priorities,
            [](const WeeklyPriority& p) { return p.weekStart; }, "priority");
        out.profileName = single(b ? &b->profileName : nullptr, o.profileName, t.profileName, "profileName");
        out.calendarDisplay = single(b ? &b->calendarDisplay : nullptr, o.calendarDisplay, t.calendarDisplay,
                                     "calendarDisplay");
        out.focusSession =
            optional(b ? &b->focusSession : nullptr, o.focusSession, t.focusSession, "focusSession");
        out.extra = members(b ? &b->extra.json() : nullptr, o.extra.json(), t.extra.json(), "appData");
        if (b)
            unlinkDeletedProjects(*b, out);
        return out;
    }

    // A project one side deleted takes its links with it, also those the other side made meanwhile,
    // as deleting it after them would have done; the focus session keeps its link, as it does then.
    static void unlinkDeletedProjects(const AppData& b, AppData& out) {
        std::unordered_set<std::string> gone;
        for (const auto& p : b.projects)
            gone.insert(p.id);
        for (const auto& p : out.projects)
            gone.erase(p.id);
        if (gone.empty())
            return;
        auto linked = [&](const std::optional<std::string>& id) { return id && gone.contains(*id); };
        for (std::size_t i = 0; i < out.events.size(); ++i)
            if (linked(out.events[i].projectId)) {
                CalendarEvent e = out.events[i];
                e.projectId.reset();
                out.events.replace(i, std::move(e));
            }
        for (auto& p : out.priorities)
            if (linked(p.projectId))
                p.projectId.reset();
    }

    EventList events(const EventList* b, const EventList& o, const EventList& t);

    GuideState guideState(const GuideState* b, const GuideState& o, const GuideState& t) {
        GuideState out;
        for (const auto& id : keysOf(b ? &b->runs : nullptr, o.runs, t.runs)) {
            const GuideRun* rb = b ? valueIn(b->runs, id) : nullptr;
            const GuideRun* ro = valueIn(o.runs, id);
            const GuideRun* rt = valueIn(t.runs, id);
            if (ro && rt && ro->version == rt->version) {
                out.runs.emplace(id, guideRun(rb && rb->version == ro->version ? rb : nullptr, *ro, *rt, id));
                continue;
            }
            // A run of another version is another guide: its tasks do not mix with these.
            const Pick p = pick(rb, ro, rt);
            if (p.clash)
                clash("guideRun", id);
            if (p.side != Side::None)
                out.runs.emplace(id, p.side == Side::Ours ? *ro : *rt);
        }
        out.dismissedInvites = mergeSet(b ? b->dismissedInvites : std::vector<std::string>{},
                                        o.dismissedInvites, t.dismissedInvites);
        out.extra = members(b ? &b->extra.json() : nullptr, o.extra.json(), t.extra.json(), "guideState");
        return out;
    }

    GuideRun guideRun(const GuideRun* b, const GuideRun& o, const GuideRun& t, const std::string& id) {
        auto settings = [](GuideRun r) {
            r.taskStatuses.clear();
            return r;
        };
        const auto sb = b ? std::optional(settings(*b)) : std::nullopt;
        GuideRun out = single(present(sb), settings(o), settings(t), "guideRun", id);
        for (const auto& task : keysOf(b ? &b->taskStatuses : nullptr, o.taskStatuses, t.taskStatuses)) {
            const TaskStatus* so = valueIn(o.taskStatuses, task);
            const TaskStatus* st = valueIn(t.taskStatuses, task);
            const Pick p = pick(b ? valueIn(b->taskStatuses, task) : nullptr, so, st);
            if (p.clash)
                clash("guideTask", id + "/" + task);
            if (p.side != Side::None)
                out.taskStatuses.emplace(task, p.side == Side::Ours ? *so : *st);
        }
        return out;
    }

  public:
    // Entries added on either side are kept and entries removed on either side go; ours' order first.
    static std::vector<std::string> mergeSet(const std::vector<std::string>& b,
                                             const std::vector<std::string>& o,
                                             const std::vector<std::string>& t) {
        const std::set<std::string> sb(b.begin(), b.end()), so(o.begin(), o.end()), st(t.begin(), t.end());
        std::vector<std::string> out;
        std::set<std::string> seen;
        auto take = [&](const std::vector<std::string>& side, const std::set<std::string>& other) {
            for (const auto& e : side)
                if ((!sb.contains(e) || other.contains(e)) && seen.insert(e).second)
                    out.push_back(e);
        };
        take(o, st);
        take(t, so);
        return out;
    }

  private:
    const CompleteData* base_;
};

CalendarEvent withoutExclusions(CalendarEvent e) {
    if (e.recurrence)
        e.recurrence->excludedDates.reset();
    return e;
}

// The excluded dates of a version of a series, moved into the frame of the merged series' start: a
// series moved by k days carries its exclusions k days along, so an exclusion made on the other
// side against the unmoved series names the occurrence that is now k days later.
std::vector<std::string> excludedIn(const CalendarEvent& e, const std::string& mergedDate) {
    std::vector<std::string> out;
    if (!e.recurrence || !e.recurrence->excludedDates)
        return out;
    const auto shift = daysBetween(e.date, mergedDate);
    for (const auto& d : *e.recurrence->excludedDates) {
        auto moved = shift && *shift != 0 ? addDaysToKey(d, *shift) : std::nullopt;
        out.push_back(moved ? *moved : d);
    }
    return out;
}

// Both sides changed one series (and not alike). Its fields other than the exclusions follow the
// record rule; the exclusions merge as a set, since removing an occurrence on one machine and
// another on the other (or renaming the series there) must leave both removed.
std::pair<CalendarEvent, bool> mergeSeries(const CalendarEvent* b, const CalendarEvent& o,
                                           const CalendarEvent& t) {
    const auto sb = b ? std::optional(withoutExclusions(*b)) : std::nullopt;
    const auto so = withoutExclusions(o);
    const auto st = withoutExclusions(t);
    const Pick rest = pick(present(sb), &so, &st);
    const CalendarEvent& winner = rest.side == Side::Theirs ? t : o;
    CalendarEvent merged = winner;
    auto dates = Merger::mergeSet(b ? excludedIn(*b, merged.date) : std::vector<std::string>{},
                                  excludedIn(o, merged.date), excludedIn(t, merged.date));
    if (dates.empty() && !winner.recurrence->excludedDates)
        merged.recurrence->excludedDates.reset();
    else
        merged.recurrence->excludedDates = std::move(dates);
    return {std::move(merged), rest.clash};
}

EventList Merger::events(const EventList* b, const EventList& o, const EventList& t) {
    if (b && o == *b)
        return t;
    if (b && t == *b)
        return o;
    auto byId = [](const CalendarEvent& e) { return e.id; };
    const auto kb = b ? keyed<CalendarEvent>(*b, byId) : Keyed<CalendarEvent>{};
    const auto ko = keyed<CalendarEvent>(o, byId);
    const auto kt = keyed<CalendarEvent>(t, byId);

    // A series and its detached occurrences, by the series' id.
    std::unordered_set<std::string> seriesIds;
    for (const auto* k : {&kb, &ko, &kt})
        for (const auto& [key, e] : k->items)
            if (e->isSeries())
                seriesIds.insert(e->id);
    auto groupOf = [&](const CalendarEvent& e) -> std::optional<std::string> {
        if (e.isSeries())
            return e.id;
        if (!e.recurrence && e.recurrenceSourceId && seriesIds.contains(*e.recurrenceSourceId))
            return *e.recurrenceSourceId;
        return std::nullopt;
    };
    std::unordered_map<std::string, std::vector<std::string>> members;
    {
        std::unordered_set<std::string> listed;
        for (const auto* k : {&kb, &ko, &kt})
            for (const auto& key : k->order)
                if (auto g = groupOf(*k->find(key)); g && listed.insert(key).second)
                    members[*g].push_back(key);
    }

    // A series deleted on one side while the other changed any of it stays whole as the other has it.
    std::unordered_map<std::string, Side> decided;
    for (const auto& member : members) {
        // Named, not bound: clang 14 cannot capture structured bindings in a lambda.
        const std::string& id = member.first;
        const std::vector<std::string>& keys = member.second;
        const CalendarEvent* series = kb.find(id);
        if (!series || !series->isSeries())
            continue;
        auto sameAsBase = [&](const Keyed<CalendarEvent>& k) {
            return std::ranges::all_of(keys, [&](const std::string& key) {
                const CalendarEvent* x = k.find(key);
                const CalendarEvent* y = kb.find(key);
                return x == y || (x && y && *x == *y);
            });
        };
        const bool ourSeries = ko.find(id) != nullptr, theirSeries = kt.find(id) != nullptr;
        Side keeper = Side::None;
        if (!ourSeries && theirSeries && !sameAsBase(kt))
            keeper = Side::Theirs;
        else if (ourSeries && !theirSeries && !sameAsBase(ko))
            keeper = Side::Ours;
        if (keeper != Side::None)
            for (const auto& key : keys)
                decided[key] = keeper;
    }

    struct Entry {
        CalendarEvent event;
        bool ours; // the record is ours' own (ours had this key)
    };
    std::vector<Entry> out;
    forEachKey(ko, kt, [&](const std::string& key) {
        const CalendarEvent* eb = kb.find(key);
        const CalendarEvent* eo = ko.find(key);
        const CalendarEvent* et = kt.find(key);
        if (auto d = decided.find(key); d != decided.end()) {
            const CalendarEvent* kept = d->second == Side::Ours ? eo : et;
            if (kept)
                out.push_back({*kept, eo != nullptr});
            return;
        }
        Pick p = pick(eb, eo, et);
        if (p.side == Side::None)
            return;
        if (eo && et && eo->isSeries() && et->isSeries() && !(*eo == *et) &&
            !(eb && (*eo == *eb || *et == *eb))) {
            auto [merged, clashed] = mergeSeries(eb, *eo, *et);
            if (clashed)
                clash("event", shownKey(key));
            out.push_back({std::move(merged), true});
            return;
        }
        if (p.clash)
            clash("event", shownKey(key));
        out.push_back({p.side == Side::Ours ? *eo : *et, eo != nullptr});
    });

    // The same occurrence of a series detached on both sides (two edits of one occurrence) would be
    // shown twice: ours stays, theirs is a clash.
    std::set<std::pair<std::string, std::string>> oursDetached;
    auto occurrenceOf = [](const CalendarEvent& e) -> std::optional<std::pair<std::string, std::string>> {
        if (e.recurrence || !e.recurrenceSourceId || !e.recurrenceOriginalDate)
            return std::nullopt;
        return std::pair(*e.recurrenceSourceId, *e.recurrenceOriginalDate);
    };
    for (const auto& entry : out)
        if (auto occurrence = occurrenceOf(entry.event); occurrence && entry.ours)
            oursDetached.insert(*occurrence);
    EventList list;
    list.reserve(out.size());
    for (auto& entry : out) {
        if (auto occurrence = occurrenceOf(entry.event);
            occurrence && !entry.ours && oursDetached.contains(*occurrence)) {
            clash("event", entry.event.id);
            continue;
        }
        list.push_back(std::move(entry.event));
    }
    return list;
}

std::expected<MergeResult, std::string> finish(Merger& merger, CompleteData merged) {
    // Every record comes from a document that passed validation, so this holds unless one of them
    // was built in memory against the rules; a merge that would break them merges nothing.
    if (!isValidAppData(toJson(merged.appData)) || !isValidGuideState(toJson(merged.guideState)))
        return std::unexpected(std::string(INVALID_DOCUMENT));
    return MergeResult{std::move(merged), std::move(merger.clashes)};
}

} // namespace

std::expected<MergeResult, std::string> mergeDocuments(const CompleteData& base, const CompleteData& ours,
                                                       const CompleteData& theirs) {
    Merger merger(&base);
    return finish(merger, merger.content(ours, theirs));
}

std::expected<MergeResult, std::string> mergeWithoutBase(const CompleteData& ours,
                                                         const CompleteData& theirs) {
    Merger merger(nullptr);
    return finish(merger, merger.content(ours, theirs));
}

namespace {

// What a later version tells of a step from `before` to `after` (see commonVersion). A record the
// step added that is there, or one it changed that is as the step left it, is a sign the later version
// went on from the step; a record the step changed, or deleted, that is still as before, a sign it did
// not. A record missing from the later version tells nothing (never seen there, or deleted there
// since), nor does one changed to a third version (changed there since, or an older version still).
struct Signs {
    int carried = 0;
    int missed = 0;
};

template <class T, class Range, class KeyOf>
void weigh(Signs& signs, const Range& before, const Range& after, const Range& later, KeyOf keyOf) {
    if (after == before)
        return;
    const auto kb = keyed<T>(before, keyOf), ka = keyed<T>(after, keyOf), kl = keyed<T>(later, keyOf);
    auto look = [&](const std::string& key) {
        const T* b = kb.find(key);
        const T* a = ka.find(key);
        const T* l = kl.find(key);
        if (a == b || (a && b && *a == *b) || !l)
            return;
        if (!a)
            signs.missed += *l == *b;
        else if (!b || *l == *a)
            ++signs.carried;
        else
            signs.missed += *l == *b;
    };
    for (const auto& key : kb.order)
        if (!ka.items.contains(key))
            look(key);
    std::ranges::for_each(ka.order, look);
}

// Everything but the three lists, compared as one value.
bool sameSingles(const CompleteData& x, const CompleteData& y) {
    const AppData &a = x.appData, &b = y.appData;
    return a.profileName == b.profileName && a.calendarDisplay == b.calendarDisplay &&
           a.focusSession == b.focusSession && a.extra == b.extra && x.guideState == y.guideState &&
           x.languagePreference == y.languagePreference;
}

Signs weighAll(const CompleteData& before, const CompleteData& after, const CompleteData& later) {
    const auto byId = [](const auto& r) { return r.id; };
    const auto byWeek = [](const WeeklyPriority& p) { return p.weekStart; };
    Signs signs;
    weigh<CalendarEvent>(signs, before.appData.events, after.appData.events, later.appData.events, byId);
    weigh<Project>(signs, before.appData.projects, after.appData.projects, later.appData.projects, byId);
    weigh<WeeklyPriority>(signs, before.appData.priorities, after.appData.priorities,
                          later.appData.priorities, byWeek);
    if (!sameSingles(before, after)) {
        signs.carried += sameSingles(after, later);
        signs.missed += sameSingles(before, later);
    }
    return signs;
}

} // namespace

std::size_t commonVersion(const std::vector<KnownVersion>& lineage, const CompleteData& theirs) {
    for (std::size_t i = lineage.size(); i-- > 1;) {
        const Signs signs = weighAll(*lineage[i - 1].data, *lineage[i].data, theirs);
        if (signs.missed == 0 && (signs.carried > 0 || lineage[i].theirs))
            return i;
    }
    return 0;
}

std::string conflictFileName(Instant at) {
    // 2026-01-05T08:30:12.345Z gives 20260105-083012-345.
    std::string text = formatInstant(at);
    std::erase_if(text, [](char c) { return c == '-' || c == ':' || c == 'Z'; });
    std::replace(text.begin(), text.end(), 'T', '-');
    std::replace(text.begin(), text.end(), '.', '-');
    return "calmora-conflict-" + text + ".json";
}

ConflictCopy conflictCopy(CompleteData theirs, Instant now, const UuidGenerator& newUuid) {
    return ConflictCopy{conflictFileName(now),
                        buildEnvelope(std::move(theirs), now, newUuid, DocumentType::Backup)};
}

} // namespace calmora::domain
