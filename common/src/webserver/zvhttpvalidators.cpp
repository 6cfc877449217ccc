#include "webserver/zvhttpvalidators.h"

#include <QList>

#include <cstring>
#include <ctime>

namespace {

const char *const dayNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
const char *const monthNames[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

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
    const std::time_t value = std::time_t(seconds);
    std::tm time{};
    gmtime_r(&value, &time);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", dayNames[time.tm_wday], time.tm_mday,
                  monthNames[time.tm_mon], time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    return QByteArray(text);
}

qint64 parseHttpDate(const QByteArray &text)
{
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
    if (list.trimmed() == "*")
        return true;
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
    if (!ifNoneMatch.isEmpty())
        return noneMatchNames(ifNoneMatch, etag);
    if (ifModifiedSince.isEmpty())
        return false;
    const qint64 since = parseHttpDate(ifModifiedSince);
    return since >= 0 && modified <= since;
}

bool rangeStillValid(const QByteArray &ifRange, const QByteArray &etag, qint64 modified)
{
    const QByteArray condition = ifRange.trimmed();
    if (condition.isEmpty())
        return true;
    if (condition.startsWith('"') || condition.startsWith("W/"))
        return !condition.startsWith("W/") && !etag.startsWith("W/") && condition == etag;
    return parseHttpDate(condition) == modified && modified >= 0;
}

} // namespace ZvHttpValidators
