#pragma once

#include <QtGlobal>

// One EXIF rational. As a double it is not-a-number when the denominator is 0.
class ZvRational
{
public:
    ZvRational() = default;
    ZvRational(qint32 num, qint32 den)
        : numerator(num)
        , denominator(den)
    {
    }

    double toDouble() const;
    // Reduces by the greatest common divisor; signs stay where they are.
    void simple();
    bool operator==(const ZvRational &other) const;
    bool operator!=(const ZvRational &other) const { return !(*this == other); }

    qint32 numerator = 0;
    qint32 denominator = 1;
};

int gcd(int a, int b);
inline int b2v(char c) { return int(static_cast<unsigned char>(c)); }
