/*
 * Computes the weights of the resampling kernels and maps a filter number to a kernel and its
 * support radius. setupFilter() hands out a function pointer together with the radius, and the
 * kernel is then called with a signed distance and that radius. The Blackman-windowed pair scales
 * its window by the radius; the other kernels ignore it. The local helpers supply sinc, the
 * Blackman window and the Bessel function J1, which is split at |t| = 8 into two approximations.
 */
#include "core/filterfunctions.h"

#include <QSettings>

#include <cmath>

// Read when a ZvImage sets up its defaults, so a change reaches images constructed afterwards;
// existing ones keep the kernel they have.
int pDefaultFilterType = FilterMitchell;

namespace {

const double kPi = 3.14159265358979323846;

double sinc(double t)
{
    // The limit at 0; the division below would give 0/0.
    if (t == 0.0)
        return 1.0;
    const double pt = kPi * t;
    return std::sin(pt) / pt;
}

double blackmanWindow(double w) { return 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2.0 * kPi * w); }

// Rational approximation of J1 (Hart): t * P(t^2) / Q(t^2) for |t| < 8.
float besselJ1Small(float t)
{
    static const float p[9] = { 5.8119935e20f,  -6.6721066e19f, 2.3164335e18f, -3.5888175e16f, 2.9087951e14f,
                                -1.3229835e12f, 3.4132342e9f,   -4695753.5f,   2701.1228f };
    static const float q[9] = { 1.1623987e21f, 1.1857707e19f, 6.0920615e16f, 2.0816613e14f, 5.2437103e11f,
                                1.0138635e9f,  1501793.6f,    1606.9315f,    1.0f };
    // Horner's scheme in t squared, from the highest term down. Near 0 the quotient tends to p[0]
    // / q[0] = 0.5, matching J1(t) of about t / 2.
    const float u = t * t;
    float pn = p[8];
    float qn = q[8];
    for (int k = 7; k >= 0; --k) {
        pn = pn * u + p[k];
        qn = qn * u + q[k];
    }
    return t * pn / qn;
}

double polyZ2(const double *c, double z2) // c[0] is the z^10 term, c[5] the constant
{
    double v = c[0];
    for (int k = 1; k < 6; ++k)
        v = v * z2 + c[k];
    return v;
}

double besselJ1Large(double t)
{
    static const double r1n[6] = { 1.2571718, 211.15292, 4985.4834, 31353.963, 62758.844, 35224.664 };
    static const double r1d[6] = { 1, 203.07751, 4930.3965, 31240.406, 62694.348, 35224.664 };
    static const double r2n[6] = { 0.035328399, 4.5681715, 83.189896, 425.98730, 721.03918, 351.17520 };
    static const double r2d[6] = { 1, 103.81876, 1811.1866, 9152.2314, 15414.178, 7491.7373 };
    // Asymptotic form for large |t|: a decaying amplitude times sine and cosine terms, corrected
    // by two rational functions of (8 / a) squared. (s - c) / sqrt(2) equals cos(a - 3 pi / 4). J1
    // is odd, so it is computed for |t| and the sign is put back at the end.
    const double a = std::fabs(t);
    const double z = 8.0 / a;
    const double z2 = z * z;
    const double r1 = polyZ2(r1n, z2) / polyZ2(r1d, z2);
    const double r2 = polyZ2(r2n, z2) / polyZ2(r2d, z2);
    const double s = std::sin(a);
    const double c = std::cos(a);
    const double invSqrt2 = 0.70710678118654752;
    double j = std::sqrt(2.0 / (kPi * a)) * (r1 * (s - c) * invSqrt2 + z * r2 * (s + c) * invSqrt2);
    return t < 0 ? -j : j;
}

} // namespace

// Half-open, so a target point midway between two samples, at -0.5 and 0.5, takes one of them and
// not both.
float Box(float x, float) { return (x >= -0.5f && x < 0.5f) ? 1.0f : 0.0f; }

float Triangle(float x, float)
{
    if (x < -1.0f)
        return 0.0f;
    if (x < 0.0f)
        return 1.0f + x;
    if (x < 1.0f)
        return 1.0f - x;
    return 0.0f;
}

float Hermite(float x, float)
{
    if (x >= -1.0f && x < 1.0f)
        return (2.0f * std::fabs(x) - 3.0f) * x * x + 1.0f;
    return 0.0f;
}

float Hanning(float x, float)
{
    if (std::fabs(x) <= 1.0f)
        return float(0.5 + 0.5 * std::cos(kPi * x));
    return 0.0f;
}

float Hamming(float x, float)
{
    // Unlike Hanning, the edge does not reach zero: 0.54 - 0.46 = 0.08 at |x| = 1.
    if (std::fabs(x) <= 1.0f)
        return float(0.54 + 0.46 * std::cos(kPi * x));
    return 0.0f;
}

float Blackman(float x, float)
{
    if (x >= -1.0f && x <= 1.0f)
        return float(blackmanWindow(x));
    return 0.0f;
}

// There is no cut-off here: at the support of 1.25 the value is still about 0.035, so the caller
// has to limit the distance.
float Gaussian(float x, float) { return float(std::exp(-2.0 * double(x) * x) * 0.7978845608028654); }

float Gaussian_2(float x, float) { return float(std::exp(-4.0 * double(x) * x) * 0.3989422804014327); }

float Quadratic(float x, float)
{
    if (x < -1.5f)
        return 0.0f;
    if (x < -0.5f)
        return 0.5f * (x + 1.5f) * (x + 1.5f);
    if (x < 0.5f)
        return 0.75f - x * x;
    if (x < 1.5f)
        return 0.5f * (x - 1.5f) * (x - 1.5f);
    return 0.0f;
}

// Uniform cubic B-spline. The weights at -1, 0 and 1 are 1/6, 4/6 and 1/6, so it smooths even
// where samples coincide with the target.
float Cubic(float x, float)
{
    if (x < -2.0f)
        return 0.0f;
    if (x < -1.0f) {
        const float t = x + 2.0f;
        return t * t * t / 6.0f;
    }
    if (x < 1.0f)
        return ((3.0f * std::fabs(x) - 6.0f) * x * x + 4.0f) / 6.0f;
    if (x < 2.0f) {
        const float t = 2.0f - x;
        return t * t * t / 6.0f;
    }
    return 0.0f;
}

// The weight is 1 at 0 and 0 at other whole distances, so unshifted samples are reproduced.
// Between 1 and 2 it is negative (-0.0625 at 1.5), so results can overshoot the source range.
float Catrom(float x, float)
{
    if (x < -2.0f)
        return 0.0f;
    if (x < -1.0f)
        return 0.5f * (((5.0f + x) * x + 8.0f) * x + 4.0f);
    if (x < 1.0f)
        return 0.5f * ((3.0f * std::fabs(x) - 5.0f) * x * x + 2.0f);
    if (x < 2.0f)
        return 0.5f * (((5.0f - x) * x - 8.0f) * x + 4.0f);
    return 0.0f;
}

// The two pieces meet at |x| = 1 with 1/18; with 8/9 at the centre, the weights at -1, 0 and 1 add
// up to 1.
float Mitchell(float x, float)
{
    if (x < -2.0f || x >= 2.0f)
        return 0.0f;
    const double a = std::fabs(double(x));
    if (x < -1.0f || x >= 1.0f)
        return float(((-0.3888888888888889 * a + 2.0) * a - 3.3333333333333335) * a + 1.7777777777777777);
    return float((1.1666666666666667 * a - 2.0) * double(x) * x + 0.8888888888888888);
}

float Lanczos_2(float x, float)
{
    if (std::fabs(x) >= 2.0f)
        return 0.0f;
    return float(sinc(x) * sinc(x / 2.0));
}

float Lanczos_3(float x, float)
{
    if (std::fabs(x) >= 3.0f)
        return 0.0f;
    return float(sinc(x) * sinc(x / 3.0));
}

float BlackmanSinc(float x, float support)
{
    // The window is stretched over the whole support, which must not be 0: x = 2 with support 4
    // gives w = 0.5 and a window of 0.34.
    const double w = double(x) / support;
    if (w < -1.0 || w > 1.0)
        return 0.0f;
    return float(blackmanWindow(w) * sinc(x));
}

float BlackmanBessel(float x, float support)
{
    const double w = double(x) / support;
    if (w < -1.0 || w > 1.0)
        return 0.0f;
    return float(blackmanWindow(w) * Bessel(x, support));
}

float Bessel(float x, float)
{
    // The result is J1(pi x) / (2x), whose limit at 0 is pi / 4; returning it directly avoids 0/0.
    // This function has no cut-off of its own, BlackmanBessel applies one.
    if (x == 0.0f)
        return 0.7853982f;
    const double t = kPi * x;
    const double j1 = std::fabs(t) < 8.0 ? double(besselJ1Small(float(t))) : besselJ1Large(t);
    return float(j1 / (2.0 * x));
}

void setupFilter(int type, ZvImageFilterKernel &kernel, float &support)
{
    kernel = Cubic;
    support = 2.0f;
    // One unsigned comparison rejects both ends: type 0 wraps to a huge value and 17 becomes 16.
    // The Cubic kernel and support 2 set above then stand.
    if (unsigned(type - 1) > 15u)
        return;
    switch (type) {
    case FilterBox:
        kernel = Box;
        support = 0.5f;
        break;
    case FilterTriangle:
        kernel = Triangle;
        support = 1.0f;
        break;
    case FilterHermite:
        kernel = Hermite;
        support = 1.0f;
        break;
    case FilterHanning:
        kernel = Hanning;
        support = 1.0f;
        break;
    case FilterHamming:
        kernel = Hamming;
        support = 1.0f;
        break;
    case FilterBlackman:
        kernel = Blackman;
        support = 1.0f;
        break;
    case FilterGaussian:
        kernel = Gaussian;
        support = 1.25f;
        break;
    case FilterGaussian2:
        kernel = Gaussian_2;
        support = 1.0f;
        break;
    case FilterQuadratic:
        kernel = Quadratic;
        support = 1.5f;
        break;
    case FilterCubic:
        kernel = Cubic;
        support = 2.0f;
        break;
    case FilterCatrom:
        kernel = Catrom;
        support = 2.0f;
        break;
    case FilterMitchell:
        kernel = Mitchell;
        support = 2.0f;
        break;
    case FilterLanczos2:
        kernel = Lanczos_2;
        support = 2.0f;
        break;
    case FilterLanczos3:
        kernel = Lanczos_3;
        support = 3.0f;
        break;
    case FilterBlackmanBessel:
        kernel = BlackmanBessel;
        support = 3.2383f;
        break;
    case FilterBlackmanSinc:
        kernel = BlackmanSinc;
        support = 4.0f;
        break;
    default: break;
    }
}

// A stored text that is not a number converts to 0, which setupFilter() turns into Cubic, not into
// the Mitchell default used when the key is absent.
int settingsFilterType() { return QSettings().value(QStringLiteral("image/filter"), int(FilterMitchell)).toInt(); }
