#include "core/zvimagegamma.h"
#include "core/zvpixelcodec.h"

#include <QRandomGenerator>
#include <QtTest>

#include "support/testsettings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
float nextUp(float v) { return std::nextafter(v, 10.0f); }
float nextDown(float v) { return std::nextafter(v, -10.0f); }
} // namespace

// The table encoders must give exactly what the power-function encoders give.
class TestZvPixelCodec : public QObject
{
    Q_OBJECT
private slots:
    void encode8MatchesPower()
    {
        for (int k = 0; k < 256; ++k) {
            // The value that decodes from k sits well inside its code.
            const float v = ZvImageGamma::decodeTable(ZvImageFormat8)[k];
            QCOMPARE(int(ZvPixelCodec::encode8(v)), k);
        }
        QRandomGenerator rng(7);
        for (int i = 0; i < 200000; ++i) {
            const float v = float(rng.generateDouble() * 1.2 - 0.1);
            QCOMPARE(int(ZvPixelCodec::encode8(v)), int(ZvImage::encode8(v)));
            QCOMPARE(int(ZvPixelCodec::encode8(nextUp(v))), int(ZvImage::encode8(nextUp(v))));
        }
    }

    void encodeAtCodeBoundaries()
    {
        // Walk to every boundary of the 8-bit code and test both sides.
        float v = 1e-7f;
        int last = ZvImage::encode8(v);
        while (v < 1.0f) {
            const float n = nextUp(v) + (v * 1e-4f);
            const int code = ZvImage::encode8(n);
            if (code != last) {
                // bisect to the exact boundary
                float lo = v, hi = n;
                while (nextUp(lo) < hi) {
                    const float mid = lo + (hi - lo) / 2;
                    if (mid <= lo || mid >= hi)
                        break;
                    (ZvImage::encode8(mid) == last ? lo : hi) = mid;
                }
                QCOMPARE(int(ZvPixelCodec::encode8(lo)), int(ZvImage::encode8(lo)));
                QCOMPARE(int(ZvPixelCodec::encode8(hi)), int(ZvImage::encode8(hi)));
                QCOMPARE(int(ZvPixelCodec::encode8(nextDown(hi))), int(ZvImage::encode8(nextDown(hi))));
                last = code;
            }
            v = n;
        }
    }

    void encode16MatchesPower()
    {
        const float *table = ZvImageGamma::decodeTable(ZvImageFormat16);
        for (int k = 0; k < 65536; ++k)
            QCOMPARE(int(ZvPixelCodec::encode16(table[k])), int(ZvImage::encode16(table[k])));
        QRandomGenerator rng(11);
        for (int i = 0; i < 300000; ++i) {
            // Dense near 0, where the curve is steepest.
            const float v = float(std::pow(rng.generateDouble(), 4.0) * 1.1);
            QCOMPARE(int(ZvPixelCodec::encode16(v)), int(ZvImage::encode16(v)));
        }
    }

    void specialValues()
    {
        QCOMPARE(int(ZvPixelCodec::encode8(-1.0f)), 0);
        QCOMPARE(int(ZvPixelCodec::encode8(std::nanf(""))), 0);
        QCOMPARE(int(ZvPixelCodec::encode8(5.0f)), 255);
        QCOMPARE(int(ZvPixelCodec::encode16(std::numeric_limits<float>::infinity())), 65535);
        QCOMPARE(int(ZvPixelCodec::encode16(-0.0f)), 0);
    }

    void encodeRowAsSetPixelGamma()
    {
        const float px[8] = { 0.5f, 0.25f, 1.5f, 0.5f, -0.2f, 0.0001f, 0.9f, 1.2f };
        for (ZvImageFormat f : { ZvImageFormat8, ZvImageFormat16, ZvImageFormatFloat }) {
            ZvImage image(2, 1, f, ZvColor(0, 0, 0, 0));
            image.setPixelGammaPreLocked(0, 0, px[0], px[1], px[2], px[3]);
            image.setPixelGammaPreLocked(1, 0, px[4], px[5], px[6], px[7]);
            QByteArray bytes(2 * image.pixelBytes(), 0);
            ZvPixelCodec::encodeGamma(px, 2, reinterpret_cast<uchar *>(bytes.data()), f);
            QCOMPARE(bytes, QByteArray(reinterpret_cast<const char *>(image.data(0, 0, false)), bytes.size()));
        }
    }

    // A whole 8-bit row goes through the vector code where the processor has
    // it, single pixels through the plain loop: the same bytes for values on
    // and beside every code's edges, out of range, not numbers, and alphas on
    // the rounding ties (a float sum would round 0.5 + 0.49999997 up).
    void rowEncodeMatchesSinglePixels()
    {
        const float *table = ZvImageGamma::decodeTable(ZvImageFormat8);
        const float inf = std::numeric_limits<float>::infinity();
        std::vector<float> colours = { 0.0f, -0.0f, -1.0f, 1.0f, 1.5f, inf, -inf, std::nanf(""), 1e-30f, 1e-7f };
        for (int k = 0; k < 256; ++k)
            for (float v : { table[k], (table[k] + (k < 255 ? table[k + 1] : 1.0f)) / 2 })
                colours.insert(colours.end(), { nextDown(v), v, nextUp(v) });
        std::vector<float> alphas = { 0.0f, -0.5f, 1.0f, 2.0f, inf, std::nanf(""), 0.49999997f / 256.0f };
        for (int k = 0; k <= 256; ++k)
            for (float v : { k / 256.0f, (k + 0.5f) / 256.0f })
                alphas.insert(alphas.end(), { nextDown(v), v, nextUp(v) });
        QRandomGenerator rng(5);
        std::vector<float> row;
        for (int i = 0; i < 40000; ++i) {
            // Dense near 0, where the codes are closest in linear light; three colours and an alpha.
            for (int c = 0; c < 3; ++c)
                row.push_back(i < 8000 ? colours[size_t(rng.bounded(int(colours.size())))]
                                       : float(std::pow(rng.generateDouble(), 4.0) * 1.1 - 0.01));
            row.push_back(alphas[size_t(i) % alphas.size()]);
        }
        const int n = int(row.size() / 4);
        std::vector<uchar> whole(size_t(n) * 4u), one(4);
        ZvPixelCodec::encodeGamma(row.data(), n, whole.data(), ZvImageFormat8);
        for (int i = 0; i < n; ++i) {
            ZvPixelCodec::encodeGamma(row.data() + 4 * i, 1, one.data(), ZvImageFormat8);
            QVERIFY2(std::memcmp(one.data(), whole.data() + 4 * i, 4) == 0, qPrintable(QString::number(i)));
        }
    }

    // A whole row goes through the vector code where the processor has it,
    // single pixels through the plain loop: the same floats, bit for bit, and
    // nothing written between the pixels of a strided row.
    void rowDecodeMatchesSinglePixels_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("stride");
        QTest::newRow("weighted") << int(ZvPixelCodec::AlphaWeighted) << 4;
        QTest::newRow("weighted, pairs") << int(ZvPixelCodec::AlphaWeighted) << 8;
        QTest::newRow("raw, quads") << int(ZvPixelCodec::AlphaRaw) << 16;
        QTest::newRow("stored") << int(ZvPixelCodec::AlphaStored) << 4;
    }
    void rowDecodeMatchesSinglePixels()
    {
        QFETCH(int, alpha);
        QFETCH(int, stride);
        // Every colour value with every alpha, in runs of opaque and mixed pixels; an odd count leaves a tail.
        const int n = 65536 + 3;
        std::vector<uchar> src(size_t(n) * 4u);
        for (int i = 0; i < n; ++i) {
            src[4 * size_t(i)] = uchar(i);
            src[4 * size_t(i) + 1] = uchar(i * 7);
            src[4 * size_t(i) + 2] = uchar(255 - i);
            src[4 * size_t(i) + 3] = (i / 64) % 3 == 0 ? 255 : uchar(i >> 8);
        }
        const float gap = -7.0f;
        std::vector<float> row(size_t(n) * size_t(stride), gap), one(4);
        const auto mode = ZvPixelCodec::AlphaScale(alpha);
        ZvPixelCodec::decodeLinear(src.data(), ZvImageFormat8, n, row.data(), mode, stride);
        for (int i = 0; i < n; ++i) {
            ZvPixelCodec::decodeLinear(src.data() + 4 * i, ZvImageFormat8, 1, one.data(), mode);
            const float *got = row.data() + size_t(i) * size_t(stride);
            QVERIFY2(std::memcmp(one.data(), got, 16) == 0, qPrintable(QString::number(i)));
            for (int g = 4; g < stride; ++g)
                QCOMPARE(got[g], gap);
        }
    }

    void decodeScales()
    {
        const uchar p[4] = { 0, 255, 128, 128 };
        float out[4];
        // Weighted: alpha is a / 255 and the colours are multiplied by it.
        ZvPixelCodec::decodeLinear(p, ZvImageFormat8, 1, out, ZvPixelCodec::AlphaWeighted);
        QCOMPARE(out[3], 128.0f / 255.0f);
        QCOMPARE(out[1], 1.0f * (128.0f / 255.0f));
        QCOMPARE(out[0], 0.0f);
        const quint16 opaque16[4] = { 0, 65535, 0, 65535 };
        ZvPixelCodec::decodeLinear(reinterpret_cast<const uchar *>(opaque16), ZvImageFormat16, 1, out,
                                   ZvPixelCodec::AlphaWeighted);
        QCOMPARE(out[1], 1.0f);
        QCOMPARE(out[3], 1.0f);
        ZvPixelCodec::decodeLinear(p, ZvImageFormat8, 1, out, ZvPixelCodec::AlphaRaw);
        QCOMPARE(out[3], 0.5f);
        ZvPixelCodec::decodeRaw(p, ZvImageFormat8, 1, out);
        QCOMPARE(out[1], 255.0f / 256.0f);
    }
};

QTEST_GUILESS_MAIN(TestZvPixelCodec)
#include "tst_zvpixelcodec.moc"
