// Owner lookup and ancestor search per element, as the script generator asks them
// for every element: the per-call cost must not grow with the skin.
#include "config/zvconfigmaps.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementtext.h"
#include "skin/skin.h"
#include "skin/skinelement.h"

#include <QQueue>

#include <benchmark/benchmark.h>

namespace {

struct Fixture
{
    QSharedPointer<Skin> skin;
    // Holds only the text elements; the cloner and the containers are reached through the skin.
    QList<QSharedPointer<SkinElement>> leaves;
};

// Containers of ten, four levels below a cloner, until count elements exist.
Fixture build(int count)
{
    initConfigMaps();
    Fixture f;
    f.skin.reset(new Skin());
    f.skin->selfRef = f.skin;
    f.skin->clear();
    auto add = [&f](SkinElement *made, const QSharedPointer<SkinElement> &parent) {
        // Takes ownership of the raw pointer, so an element may pass through here only once: a
        // second, separate shared pointer to it would delete it twice.
        QSharedPointer<SkinElement> e(made);
        e->self = e;
        parent->addElement(e);
        return e;
    };
    QSharedPointer<SkinElement> cloner = add(new SkinElementCloner(f.skin), f.skin->root);
    // The root and the cloner already count towards the total.
    int made = 2;
    while (made < count) {
        QSharedPointer<SkinElement> parent = cloner;
        // A full round adds 14 elements: four nested containers, then ten texts in the innermost.
        // For 500, 35 rounds make 490 of the 498 still needed, and the last adds four containers
        // and four texts: 354 leaves. Below 7 there are no leaves, and the benchmarks' modulo
        // would divide by zero.
        for (int level = 0; level < 4 && made < count; ++level, ++made)
            parent = add(new SkinElementContainer(f.skin), parent);
        for (int i = 0; i < 10 && made < count; ++i, ++made)
            f.leaves << add(new SkinElementText(f.skin), parent);
    }
    return f;
}

// The walk from the root that each call used to make.
QSharedPointer<SkinElement> breadthFirst(const Skin &skin, SkinElement *element)
{
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(skin.root);
    while (!queue.isEmpty()) {
        QSharedPointer<SkinElement> e = queue.dequeue();
        if (e.data() == element)
            return e;
        for (const auto &child : qAsConst(e->children))
            queue.enqueue(child);
    }
    // Null when the element is not below the root.
    return QSharedPointer<SkinElement>();
}

void BM_OwnerLookup(benchmark::State &state)
{
    const Fixture f = build(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.skin->getSkinElementSPtr(f.leaves.at(i).data()));
        // The stride of 97 shares no factor with 354, 3570 or 35710 leaves, so each leaf is
        // visited once before any repeats.
        i = (i + 97) % f.leaves.size();
    }
}

void BM_FindParentOfType(benchmark::State &state)
{
    const Fixture f = build(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // The cloner is five parents above each leaf, whatever the skin's size.
        benchmark::DoNotOptimize(f.leaves.at(i)->findParentOfType<SkinElementCloner>());
        i = (i + 97) % f.leaves.size();
    }
}

void BM_BreadthFirstWalk(benchmark::State &state)
{
    const Fixture f = build(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(breadthFirst(*f.skin, f.leaves.at(i).data()));
        i = (i + 97) % f.leaves.size();
    }
}

} // namespace

BENCHMARK(BM_OwnerLookup)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK(BM_FindParentOfType)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK(BM_BreadthFirstWalk)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK_MAIN();
