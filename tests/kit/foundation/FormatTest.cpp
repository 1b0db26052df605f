/*
 * Checks kit's text formatting helpers against tables of expected output: printf-style templates
 * in which %@ takes a value of any kind, millisecond time stamps shown as time, date-time and day,
 * and counts shown in units of ten thousand. Each row is run through its function, and a failure
 * reports the row's input.
 */
#include <gtest/gtest.h>

#include "kit/foundation/Format.h"
#include "kit/foundation/Values.h"

using kit::Json;

namespace {

// Numeric conversions read a number out of a string ("1200股" gives 1200), a missing argument
// counts as 0, null prints "<null>" and an absent value "(null)". An unknown conversion such as %k
// is left as written. %.0f gives 2 for 2.5 and 4 for "3.5", with halves going to the even digit as
// in printf.
TEST(Format, PrintfStyleTemplates) {
    struct Case {
        const char* fmt;
        std::vector<Json> args;
        const char* expect;
    };
    const Case cases[] = {
        {"%ld秒后重发", {59}, "59秒后重发"},
        {"%@个月(%ld天)", {"3", 90}, "3个月(90天)"},
        {"%@个月(%d天)", {12, "365"}, "12个月(365天)"},
        {"%.2f", {1234.5}, "1234.50"},
        {"%.0f", {2.5}, "2"},
        {"%.0f", {"3.5"}, "4"},
        {"%.1f%%", {12.25}, "12.2%"},
        {"%f", {0.1}, "0.100000"},
        {"%@元", {nullptr}, "<null>元"},
        {"+%@", {kit::absentValue()}, "+(null)"},
        {"%@ %@ %@", {"a", 1.5, true}, "a 1.5 1"},
        {"当前可买入%d股", {"1200股"}, "当前可买入1200股"},
        {"%ld万", {}, "0万"},
        {"%@walletRecords?page=%@", {"https://h/", 2}, "https://h/walletRecords?page=2"},
        {"100%", {}, "100%"},
        {"%k", {}, "%k"},
        {"%05.1f|%-4d|", {3.14159, 7}, "003.1|7   |"},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::formatArgs(c.fmt, c.args), c.expect) << c.fmt;
    // The same templates can also take a braced list, a single std::string, or separate plain
    // values.
    EXPECT_EQ(kit::format("%@申请操盘资金%@", {"张三", "5万"}), "张三申请操盘资金5万");
    EXPECT_EQ(kit::format("tel://%@", std::string("4008001234")), "tel://4008001234");
    EXPECT_EQ(kit::format("%d/%d", 1, 2), "1/2");
}

// TZ is set for the whole process, so stamp 0 reads 08:00 here. Fractions are dropped
// ("1500000059999.9" gives 10:40:59), and -1 falls to the second before. Unreadable text and 1e300
// read as stamp 0. Empty text, null, "<null>" and an absent value give empty text in all three
// forms.
TEST(Format, MillisecondStampsInTheProcessTimeZone) {
    ::setenv("TZ", "Asia/Shanghai", 1);
    struct Case {
        Json stamp;
        const char* time;
        const char* dateTime;
        const char* day;
    };
    const Case cases[] = {
        {Json(0), "08:00:00", "1970-01-01 08:00", "1970-01-01"},
        {Json(1500000000000LL), "10:40:00", "2017-07-14 10:40", "2017-07-14"},
        {Json("1500000000000"), "10:40:00", "2017-07-14 10:40", "2017-07-14"},
        {Json("1500000059999.9"), "10:40:59", "2017-07-14 10:40", "2017-07-14"},
        {Json(1500000000000.5), "10:40:00", "2017-07-14 10:40", "2017-07-14"},
        {Json("junk"), "08:00:00", "1970-01-01 08:00", "1970-01-01"},
        {Json(-1), "07:59:59", "1970-01-01 07:59", "1970-01-01"},
        {Json(""), "", "", ""},
        {Json(nullptr), "", "", ""},
        {Json("<null>"), "", "", ""},
        {kit::absentValue(), "", "", ""},
        {Json(1e300), "08:00:00", "1970-01-01 08:00", "1970-01-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kit::timeText(c.stamp), c.time) << c.stamp.dump();
        EXPECT_EQ(kit::dateTimeText(c.stamp), c.dateTime) << c.stamp.dump();
        EXPECT_EQ(kit::dayText(c.stamp), c.day) << c.stamp.dump();
    }
}

// Only amounts above 10000 are divided, with the remainder dropped: 19999 gives "1万". 10000
// itself, and negatives, stay as plain digits.
TEST(Format, TenThousands) {
    const std::vector<std::pair<long long, std::string>> cases = {
        {100, "100"}, {10000, "10000"}, {10001, "1万"}, {19999, "1万"}, {25000, "2万"},
        {50000, "5万"}, {500000, "50万"}, {0, "0"}, {-20000, "-20000"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(kit::tenThousandText(n), text) << n;
}

}  // namespace
