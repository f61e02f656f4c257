// Builds a plausible document: events spread over a year, a few projects and priorities.
#include "tests/support/sample_document.h"

#include <cstdio>

namespace calmora::testing {

nlohmann::json sample_document(int events, const std::string& revision) {
    using nlohmann::json;
    static const char* types[] = {"rest", "health", "life", "focus"};
    json list = json::array();
    for (int i = 0; i < events; ++i) {
        char date[16], start[8], id[40];
        std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
        std::snprintf(start, sizeof start, "%02d:%02d", 6 + i % 15, (i % 4) * 15);
        std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", i, i * 7919);
        json e = {{"id", id},
                  {"date", date},
                  {"start", start},
                  {"duration", 30 + (i % 6) * 15},
                  {"title", "Event number " + std::to_string(i) + " · 休息一下"},
                  {"type", types[i % 4]},
                  {"note", i % 3 == 0 ? "A short note about what happened, with some detail." : ""}};
        if (i % 20 == 0)
            e["recurrence"] = {{"frequency", "weekly"}, {"excludedDates", json::array({"2026-02-02"})}};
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
            {"data", {{"appData", std::move(appData)}, {"guideState", std::move(guide)}, {"languagePreference", "system"}}}};
}

} // namespace calmora::testing
