// libFuzzer harness for the domain: bytes -> JSON (the strict reader) -> validateEnvelope (and the same
// bytes read straight into the model, validateEnvelopeText, which must agree) ->
// expandEvents over a year -> the week, project, insights and share summaries -> planner actions; and the
// same bytes as the shape of a deep and wide value that the reader, validation and the writer must survive.
// Besides crashes and sanitizer reports it checks four promises: a valid document reads and writes back
// losslessly, occurrences come sorted and inside the range, every summary's sums stay finite with labels that
// read as numbers, and no action ever turns a valid document into one that fails validation at the next
// start.
//
// A document may carry an extra top-level member "actions" (an array of action records); they are
// applied first, then a few actions made up from the document itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/json_format.h"
#include "common/json_read.h"
#include "domain/document/envelope.h"
#include "domain/planner/planner_actions.h"
#include "domain/planner/project_rules.h"
#include "domain/planner/week_summary.h"
#include "domain/review/insights.h"
#include "domain/review/review_numbers.h"
#include "domain/review/share_card.h"
#include "domain/time/minute_sum.h"

using namespace calmora;
using domain::Json;

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

struct Rng {
    std::uint64_t s;
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

const char* const kInstants[] = {"2025-03-30T00:30:00.000Z", "2025-03-30T01:45:10.500Z",
                                 "2018-11-04T03:00:00Z", "2025-03-30T02:30", "2025-01-01", "not a time",
                                 "2025-03-29T23:59:59.999+01:00",
                                 // The local date is in the year before 0000 here: no record may land there.
                                 "0000-01-01T00:30:00.000Z", "9999-12-31T23:30:00.000Z"};

std::string pick(Rng& r, std::span<const char* const> from) {
    return from[r.below(from.size())];
}

domain::PlannerAction madeUpAction(Rng& r, const domain::AppData& app,
                                   const std::vector<domain::EventOccurrence>& occ, int n) {
    const std::string newId = "fz-" + std::to_string(n);
    switch (r.below(10)) {
    case 0:
    case 1: {
        if (occ.empty())
            break;
        const auto& o = occ[r.below(occ.size())];
        domain::RecurrenceCommand c;
        c.seriesId = o.sourceId();
        c.occurrenceDate = o.occurrenceDate;
        c.scope = static_cast<domain::RecurrenceScope>(r.below(3));
        if (r.below(2)) {
            c.change.kind = domain::RecurrenceChange::Kind::Save;
            domain::EventDraft d = domain::draftFromEvent(*o.event);
            d.date = domain::addDaysToKey(o.date, static_cast<int>(r.below(7)) - 3).value_or(o.date);
            if (r.below(3) == 0)
                d.recurrence.reset();
            else if (d.recurrence && r.below(2))
                d.recurrence->frequency = static_cast<domain::Frequency>(r.below(3));
            c.change.draft = d;
        }
        return domain::action::RecurrenceApply{c, r.below(4) ? newId
                                                             : (app.events.empty() ? "" : app.events[0].id)};
    }
    case 2: {
        domain::CalendarEvent e;
        e.id = newId;
        e.date = occ.empty() ? "2025-03-30" : occ[r.below(occ.size())].date;
        e.start = pick(r, std::array<const char*, 4>{"00:00", "23:30", "24:00", "9:00"});
        e.duration = static_cast<double>(r.below(200));
        e.type = static_cast<domain::EventType>(r.below(4));
        return domain::action::CalendarCreate{e};
    }
    case 3:
        if (app.events.empty())
            break;
        if (r.below(2)) {
            domain::CalendarEvent e = app.events[r.below(app.events.size())];
            e.duration = static_cast<double>(r.below(100));
            e.recurrenceSourceId.reset();
            return domain::action::CalendarUpdate{e};
        }
        return domain::action::CalendarDelete{app.events[r.below(app.events.size())].id};
    case 4:
        return domain::action::FocusStart{
            pick(r, kInstants), app.projects.empty() ? std::nullopt : std::optional(app.projects[0].id)};
    case 5:
        return domain::action::FocusEnd{pick(r, kInstants), "Deep focus"};
    case 6:
        return domain::action::FocusSave{newId,
                                         pick(r, kInstants),
                                         pick(r, kInstants),
                                         r.below(2) ? "Done" : " ",
                                         "note",
                                         app.projects.empty() ? std::nullopt
                                                              : std::optional(app.projects[0].id)};
    case 7:
        if (r.below(2))
            return domain::action::FocusContinue{};
        return domain::action::FocusDiscard{};
    case 8:
        if (!app.projects.empty()) {
            const auto& id = app.projects[r.below(app.projects.size())].id;
            if (r.below(2))
                return domain::action::ProjectDelete{id};
            return domain::action::ProjectToggleArchive{id};
        }
        return domain::action::ProjectSave{
            domain::Project{newId, "p", "", "#6f8d73", false, kInstants[0], Json::object()}};
    default:
        return domain::action::PriorityUpdate{domain::WeeklyPriority{
            occ.empty() ? "2025-03-24" : occ[0].date, "t", r.below(2) == 0, std::nullopt, Json::object()}};
    }
    return domain::action::ProfileRename{"x"};
}

void checkOccurrences(const std::vector<domain::EventOccurrence>& occ, const std::string& from,
                      const std::string& to) {
    for (std::size_t i = 0; i < occ.size(); ++i) {
        check(occ[i].date >= from && occ[i].date <= to, "occurrence outside range");
        if (i > 0)
            check(occ[i - 1].date <= occ[i].date, "occurrences not sorted");
    }
}

void checkStillValid(const domain::AppData& app, const domain::DocumentEnvelope& original) {
    domain::CompleteData data = original.data;
    data.appData = app;
    auto envelope = domain::buildEnvelope(data, domain::Instant{}, [] { return std::string("r"); });
    const Json j = domain::toJson(envelope);
    check(domain::validateEnvelope(j).has_value(), "an action made the document invalid");
    check(calmora::write_document_json(j).has_value(), "document cannot be written");
}

bool finiteMinutes(double minutes) {
    return std::isfinite(minutes) && minutes >= 0 && minutes <= domain::kMaxMinuteSum;
}

// Every summary that adds minutes, for the week of the first event and for the weeks at both ends of the
// calendar: its sums stay finite whatever durations a valid document holds, and its hour labels read as
// numbers.
void checkSummaries(const domain::AppData& app, const std::string& firstDate) {
    static const domain::Translator texts;
    const auto hoursLabel = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
    };
    std::vector<domain::LocalDateTime> anchors = {
        domain::LocalDateTime{domain::local_days{std::chrono::year{9999} / 12 / 31}},
        domain::LocalDateTime{domain::local_days{std::chrono::year{0} / 1 / 1}}};
    if (const auto first = domain::parseDateKey(firstDate))
        anchors.push_back(domain::LocalDateTime{*first});
    for (const auto anchor : anchors) {
        const auto week = domain::weekSummary(app, anchor, "Priority");
        check(finiteMinutes(week.focusMinutes) && finiteMinutes(week.investment.focusMinutes) &&
                  finiteMinutes(domain::unionMinutes(week.occurrences)),
              "week sums finite");
        check(hoursLabel(domain::focusHoursText(week.focusMinutes)), "week hours label");
        const auto insights =
            domain::summarizeRange(app.events, anchor, 12, domain::Language::English, texts);
        check(finiteMinutes(insights.focusMinutes) && finiteMinutes(insights.lifeMinutes),
              "insights sums finite");
        for (const auto& c : insights.categories)
            check(finiteMinutes(c.minutes) && c.percentage >= 0 && c.percentage <= 100 &&
                      hoursLabel(domain::hoursOneDecimal(c.minutes)),
                  "insights category");
        const auto share = domain::summarizeShareWeek(app, anchor, domain::Language::English, anchor);
        check(finiteMinutes(share.focusMinutes) && hoursLabel(domain::hoursCompact(share.focusMinutes)),
              "share sums finite");
    }
    for (const auto& project : app.projects)
        check(finiteMinutes(domain::projectStats(app.events, project.id).focusMinutes),
              "project sums finite");
}

// The input's bits as the shape of a deep and wide value around an envelope member: each bit opens an
// array or an object, the first byte is the width of the innermost list. The reader must refuse it
// exactly when it is nested deeper than its limit; when it reads it, validation must not recurse
// without bound and the document format must stay within a small multiple of the compact form.
void checkDeepAndWide(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    const std::size_t levels = std::min<std::size_t>((size - 1) * 8, 4 * kMaxJsonDepth);
    std::string text = R"({"formatVersion":1,"unknown":)";
    std::string closing;
    for (std::size_t i = 0; i < levels; ++i) {
        const bool object = (data[1 + i / 8] >> (i % 8)) & 1;
        text += object ? R"({"k":)" : "[";
        closing += object ? '}' : ']';
    }
    text += '[';
    for (std::size_t i = 0; i < data[0]; ++i)
        text += i ? ",0" : "0";
    text += ']';
    text.append(closing.rbegin(), closing.rend());
    text += '}';
    const auto parsed = parse_json_text(text);
    check(parsed.has_value() == (levels + 2 <= kMaxJsonDepth), "depth limit");
    if (!parsed)
        return;
    (void)domain::validateEnvelope(*parsed);
    const auto pretty = write_document_json(*parsed);
    const auto compact = write_compact_json(*parsed);
    check(pretty && compact, "a value the reader took cannot be written");
    check(pretty->size() <= 12 * compact->size() + 512, "document format out of proportion");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone where midnight itself has been skipped.
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkDeepAndWide(data, size);
    const auto read = parse_json_text(std::string_view(reinterpret_cast<const char*>(data), size));
    // The same bytes as a loaded document's text, read straight into the model: the strict reader's
    // verdict and validation's, word for word.
    std::string text(reinterpret_cast<const char*>(data), size);
    const auto fromText = domain::validateEnvelopeText(text);
    if (!read) {
        check(!fromText && fromText.error().notJson &&
                  fromText.error().text == invalid_data_file_json(read.error()),
              "the text path took what the strict reader refuses");
        return 0;
    }
    const Json& j = *read;
    auto envelope = domain::validateEnvelope(j);
    check(envelope ? fromText.has_value() && *fromText == *envelope
                   : !fromText.has_value() &&
                         fromText.error() == domain::DocumentTextRefusal{false, envelope.error()},
          "the text path and validation disagree");
    if (!envelope)
        return 0;
    check(domain::toJson(*envelope) == j, "document changed on a round trip");

    domain::AppData app = envelope->data.appData;
    std::string from = "2025-01-01";
    if (!app.events.empty() && domain::isDateKey(app.events[0].date))
        from = app.events[0].date;
    const std::string to = domain::addDaysToKey(from, 365).value_or(from);
    auto occ = domain::expandEvents(app.events, from, to);
    checkOccurrences(occ, from, to);
    checkSummaries(app, from);

    if (auto it = j.find("actions"); it != j.end() && it->is_array())
        for (const auto& a : *it)
            if (auto action = domain::plannerActionFromJson(a)) {
                app = domain::applyPlannerAction(app, *action);
                checkStillValid(app, *envelope);
            }

    Rng rng{std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size)) | 1};
    for (int n = 0; n < 6; ++n) {
        const auto action = madeUpAction(rng, app, occ, n);
        const auto before = app;
        app = domain::applyPlannerAction(app, action);
        checkStillValid(app, *envelope);
        // The action's own JSON form reads back as the same action.
        auto again = domain::plannerActionFromJson(domain::toJson(action));
        check(again.has_value() && domain::applyPlannerAction(before, *again) == app,
              "action JSON round trip");
        occ = domain::expandEvents(app.events, from, to);
        checkOccurrences(occ, from, to);
    }
    return 0;
}
