/*
 * Checks the resampling kernels by value, the table that turns a filter number into a kernel and
 * its support, and the filter a new image starts with. The data-driven slots pass each number
 * through setupFilter, so a row covers both the choice of kernel and its result. The last slot
 * writes a setting to the shared QSettings store, which is emptied when the run ends.
 */
#include "core/filterfunctions.h"
#include "core/zvimage.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtTest>

#include "support/testsettings.h"

#include <cmath>

class TestFilterFunctions : public QObject
{
    Q_OBJECT
private slots:
    // The application name is part of where a default QSettings keeps its entries, so it has to be
    // set before the first one is created.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("tst_filterfunctions")); }
    void cleanupTestCase() { QSettings().clear(); }

    void values_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("expected");
        // The box is half open: -0.5 still counts and 0.5 does not, so a sample midway between two
        // pixels is taken once, not twice.
        QTest::newRow("box -0.5") << 1 << -0.5f << 1.0f;
        QTest::newRow("box 0.5") << 1 << 0.5f << 0.0f;
        QTest::newRow("triangle 1") << 2 << 1.0f << 0.0f;
        QTest::newRow("triangle -0.25") << 2 << -0.25f << 0.75f;
        QTest::newRow("hermite -1") << 3 << -1.0f << 0.0f;
        QTest::newRow("hermite 0.5") << 3 << 0.5f << 0.5f;
        QTest::newRow("hanning 1") << 4 << 1.0f << 0.0f;
        QTest::newRow("hamming 1") << 5 << 1.0f << 0.08f;
        QTest::newRow("blackman 0") << 6 << 0.0f << 1.0f;
        QTest::newRow("blackman 1") << 6 << 1.0f << 0.0f;
        QTest::newRow("gaussian 0") << 7 << 0.0f << 0.7978846f;
        QTest::newRow("gaussian2 0") << 8 << 0.0f << 0.3989423f;
        QTest::newRow("quadratic 0") << 9 << 0.0f << 0.75f;
        QTest::newRow("quadratic 1") << 9 << 1.0f << 0.125f;
        QTest::newRow("cubic 0") << 10 << 0.0f << 2.0f / 3.0f;
        QTest::newRow("cubic 1") << 10 << 1.0f << 1.0f / 6.0f;
        QTest::newRow("catrom 0") << 11 << 0.0f << 1.0f;
        QTest::newRow("catrom 1") << 11 << 1.0f << 0.0f;
        QTest::newRow("catrom -1") << 11 << -1.0f << 0.0f;
        // The outer lobe is negative: 0.5 * (4 + 1.5 * (-8 + 1.5 * (5 - 1.5))) = 0.5 * (4 - 4.125)
        // = -0.0625.
        QTest::newRow("catrom 1.5") << 11 << 1.5f << -0.0625f;
        QTest::newRow("mitchell 0") << 12 << 0.0f << 8.0f / 9.0f;
        QTest::newRow("mitchell 1") << 12 << 1.0f << 1.0f / 18.0f;
        QTest::newRow("mitchell -1") << 12 << -1.0f << 1.0f / 18.0f;
        QTest::newRow("mitchell 2") << 12 << 2.0f << 0.0f;
        QTest::newRow("lanczos2 0") << 13 << 0.0f << 1.0f;
        QTest::newRow("lanczos2 1") << 13 << 1.0f << 0.0f;
        QTest::newRow("lanczos3 0") << 14 << 0.0f << 1.0f;
        QTest::newRow("lanczos3 3") << 14 << 3.0f << 0.0f;
        QTest::newRow("blackmanbessel 0") << 15 << 0.0f << float(M_PI / 4);
        QTest::newRow("blackmansinc 0") << 16 << 0.0f << 1.0f;
        QTest::newRow("blackmansinc 4") << 16 << 4.0f << 0.0f;
    }
    void values()
    {
        QFETCH(int, type);
        QFETCH(float, x);
        QFETCH(float, expected);
        ZvImageFilterKernel kernel;
        float support;
        setupFilter(type, kernel, support);
        // The expected values are rounded decimals or float fractions, so a small absolute
        // tolerance is used; a relative one would be useless for the rows that expect 0.
        QVERIFY(std::fabs(kernel(x, support) - expected) < 2e-6f);
    }

    void mitchellContinuousAtOne()
    {
        // The kernel is made of pieces that meet at 1 and end at 2. A wrong coefficient in one
        // piece would show as a jump between these close neighbours.
        QVERIFY(std::fabs(Mitchell(0.99999f, 2) - Mitchell(1.0f, 2)) < 1e-4f);
        QVERIFY(std::fabs(Mitchell(1.99999f, 2)) < 1e-5f);
    }

    void bessel_data()
    {
        QTest::addColumn<float>("x");
        QTest::newRow("0.3") << 0.3f;
        QTest::newRow("1.7") << 1.7f;
        QTest::newRow("2.4 (t >= 8)") << 2.4f;
        QTest::newRow("-3.1") << -3.1f;
    }
    void bessel()
    {
        QFETCH(float, x);
        // The reference is J1(pi * |x|) / (2 * |x|), computed in double. It divides by zero at x =
        // 0, so the limit there, pi / 4 = 0.7853982, is compared on its own below.
        const double expected = std::cyl_bessel_j(1.0, M_PI * std::fabs(x)) / (2.0 * std::fabs(x));
        QVERIFY2(std::fabs(Bessel(x, 0) - expected) < 1e-5, qPrintable(QString::number(Bessel(x, 0))));
        QCOMPARE(Bessel(0.0f, 0), 0.7853982f);
    }

    void setupFilterTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<quintptr>("kernel");
        QTest::addColumn<float>("support");
        // The numbers 0, 17 and -3 lie outside 1 to 16 and must give the same cubic kernel as 10,
        // so a bad stored number still yields a usable filter. Kernels travel as quintptr because
        // a function pointer is not a ready-made column type.
        QTest::newRow("0") << 0 << quintptr(&Cubic) << 2.0f;
        QTest::newRow("10") << 10 << quintptr(&Cubic) << 2.0f;
        QTest::newRow("17") << 17 << quintptr(&Cubic) << 2.0f;
        QTest::newRow("-3") << -3 << quintptr(&Cubic) << 2.0f;
        QTest::newRow("1") << 1 << quintptr(&Box) << 0.5f;
        QTest::newRow("7") << 7 << quintptr(&Gaussian) << 1.25f;
        QTest::newRow("9") << 9 << quintptr(&Quadratic) << 1.5f;
        QTest::newRow("12") << 12 << quintptr(&Mitchell) << 2.0f;
        QTest::newRow("14") << 14 << quintptr(&Lanczos_3) << 3.0f;
        QTest::newRow("15") << 15 << quintptr(&BlackmanBessel) << 3.2383f;
        QTest::newRow("16") << 16 << quintptr(&BlackmanSinc) << 4.0f;
    }
    void setupFilterTable()
    {
        QFETCH(int, type);
        QFETCH(quintptr, kernel);
        QFETCH(float, support);
        ZvImageFilterKernel k = nullptr;
        float s = 0;
        setupFilter(type, k, s);
        QCOMPARE(quintptr(k), kernel);
        QCOMPARE(s, support);
    }

    // The stored filter number is readable through settingsFilterType, but a new image starts with
    // Mitchell and support 2 whatever it says.
    void newImagesIgnoreTheSetting()
    {
        QSettings().setValue(QStringLiteral("image/filter"), 3);
        ZvImage image;
        QCOMPARE(quintptr(image.m_filterKernel), quintptr(&Mitchell));
        QCOMPARE(image.m_filterSupport, 2.0f);
        QCOMPARE(settingsFilterType(), 3);
    }
};

QTEST_GUILESS_MAIN(TestFilterFunctions)
#include "tst_filterfunctions.moc"
