// The skin search engine on a large skin: a whole run under Everywhere against a plain walk that reads
// each searched field once, and the renaming of pasted ids in one pass against one pass per id.
#include "benchsearchskin.h"

#include "skineditor/search/zvskinsearch.h"

#include <benchmark/benchmark.h>

namespace {

// No hits, hits in a tenth of the elements (their notes), hits in every element (their ids).
const char *const terms[] = { "zqxjv", "tenthmark", "elem" };

QSharedPointer<SkinModel2> &bigSkin()
{
    static QSharedPointer<SkinModel2> model = benchsearch::makeSkin();
    return model;
}

void BM_SearchEverywhere(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkin();
    ZvSkinSearch engine(model);
    engine.term = QString::fromLatin1(terms[state.range(0)]);
    qsizetype hits = 0;
    for (auto _ : state) {
        QList<QList<SearchResult *>> groups = engine.searchDocument();
        state.PauseTiming();
        hits = 0;
        for (const QList<SearchResult *> &group : groups) {
            hits += group.size();
            qDeleteAll(group);
        }
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits);
}

// The floor: the same fields, read once each and compared, with no simplifying, no results.
template <typename F> void forEachField(const SkinElement &e, F &&f)
{
    f(e.id);
    f(e.notes);
    f(e.hotspotProxy);
    f(e.cssClasses);
    f(e.cssStyles);
    f(e.cssStylesInner);
    for (const QSharedPointer<SkinElementAction> &a : e.actions) {
        f(a->actionTarget);
        f(a->actionValue);
        f(a->actionValue2);
        f(a->actionVariableName);
        for (const QSharedPointer<SkinElementLogicExpression> &x : a->filterExpressions) {
            for (const QSharedPointer<SkinElementLogicCondition> &c : x->conditions) {
                f(c->variableName);
                f(c->compareValue);
            }
        }
    }
    for (const QSharedPointer<SkinElementLogicBlock> &b : e.logicBlocks) {
        for (const QSharedPointer<SkinElementLogicExpression> &x : b->expressions) {
            f(x->newValue);
            for (const QSharedPointer<SkinElementLogicCondition> &c : x->conditions) {
                f(c->variableName);
                f(c->compareValue);
            }
        }
    }
    if (auto *t = dynamic_cast<const SkinElementText *>(&e))
        f(t->text);
    if (auto *c = dynamic_cast<const SkinElementCloner *>(&e)) {
        for (const QString &tag : c->clonerFilterTags)
            f(tag);
        for (const QString &row : c->clonerTableContent)
            f(row);
    }
    if (auto *m = dynamic_cast<const SkinElementMarker *>(&e)) {
        f(m->normalCloneId);
        f(m->activeCloneId);
        f(m->nodeId);
    }
    if (auto *v = dynamic_cast<const SkinElementVideo *>(&e)) {
        f(v->fileOrUrl);
        f(v->posterFile);
    }
    if (auto *x = dynamic_cast<const SkinElementExternal *>(&e))
        f(x->url);
    if (auto *p = dynamic_cast<const SkinElementPdf *>(&e))
        f(p->pdfFile);
    if (auto *c = dynamic_cast<const SkinElementCode *>(&e))
        f(c->code);
}

void BM_PlainWalk(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkin();
    const QString term = QString::fromLatin1(terms[state.range(0)]);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QSharedPointer<SkinElement> &e : ZvSkinSearch::breadthFirst(model->root->children))
            forEachField(*e, [&](const QString &field) { hits += field.contains(term, Qt::CaseInsensitive); });
        for (const SkinVariable *v : std::as_const(model->variables)) {
            hits += v->name.contains(term, Qt::CaseInsensitive) + v->description.contains(term, Qt::CaseInsensitive) +
                    v->initValue.contains(term, Qt::CaseInsensitive);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["fields hit"] = double(hits);
}

// Pasted elements whose ids all clash with the document's, and the map of their new ids.
struct Paste
{
    QList<QSharedPointer<SkinElement>> topLevel;
    QMap<QString, QString> ids;
};

Paste makePaste(const QSharedPointer<SkinModel2> &model, int count)
{
    Paste paste;
    for (const QSharedPointer<SkinElement> &e : benchsearch::addElements(model, {}, 0, count, 4242u)) {
        if (!e->parent)
            paste.topLevel.append(e);
        paste.ids.insert(e->id, e->id + QStringLiteral("_1"));
    }
    return paste;
}

void BM_ReplaceElementIds(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkin();
    const int count = int(state.range(0));
    Paste paste;
    for (auto _ : state) {
        state.PauseTiming();
        paste = makePaste(model, count); // the last paste is freed here, untimed
        state.ResumeTiming();
        ZvSkinSearch engine(model);
        engine.replaceElementIds(paste.ids, paste.topLevel);
    }
    state.SetComplexityN(count);
}

// One pass over the subtrees per old id, each running the element-reference search in place.
void BM_ReplaceElementIdsPairwise(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = bigSkin();
    const int count = int(state.range(0));
    Paste paste;
    for (auto _ : state) {
        state.PauseTiming();
        paste = makePaste(model, count); // the last paste is freed here, untimed
        state.ResumeTiming();
        ZvSkinSearch engine(model);
        engine.exactMatch = true;
        engine.replaceInPlace = true;
        engine.scope = ZvSkinSearch::Elements;
        const QList<QSharedPointer<SkinElement>> all = ZvSkinSearch::breadthFirst(paste.topLevel);
        QList<SearchResult *> scratch;
        for (auto it = paste.ids.cbegin(); it != paste.ids.cend(); ++it) {
            engine.term = it.key();
            engine.replacement = it.value();
            for (const QSharedPointer<SkinElement> &e : all)
                engine.searchElements(e, scratch);
        }
    }
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(BM_SearchEverywhere)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalk)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceElementIds)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ReplaceElementIdsPairwise)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_MAIN();
