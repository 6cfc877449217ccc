/*
 * Runs the optimizer on small problems whose answer is known and counts what it does to them. The
 * optimizer works on clones of the start values, varies and evaluates these, and writes the best
 * result back into the first start set. A counter object shared by a start set and its clones
 * records evaluations, variations, copies and live objects, so the tests can check the amount of
 * work and the release of copies as well as the result. The random generators have fixed seeds,
 * which keeps the runs repeatable.
 */
#include "optimizer/zvoptimizer.h"
#include "optimizer/zvoptimizervalues.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

// Held through a shared pointer by an object and all its copies, so the numbers cover the whole
// family and can still be read after the copies are gone.
struct Counters
{
    int initialEvaluations = 0;
    int evaluations = 0;
    int variations = 0;
    int clones = 0;
    int live = 0;
};

// Toy problem: find (3, -1) on a paraboloid; vary moves each parameter by up to amount.
class Paraboloid : public ZvOptimizerValues
{
public:
    Paraboloid(double x, double y, std::shared_ptr<Counters> counters, quint32 seed = 7)
        : x(x)
        , y(y)
        , counters(std::move(counters))
        , random(seed)
    {
        // The parameter of the same name has been moved from and is null here, so the member has
        // to be reached through this.
        ++this->counters->live;
    }
    Paraboloid(const Paraboloid &o)
        : ZvOptimizerValues(o)
        , x(o.x)
        , y(o.y)
        , counters(o.counters)
        , random(o.random)
    {
        ++counters->live;
        // Copies of one object would otherwise all continue the same random sequence. Drawing from
        // the copied generator yields the same number for each copy of an unchanged original, so
        // the clone count is mixed in to tell them apart.
        random.seed(random.generate() ^ quint32(++counters->clones));
    }
    ~Paraboloid() override { --counters->live; }

    void evaluate(bool initial) override
    {
        ++counters->evaluations;
        if (initial)
            ++counters->initialEvaluations;
        score = (x - 3) * (x - 3) + (y + 1) * (y + 1);
    }
    void vary(double amount) override
    {
        ++counters->variations;
        // generateDouble lies in [0, 1), so the step lies in [-4 * amount, 4 * amount); an amount
        // of 0.5 moves x by at most 2.
        x += (random.generateDouble() * 2 - 1) * amount * 4;
        y += (random.generateDouble() * 2 - 1) * amount * 4;
    }
    ZvOptimizerValues *clone() const override { return new Paraboloid(*this); }
    void assignFrom(const ZvOptimizerValues *other) override
    {
        // Needs other to be a Paraboloid or derived from it, as the cast is unchecked. The
        // generator and the counters are left out, so the receiver keeps its own random sequence.
        const auto *o = static_cast<const Paraboloid *>(other);
        x = o->x;
        y = o->y;
        score = o->score;
    }

    double x;
    double y;
    std::shared_ptr<Counters> counters;
    QRandomGenerator random;
};

// Every candidate scores the same (or worse): nothing may replace the start values.
class Flat : public Paraboloid
{
public:
    using Paraboloid::Paraboloid;
    bool worse = false;
    void evaluate(bool initial) override
    {
        ++counters->evaluations;
        if (initial)
            ++counters->initialEvaluations;
        // The added 1e-9 keeps a worse candidate strictly above 1.0 even when x is 0.
        score = initial ? 1.0 : (worse ? 1.0 + qAbs(x) + 1e-9 : 1.0);
    }
    // Without this override the clones would be plain Paraboloid objects and would score by
    // distance again.
    ZvOptimizerValues *clone() const override { return new Flat(*this); }
};

} // namespace

class TstZvOptimizer : public QObject
{
    Q_OBJECT
private slots:
    void findsMinimum();
    void twoStartSets();
    void noImprovementKeepsStart_data();
    void noImprovementKeepsStart();
};

void TstZvOptimizer::findsMinimum()
{
    auto counters = std::make_shared<Counters>();
    {
        Paraboloid values(-4, 5, counters);
        ZvOptimizer optimizer;
        optimizer.optimize(&values);
        QVERIFY2(values.score < 1e-3, qPrintable(QString::number(values.score)));
        QVERIFY(qAbs(values.x - 3) < 0.05);
        QVERIFY(qAbs(values.y + 1) < 0.05);
        // Shows that the score handed back belongs to the parameters handed back with it.
        QCOMPARE(values.score, (values.x - 3) * (values.x - 3) + (values.y + 1) * (values.y + 1));
        QCOMPARE(counters->initialEvaluations, 1);
        // One initial evaluation of the start set plus one after each of the 500 variations.
        QCOMPARE(counters->evaluations, 501);
        QCOMPARE(counters->variations, 500);
        QCOMPARE(counters->clones, 11); // ten members and the best set, all from the one start set
        QCOMPARE(counters->live, 1);    // the working copies are released
    }
}

void TstZvOptimizer::twoStartSets()
{
    auto firstCounters = std::make_shared<Counters>();
    auto secondCounters = std::make_shared<Counters>();
    Paraboloid first(10, 10, firstCounters, 1);
    Paraboloid second(3.2, -1.1, secondCounters, 2);
    ZvOptimizer optimizer;
    optimizer.optimize(&first, &second);
    // The 11 copies of a run are shared out between the two start sets, 7 + 4.
    QCOMPARE(firstCounters->clones, 7);
    QCOMPARE(secondCounters->clones, 4);
    QCOMPARE(secondCounters->initialEvaluations, 0);
    // The start scores are 49 + 121 = 170 and 0.04 + 0.01 = 0.05, so the bound also demands
    // progress beyond the better set.
    QVERIFY(first.score < 1e-2); // the good second start set leads the search
    QCOMPARE(second.x, 3.2);     // the second start set itself is left alone
}

void TstZvOptimizer::noImprovementKeepsStart_data()
{
    QTest::addColumn<bool>("worse");
    QTest::newRow("equal scores") << false;
    QTest::newRow("worse scores") << true;
}

void TstZvOptimizer::noImprovementKeepsStart()
{
    QFETCH(bool, worse);
    auto counters = std::make_shared<Counters>();
    Flat values(0.25, 0.5, counters);
    values.worse = worse;
    ZvOptimizer optimizer;
    optimizer.optimize(&values);
    // With equal scores x and y would drift if a tie counted as an improvement; only a strictly
    // lower score may replace the start values.
    QCOMPARE(values.x, 0.25);
    QCOMPARE(values.y, 0.5);
    QCOMPARE(values.score, 1.0);
    QCOMPARE(counters->evaluations, 501);
}

QTEST_GUILESS_MAIN(TstZvOptimizer)
#include "tst_zvoptimizer.moc"
