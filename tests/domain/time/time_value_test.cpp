// The time field's rules as a table: how stored values are shown and what each choice produces.
#include <gtest/gtest.h>

#include "domain/time/time_value.h"

namespace calmora::domain {
namespace {

struct ParseCase {
    const char* value;
    bool endOfDay;
    int hour;
    int minute;
};

TEST(TimeValue, ShowsStoredValues) {
    const ParseCase cases[] = {
        {"10:07", false, 10, 7}, {"23:55", false, 23, 55}, {"24:00", false, 0, 0},  {"24:00", true, 24, 0},
        {"25:30", true, 0, 30},  {"9:30", false, 0, 0},    {"09-30", false, 0, 0},  {"", false, 0, 0},
        {"ab:cd", false, 0, 0},  {"10:075", false, 0, 0},  {"07:99", false, 7, 99},
    };
    for (const auto& c : cases) {
        const TimeParts parts = parseTimeValue(c.value, c.endOfDay);
        EXPECT_EQ(parts.hour, c.hour) << c.value;
        EXPECT_EQ(parts.minute, c.minute) << c.value;
    }
}

TEST(TimeValue, OffersTheOriginalMinuteFirstOnlyWhenOffTheList) {
    const auto odd = minuteChoices(7);
    ASSERT_EQ(odd.size(), 13u);
    EXPECT_TRUE(odd.front().original);
    EXPECT_EQ(odd.front().minute, 7);
    EXPECT_EQ(odd.at(1).minute, 0);
    EXPECT_EQ(odd.back().minute, 55);

    const auto regular = minuteChoices(35);
    ASSERT_EQ(regular.size(), 12u);
    EXPECT_FALSE(regular.front().original);

    EXPECT_EQ(hourChoices(false).back(), 23);
    EXPECT_EQ(hourChoices(true).back(), 24);
    EXPECT_EQ(hourChoices(true).size(), 25u);
}

TEST(TimeValue, ChoicesProduceTheDocumentedValues) {
    struct Case {
        TimeParts shown;
        bool hourChoice;
        int chosen;
        const char* expected;
    } const cases[] = {
        {{10, 7}, true, 11, "11:00"},  // an odd minute does not survive an hour change
        {{10, 35}, true, 11, "11:35"}, // a regular one does
        {{10, 35}, true, 24, "24:00"}, // end of day has no minutes
        {{24, 0}, true, 8, "08:00"},   {{10, 7}, false, 45, "10:45"},
        {{10, 7}, false, 7, "10:07"}, // re-choosing the original minute keeps it
        {{0, 0}, false, 5, "00:05"},
    };
    for (const auto& c : cases) {
        const std::string value =
            c.hourChoice ? valueForHour(c.shown, c.chosen) : valueForMinute(c.shown, c.chosen);
        EXPECT_EQ(value, c.expected) << c.shown.hour << ":" << c.shown.minute << " choose " << c.chosen;
    }
}

} // namespace
} // namespace calmora::domain
