/*
 * Converts a numerator and denominator pair to a double and compares two pairs after reducing
 * copies of them, so the operands keep the form in which they were stored.
 */
#include "metadata/exif/zvrational.h"

#include <cstdlib>
#include <limits>

int gcd(int a, int b)
{
    while (b != 0) {
        const int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

double ZvRational::toDouble() const
{
    if (denominator == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return double(numerator) / double(denominator);
}

void ZvRational::simple()
{
    // INT_MIN has no positive counterpart; such a value is left as it is.
    if (numerator == 0 || denominator == 0 || denominator == 1 || numerator == std::numeric_limits<qint32>::min() ||
        denominator == std::numeric_limits<qint32>::min())
        return;
    const int n = std::abs(numerator);
    if (n == 1)
        return;
    const int g = gcd(n, std::abs(denominator));
    if (g >= 2) {
        numerator /= g;
        denominator /= g;
    }
}

bool ZvRational::operator==(const ZvRational &other) const
{
    // 50/100 equals 1/2 here, since 50 divides both parts. A zero numerator is not reduced, so 0/5
    // and 0/3 count as different.
    ZvRational a = *this;
    ZvRational b = other;
    a.simple();
    b.simple();
    return a.numerator == b.numerator && a.denominator == b.denominator;
}
