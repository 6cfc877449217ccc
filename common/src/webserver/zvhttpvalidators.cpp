/*
 * Turns times into HTTP date text and back, and decides from them and from entity tags whether a
 * client's copy or partial download still holds. Parsing splits the text into words, and their
 * number selects one of three date forms, all of which end in secondsOf for range checks. Failure
 * is -1 all the way up, and the decision functions treat it as no match, so an unreadable date
 * leads to the full content. Nothing here keeps state between calls, so threads need no lock.
 */
#include "webserver/zvhttpvalidators.h"

#include <QList>

#include <cstring>
#include <ctime>

namespace {

const char *const dayNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
const char *const monthNames[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// The month counts from 0, as std::tm wants it. Case matters: "nov" gives -1.
int monthOf(const QByteArray &name)
{
    for (int i = 0; i < 12; ++i)
        if (name == monthNames[i])
            return i;
    return -1;
}

// Digits only, at most 4 of them; -1 otherwise.
int number(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 4)
        return -1;
    // Four digits keep the value at 9999 or less, so it cannot overflow.
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

qint64 secondsOf(int year, int month, int day, const QByteArray &clock)
{
    const QList<QByteArray> parts = clock.split(':');
    // Callers pass the results of number and monthOf unchecked; their -1 is caught by these
    // ranges.
    if (parts.size() != 3 || month < 0 || day < 1 || day > 31 || year < 1970)
        return -1;
    const int hour = number(parts.at(0));
    const int minute = number(parts.at(1));
    const int second = number(parts.at(2));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
        return -1;
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would apply the local time zone. A leap second
    // of 60 rolls into the next minute.
    return qint64(timegm(&time));
}

// The opaque part of a tag, without W/.
QByteArray opaque(QByteArray tag)
{
    tag = tag.trimmed();
    if (tag.startsWith("W/"))
        tag.remove(0, 2);
    return tag;
}

} // namespace

namespace ZvHttpValidators {

QByteArray httpDate(qint64 seconds)
{
    // Worked out here rather than with gmtime_r, which takes the time zone lock on every call:
    // each answer of every serving thread carries a date.
    const qint64 days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    // The day was rounded down, so the clock is 0 to 86399 even before 1970: second -1 is day -1
    // with clock 86399, or 23:59:59.
    const qint64 clock = seconds - days * 86400;
    // Civil date of a day count (days from 1970-01-01), proleptic Gregorian.
    const qint64 z = days + 719468;
    // An era is 400 years or 146097 days, after which the calendar repeats. Years here start on 1
    // March, which puts the leap day last. For 6 Nov 1994, days is 9075, z is 728543, era 4 and
    // dayOfEra 144155.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months from March follow a 153-day pattern per five months. Continuing the example,
    // yearOfEra is 394 and dayOfYear 250, so shifted is 8, day 6 and month 11.
    const qint64 shifted = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    // January and February close the March-based year, so they belong to the next civil year.
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    // The remainder can be as low as -6; adding 11, which is 4 for Thursday plus 7, keeps the
    // index from going negative. Day 9075 gives 3 + 11 = 14, so 0, Sunday.
    const int weekday = int(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday

    char text[32];
    const auto two = [&](int at, int value) {
        text[at] = char('0' + value / 10 % 10);
        text[at + 1] = char('0' + value % 10);
    };
    std::memcpy(text, dayNames[weekday], 3);
    std::memcpy(text + 3, ", ", 2);
    two(5, day);
    text[7] = ' ';
    std::memcpy(text + 8, monthNames[month - 1], 3);
    text[11] = ' ';
    two(12, year / 100);
    two(14, year % 100);
    text[16] = ' ';
    two(17, int(clock / 3600));
    text[19] = ':';
    two(20, int(clock / 60 % 60));
    text[22] = ':';
    two(23, int(clock % 60));
    std::memcpy(text + 25, " GMT", 4);
    return QByteArray(text, 29);
}

qint64 parseHttpDate(const QByteArray &text)
{
    // Simplifying first folds the double space before a one-digit day, so that form still has five
    // words. The weekday is not compared with the date.
    const QList<QByteArray> words = text.simplified().split(' ');
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (words.size() == 6 && words.at(0).endsWith(',') && words.at(5) == "GMT")
        return secondsOf(number(words.at(3)), monthOf(words.at(2)), number(words.at(1)), words.at(4));
    // "Sunday, 06-Nov-94 08:49:37 GMT"
    if (words.size() == 4 && words.at(0).endsWith(',') && words.at(3) == "GMT") {
        const QList<QByteArray> date = words.at(1).split('-');
        if (date.size() != 3)
            return -1;
        int year = number(date.at(2));
        // Two-digit years pivot at 70: 69 becomes 2069 and 70 becomes 1970.
        if (year >= 0 && year < 100)
            year += year < 70 ? 2000 : 1900;
        return secondsOf(year, monthOf(date.at(1)), number(date.at(0)), words.at(2));
    }
    // "Sun Nov  6 08:49:37 1994"
    if (words.size() == 5)
        return secondsOf(number(words.at(4)), monthOf(words.at(1)), number(words.at(2)), words.at(3));
    return -1;
}

bool noneMatchNames(const QByteArray &list, const QByteArray &etag)
{
    // The common case, the tag sent back as it came: no list to take apart.
    if (list == etag && !etag.contains(','))
        return true;
    if (list.trimmed() == "*")
        return true;
    // Both sides drop W/, so a weak tag matches its strong twin, which is enough when no body is
    // sent.
    const QByteArray wanted = opaque(etag);
    for (const QByteArray &item : list.split(',')) {
        if (opaque(item) == wanted)
            return true;
    }
    return false;
}

bool notModified(const QByteArray &ifNoneMatch, const QByteArray &ifModifiedSince, const QByteArray &etag,
                 qint64 modified)
{
    // A tag list is final: if it names other tags, the date is not consulted even if it would
    // match.
    if (!ifNoneMatch.isEmpty())
        return noneMatchNames(ifNoneMatch, etag);
    if (ifModifiedSince.isEmpty())
        return false;
    const qint64 since = parseHttpDate(ifModifiedSince);
    // An unreadable date is -1 and must not count as a match. Equal seconds mean unchanged.
    return since >= 0 && modified <= since;
}

bool rangeStillValid(const QByteArray &ifRange, const QByteArray &etag, qint64 modified)
{
    const QByteArray condition = ifRange.trimmed();
    if (condition.isEmpty())
        return true;
    // Parts of a body may be joined only when the bytes are identical, which a weak tag does not
    // promise, so a W/ on either side fails.
    if (condition.startsWith('"') || condition.startsWith("W/"))
        return !condition.startsWith("W/") && !etag.startsWith("W/") && condition == etag;
    // Without the second test, an unreadable date and an unknown modification time, both -1, would
    // count as equal.
    return parseHttpDate(condition) == modified && modified >= 0;
}

} // namespace ZvHttpValidators
