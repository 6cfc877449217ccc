/*
 * Searches for a low score by changing ten clones at random over 50 passes, 500 trials in all.
 * best holds the lowest score met so far, and members that fail to beat it are partly reset to it
 * or to one another. The caller's set is overwritten only at the end, and second is only cloned.
 */
#include "optimizer/zvoptimizer.h"
#include "optimizer/zvoptimizervalues.h"
#include "system/zvcommonlog.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <array>
#include <memory>

ZvOptimizer::ZvOptimizer(QObject *parent)
    : QObject(parent)
{
}

void ZvOptimizer::optimize(ZvOptimizerValues *values, ZvOptimizerValues *second)
{
    if (!values)
        return;
    if (!second)
        second = values;

    // Must come before the cloning: best takes its score from here, so the result is never worse
    // than the start values.
    values->evaluate(true);
    QElapsedTimer timer;
    timer.start();

    constexpr int kPopulation = 10;
    constexpr int kPasses = 50;
    std::array<std::unique_ptr<ZvOptimizerValues>, kPopulation> members;
    for (int i = 0; i < kPopulation; ++i) {
        const bool fromSecond = (i % 2 == 1) && i < 8; // members 1, 3, 5, 7
        members[i].reset((fromSecond ? second : values)->clone());
    }
    std::unique_ptr<ZvOptimizerValues> best(values->clone());

    QRandomGenerator *random = QRandomGenerator::global();
    for (int n = kPasses; n >= 1; --n) {
        // The step falls with the square of the pass: 1 at n = 50, 0.25 at n = 25 and 0.0004 at n
        // = 1.
        const double amount = double(n * n) / double(kPasses * kPasses);
        for (int i = 0; i < kPopulation; ++i) {
            ZvOptimizerValues *member = members[i].get();
            member->vary(amount);
            member->evaluate(false);
            // A tie is no improvement. A member that does improve keeps its new values for the
            // next pass.
            if (best->score > member->score) {
                best->assignFrom(member);
                continue;
            }
            switch (random->bounded(3)) {
            case 0: member->assignFrom(best.get()); break;
            case 1: {
                const int j = int(random->bounded(kPopulation));
                // Drawing its own index leaves the member as it is and spares assignFrom a copy
                // onto itself.
                if (j != i)
                    member->assignFrom(members[j].get());
                break;
            }
            default: break; // keeps its values
            }
        }
    }

    values->assignFrom(best.get());
    qCDebug(zvCommonLog) << "Optimizer time " << timer.elapsed() << " ms";
}
