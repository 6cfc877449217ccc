#include "project/model/zvsequencepattern.h"

#include "project/config/rdvconfigobject.h"
#include "project/model/zvjshelperfunctions.h"

#include <QJSEngine>
#include <QStringList>

#include <cstdlib>
#include <utility>

ZvSequencePatternEvaluator::ZvSequencePatternEvaluator(const QString &pattern, int columns, int rows, int states,
                                                       int anims, const RdvConfigObject *config)
    : m_pattern(pattern), m_columns(columns), m_rows(rows), m_states(states), m_anims(anims)
{
    if (config) {
        const RdvConfigObjectUserdata *userdata = config->userdata;
        m_withUserdata = true;
        m_userdata = {userdata->title(), userdata->description(), userdata->author(), userdata->dateTime(),
                      userdata->copyright(), userdata->source(), userdata->comment(), userdata->information()};
    }
    m_watchdog = std::thread([this] { watch(); });
}

ZvSequencePatternEvaluator::~ZvSequencePatternEvaluator()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_watchdog.join();
}

void ZvSequencePatternEvaluator::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (!m_running) {
            m_wake.wait(lock);
            continue;
        }
        if (m_wake.wait_until(lock, m_deadline) == std::cv_status::timeout && m_running
            && std::chrono::steady_clock::now() >= m_deadline) {
            m_running->setInterrupted(true);
            m_running = nullptr;
        }
    }
}

namespace {

const char *const userdataNames[] = {"title", "description", "author", "datetime",
                                     "copyright", "source", "comment", "information"};

// Freezes every built-in object reachable from the global object and makes the
// built-in globals read-only, so a pattern cannot leave state in them.
const char *const freezeBuiltIns = R"(
(function () {
    var global = (function () { return this; })();
    var seen = new Set();
    function freeze(o) {
        if (o === null || (typeof o !== 'object' && typeof o !== 'function') || seen.has(o))
            return;
        seen.add(o);
        try { Object.freeze(o); } catch (e) {}
        Object.getOwnPropertyNames(o).forEach(function (name) {
            var d;
            try { d = Object.getOwnPropertyDescriptor(o, name); } catch (e) { return; }
            if (!d)
                return;
            if ('value' in d) freeze(d.value);
            if (d.get) freeze(d.get);
            if (d.set) freeze(d.set);
        });
        freeze(Object.getPrototypeOf(o));
    }
    Object.getOwnPropertyNames(global).forEach(function (name) {
        freeze(global[name]);
        try { Object.defineProperty(global, name, { writable: false, configurable: false }); } catch (e) {}
    });
    freeze(Object.getPrototypeOf(global));
})()
)";

// Direct eval in a function: "var" and function declarations stay in that scope.
// Whatever the pattern throws comes back as the "error" member.
const char *const runner = R"(
(function (__zvPattern) {
    try {
        return { value: eval(__zvPattern) };
    } catch (e) {
        return { error: e };
    }
})
)";

// Deletes every global that was not there when the engine was set up.
const char *const cleaner = R"(
(function (base) {
    var global = (function () { return this; })();
    return function () {
        Object.getOwnPropertyNames(global).forEach(function (name) {
            if (!base.has(name))
                delete global[name];
        });
    };
})
)";

} // namespace

void ZvSequencePatternEvaluator::setUpEngine()
{
    m_engine = std::make_unique<QJSEngine>();
    QJSEngine &engine = *m_engine;
    // The engine owns the wrapped object and deletes it with itself.
    const QJSValue helpers = engine.newQObject(new ZvJsHelperFunctions);
    m_rfill = helpers.property(QStringLiteral("scriptRFill"));
    m_lfill = helpers.property(QStringLiteral("scriptLFill"));
    m_run = engine.evaluate(QString::fromLatin1(runner));
    engine.evaluate(QString::fromLatin1(freezeBuiltIns));

    // Our own names exist before the baseline is taken, so they are kept and reset per cell.
    resetGlobals(0, 0, 0, 0);
    const QJSValue makeCleaner = engine.evaluate(QString::fromLatin1(cleaner));
    const QJSValue names = engine.evaluate(QStringLiteral("new Set(Object.getOwnPropertyNames((function () { return this; })()))"));
    m_cleanUp = makeCleaner.call({names});
}

void ZvSequencePatternEvaluator::resetGlobals(int column, int row, int state, int anim)
{
    QJSValue global = m_engine->globalObject();
    global.setProperty(QStringLiteral("column"), column);
    global.setProperty(QStringLiteral("row"), row);
    global.setProperty(QStringLiteral("state"), state);
    global.setProperty(QStringLiteral("anim"), anim);
    global.setProperty(QStringLiteral("columns"), m_columns);
    global.setProperty(QStringLiteral("rows"), m_rows);
    global.setProperty(QStringLiteral("states"), m_states);
    global.setProperty(QStringLiteral("anims"), m_anims);
    global.setProperty(QStringLiteral("rfill"), m_rfill);
    global.setProperty(QStringLiteral("lfill"), m_lfill);
    global.setProperty(QStringLiteral("fill"), m_lfill);
    if (m_withUserdata) {
        for (int i = 0; i < m_userdata.size(); ++i)
            global.setProperty(QString::fromLatin1(userdataNames[i]), m_userdata[i]);
    }
}

QString ZvSequencePatternEvaluator::evaluate(int column, int row, int state, int anim, bool *ok)
{
    if (!m_engine)
        setUpEngine();
    QJSEngine &engine = *m_engine;
    resetGlobals(column, row, state, anim);

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = &engine;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(scriptTimeLimitMs);
    }
    m_wake.notify_all();
    const QJSValue outcome = m_run.call({QJSValue(m_pattern)});
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = nullptr;
    }
    m_wake.notify_all();

    const bool interrupted = engine.isInterrupted();
    engine.setInterrupted(false);
    const bool thrown = outcome.hasOwnProperty(QStringLiteral("error"));
    const QJSValue result = outcome.property(thrown ? QStringLiteral("error") : QStringLiteral("value"));
    const bool failed = interrupted || thrown || outcome.isError() || engine.hasError();
    if (engine.hasError())
        engine.catchError();
    m_cleanUp.call();
    if (engine.hasError())
        engine.catchError();

    if (ok)
        *ok = !failed;
    if (interrupted)
        return QStringLiteral("Error: the pattern ran longer than %1 ms").arg(scriptTimeLimitMs);
    return result.toString();
}

QString evalSequencePattern(const QString &pattern, int column, int row, int state, int anim, int columns, int rows,
                            int states, int anims, const RdvConfigObject *config, bool *ok)
{
    ZvSequencePatternEvaluator evaluator(pattern, columns, rows, states, anims, config);
    return evaluator.evaluate(column, row, state, anim, ok);
}

void sortImageOrder(int *order, int count, int centre)
{
    if (!order || count < 1)
        return;
    for (int i = 0; i < count; ++i)
        order[i] = i;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int j = 0; j + 1 < count; ++j) {
            if (std::abs(order[j + 1] - centre) < std::abs(order[j] - centre)) {
                std::swap(order[j], order[j + 1]);
                exchanged = true;
            }
        }
    }
}
