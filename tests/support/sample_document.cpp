// Builds a plausible document: events spread over a year, a few projects and priorities.
#include "tests/support/sample_document.h"

#include <chrono>
#include <cstdio>

namespace calmora::testing {

// Event i falls on day 1 + i % 28, moves to the next month every 28 events and wraps after 12
// months: event 30 is on 2026-02-03.
nlohmann::json sample_document(int events, const std::string& revision) {
    using nlohmann::json;
    static const char* types[] = {"rest", "health", "life", "focus"};
    json list = json::array();
    for (int i = 0; i < events; ++i) {
        char date[16], start[8], id[40];
        std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
        // Hours run 06 to 20, and minutes cycle 00, 15, 30, 45: for i = 17 this gives 08:15.
        std::snprintf(start, sizeof start, "%02d:%02d", 6 + i % 15, (i % 4) * 15);
        // The id holds i and i * 7919 in hex inside a 36-character UUID-shaped string, so
        // different i give different ids; id[40] leaves room for the NUL.
        std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", i, i * 7919);
        json e = {{"id", id},
                  {"date", date},
                  {"start", start},
                  {"duration", 30 + (i % 6) * 15},
                  {"title", "Event number " + std::to_string(i) + " · 休息一下"},
                  {"type", types[i % 4]},
                  {"note", i % 3 == 0 ? "A short note about what happened, with some detail." : ""}};
        // Every 20th event, starting with event 0, repeats weekly with one excluded date.
        if (i % 20 == 0)
            e["recurrence"] = {{"frequency", "weekly"}, {"excludedDates", json::array({"2026-02-02"})}};
        // The events with i % 4 == 3 also have type focus, so the project holds only focus events.
        if (i % 4 == 3)
            e["projectId"] = "11111111-2222-4333-8444-555555555555";
        list.push_back(std::move(e));
    }
    json projects = json::array({{{"id", "11111111-2222-4333-8444-555555555555"},
                                  {"name", "Calm writing"},
                                  {"description", "Write one page a day."},
                                  {"color", "#5B8DEF"},
                                  {"archived", false},
                                  {"createdAt", "2026-01-05T08:30:12.345Z"}}});
    json appData = {{"events", std::move(list)},
                    {"projects", std::move(projects)},
                    {"priorities", json::array()},
                    {"profileName", "Guest"},
                    {"calendarDisplay", {{"start", "08:00"}, {"end", "21:00"}}}};
    json guide = {{"runs",
                   {{"getting-started",
                     {{"version", 2},
                      {"welcomed", true},
                      {"exited", false},
                      {"taskStatuses",
                       {{"life-commitment", "completed"},
                        {"focus-record", "not_started"},
                        {"review-results", "not_started"}}}}}}},
                  {"dismissedInvites", json::array()}};
    return {{"formatVersion", 1},
            {"appVersion", "0.1.1-beta.2"},
            {"documentType", "primary"},
            {"savedAt", "2026-12-16T07:00:00.000Z"},
            {"revision", revision},
            {"data",
             {{"appData", std::move(appData)},
              {"guideState", std::move(guide)},
              {"languagePreference", "system"}}}};
}

namespace {

// Parses YYYY-MM-DD and adds the days through local_days, so month and year ends roll over and
// negative counts go back: shifted("2026-01-29", 10) gives 2026-02-08.
std::string shifted(const std::string& key, int days) {
    using namespace std::chrono;
    int y = 0;
    unsigned m = 0, d = 0;
    std::sscanf(key.c_str(), "%d-%u-%u", &y, &m, &d);
    const year_month_day ymd{local_days{year{y} / month{m} / day{d}} + std::chrono::days{days}};
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return out;
}

} // namespace

// Starts from sample_document and rewrites the events by i % 10 into recurrence variants, with
// titles and notes that need escaping, line folding or non-ASCII handling.
nlohmann::json sample_series_document(int events, const std::string& revision) {
    using nlohmann::json;
    static const char* texts[] = {
        "Rent, water; power \\ paid",
        "Line one\nline two\r\nline three",
        "Walk 🌳 by the river 🙂",
        "晚饭后散步，然后读书；不看手机",
        "A very long title that has to be folded across several lines of the calendar file, "
        "还有很多中文字符在这里"
        "一直写到行尾以后",
        "Quote \"this\" and ;;,, twice",
    };
    static const char* months[] = {"2026-01-29", "2026-01-30", "2026-01-31", "2026-03-31",
                                   "2026-05-30", "2026-08-31", "2026-10-29"};
    json doc = sample_document(events, revision);
    json& list = doc["data"]["appData"]["events"];
    json detached = json::array();
    // list holds exactly `events` entries at this point, so indexing by i stays in range.
    for (int i = 0; i < events; ++i) {
        json& e = list[static_cast<std::size_t>(i)];
        // Copied before cases 4 and 5 overwrite the date, so the shifts in other cases use the
        // generated date.
        const std::string date = e["date"];
        if (i % 7 == 0)
            e["title"] = texts[(i / 7) % std::size(texts)];
        // Notes use the text one place after the title's, so for i = 0 the title is texts[0] and
        // the note texts[1].
        if (i % 11 == 0)
            e["note"] = texts[(i / 11 + 1) % std::size(texts)];
        switch (i % 10) {
        case 1: // daily, ended
            // For i = 1 the date is 2026-01-02 and the series ends before 2026-01-13.
            e["recurrence"] = {{"frequency", "daily"}, {"endsBefore", shifted(date, 10 + i % 30)}};
            break;
        case 2: // weekly with excluded dates, one of them before the series begins
            e["recurrence"] = {
                {"frequency", "weekly"},
                {"excludedDates", json::array({shifted(date, 14), shifted(date, 35), shifted(date, -7)})}};
            break;
        case 3: // monthly on a plain day, ended after about half a year
            e["recurrence"] = {{"frequency", "monthly"}, {"endsBefore", shifted(date, 180)}};
            break;
        case 4: // monthly on the 29th to 31st, falling back to the month's last day
        case 5: // the same without fallback: months without the day are skipped
            // Event 4 starts on months[0], 2026-01-29, event 14 on months[1], and so on; only case
            // 4 sets monthEndFallback to true.
            e["date"] = months[(i / 10) % std::size(months)];
            e["recurrence"] = {{"frequency", "monthly"}, {"monthEndFallback", i % 10 == 4}};
            // Only i = 4, 34, 64 and so on get the two month-end exclusions.
            if (i % 30 == 4)
                e["recurrence"]["excludedDates"] = json::array({"2026-02-28", "2026-04-30"});
            break;
        case 6: { // weekly with a detached occurrence: the third one, a day later, longer and retitled
            e["recurrence"] = {{"frequency", "weekly"}, {"excludedDates", json::array({shifted(date, 14)})}};
            json moved = e;
            moved.erase("recurrence");
            // Keeps the first 24 characters of the series id and appends 12 characters, so the id
            // stays 36 characters long.
            moved["id"] = std::string(e["id"]).substr(0, 24) + "dddddddddddd";
            // The series skips day 14, and the detached copy stands in for it on day 15 while
            // naming day 14 as its original date.
            moved["date"] = shifted(date, 15);
            moved["start"] = "18:15";
            moved["duration"] = 95;
            moved["title"] = "Moved: " + std::string(e["title"]);
            moved["recurrenceSourceId"] = e["id"];
            moved["recurrenceOriginalDate"] = shifted(date, 14);
            detached.push_back(std::move(moved));
            break;
        }
        case 7: // daily with exclusions, its first day among them, ended
            // The first day itself and day 3 are excluded, and the series ends before day 8.
            e["recurrence"] = {{"frequency", "daily"},
                               {"excludedDates", json::array({date, shifted(date, 3)})},
                               {"endsBefore", shifted(date, 8)}};
            break;
        default:
            break;
        }
    }
    // Detached events are appended only after the loop: pushing into list inside it could
    // invalidate the reference e, and would shift nothing but still grow the array being indexed.
    for (auto& d : detached)
        list.push_back(std::move(d));
    return doc;
}

} // namespace calmora::testing
