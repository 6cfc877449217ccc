#include "project/model/zvsequencepattern.h"

#include "core/zvrun.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvjshelperfunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QStringList>
#include <QThread>

#include <cstdlib>
#include <iterator>
#include <utility>

ZvSequencePatternEvaluator::ZvSequencePatternEvaluator(const QString &pattern, int columns, int rows, int states,
                                                       int anims, const RdvConfigObject *config)
    : ZvSequencePatternEvaluator(pattern, columns, rows, states, anims,
                                 config ? std::optional<QStringList>(userdataOf(*config)) : std::nullopt)
{
}

ZvSequencePatternEvaluator::ZvSequencePatternEvaluator(const QString &pattern, int columns, int rows, int states,
                                                       int anims, const std::optional<QStringList> &userdata)
    : m_pattern(pattern)
    , m_columns(columns)
    , m_rows(rows)
    , m_states(states)
    , m_anims(anims)
    , m_withUserdata(userdata.has_value())
    , m_userdata(userdata.value_or(QStringList()))
{
    // zv-thread: it must run while the script it stops holds a thread; on a pool it could queue behind it.
    m_watchdog = std::thread([this] { watch(); });
}

QStringList ZvSequencePatternEvaluator::userdataOf(const RdvConfigObject &config)
{
    const RdvConfigObjectUserdata *userdata = config.userdata;
    return { userdata->title(),     userdata->description(), userdata->author(),  userdata->dateTime(),
             userdata->copyright(), userdata->source(),      userdata->comment(), userdata->information() };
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
    // Woken only when it sleeps idle: a grid runs thousands of cells a second, and waking
    // this thread for each would cost more than the cells. It sleeps to the deadline it
    // knows; a later cell has moved the deadline on, so it then sleeps again.
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (!m_running) {
            m_watchIdle = true;
            m_wake.wait(lock);
            m_watchIdle = false;
            continue;
        }
        m_wake.wait_until(lock, m_deadline);
        if (m_running && std::chrono::steady_clock::now() >= m_deadline) {
            m_running->setInterrupted(true);
            m_running = nullptr;
        }
    }
}

namespace {

const char *const userdataNames[] = { "title",     "description", "author",  "datetime",
                                      "copyright", "source",      "comment", "information" };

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

// Makes the function that runs the pattern for one cell. A pattern that is one expression
// (most are) is compiled once and called per cell; anything else is evaluated per cell by a
// direct eval in a function, so "var" and function declarations stay in that scope. The
// expression form is taken only where it gives what eval gives: the whole text must be a
// valid program, and texts that eval would read as a block or a declaration are left to eval.
// Whatever the pattern throws comes back as the "error" member.
const char *const runnerFactory = R"(
(function (__zvPattern) {
    var __zvExpression = null;
    var __zvBody = __zvPattern.replace(/[\s;]+$/, '');
    if (!/^\s*(\{|function\b|class\b|let\b|async\b)/.test(__zvBody)) {
        try {
            new Function(__zvPattern);
            __zvExpression = new Function('return (' + __zvBody + '\n);');
        } catch (e) {
            __zvExpression = null;
        }
    }
    return function () {
        try {
            return { value: __zvExpression ? __zvExpression() : eval(__zvPattern) };
        } catch (e) {
            return { error: e };
        }
    };
})
)";

// Sets our globals for one cell: one call, rather than one name lookup per global from C++.
const char *const resetter = R"(
(function (fixed) {
    var global = (function () { return this; })();
    var names = Object.keys(fixed);
    return function (column, row, state, anim) {
        global.column = column;
        global.row = row;
        global.state = state;
        global.anim = anim;
        for (var i = 0; i < names.length; ++i)
            global[names[i]] = fixed[names[i]];
    };
})
)";

// Our own globals are reset per cell by assignment; a pattern must not delete them.
const char *const pinGlobals = R"(
(function () {
    var global = (function () { return this; })();
    Object.keys(global).forEach(function (name) { Object.defineProperty(global, name, { configurable: false }); });
})()
)";

// Deletes every global that was not there when the engine was set up. The built-ins are not
// enumerable and ours are pinned, so a cell that added no enumerable global has nothing to
// delete: counting the enumerable names is far cheaper than listing every global per cell.
const char *const cleaner = R"(
(function (base) {
    var global = (function () { return this; })();
    var enumerable = Object.keys(global).length;
    return function () {
        if (Object.keys(global).length === enumerable)
            return;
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
    // The engine owns the wrapped object. The functions taken from it do not keep it alive, so
    // the evaluator does: otherwise the collector takes it and the next event loop deletes it.
    m_helpers = engine.newQObject(new ZvJsHelperFunctions);
    const QJSValue &helpers = m_helpers;
    QJSValue fixed = engine.newObject();
    fixed.setProperty(QStringLiteral("columns"), m_columns);
    fixed.setProperty(QStringLiteral("rows"), m_rows);
    fixed.setProperty(QStringLiteral("states"), m_states);
    fixed.setProperty(QStringLiteral("anims"), m_anims);
    fixed.setProperty(QStringLiteral("rfill"), helpers.property(QStringLiteral("scriptRFill")));
    fixed.setProperty(QStringLiteral("lfill"), helpers.property(QStringLiteral("scriptLFill")));
    fixed.setProperty(QStringLiteral("fill"), helpers.property(QStringLiteral("scriptLFill")));
    if (m_withUserdata) {
        for (int i = 0; i < qMin(int(m_userdata.size()), int(std::size(userdataNames))); ++i)
            fixed.setProperty(QString::fromLatin1(userdataNames[i]), m_userdata[i]);
    }
    m_run = engine.evaluate(QString::fromLatin1(runnerFactory)).call({ QJSValue(m_pattern) });
    m_reset = engine.evaluate(QString::fromLatin1(resetter)).call({ fixed });
    engine.evaluate(QString::fromLatin1(freezeBuiltIns));

    // Our own names exist before the baseline is taken, so they are kept and reset per cell.
    m_reset.call({ 0, 0, 0, 0 });
    engine.evaluate(QString::fromLatin1(pinGlobals));
    const QJSValue makeCleaner = engine.evaluate(QString::fromLatin1(cleaner));
    const QJSValue names =
        engine.evaluate(QStringLiteral("new Set(Object.getOwnPropertyNames((function () { return this; })()))"));
    m_cleanUp = makeCleaner.call({ names });
}

QString ZvSequencePatternEvaluator::evaluate(int column, int row, int state, int anim, bool *ok)
{
    if (!m_engine)
        setUpEngine();
    QJSEngine &engine = *m_engine;
    m_reset.call({ column, row, state, anim });

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = &engine;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(scriptTimeLimitMs);
        if (m_watchIdle)
            m_wake.notify_all();
    }
    const QJSValue outcome = m_run.call();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = nullptr;
    }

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

qint64 sequencePatternGridLimitMs(qint64 cells)
{
    return 2 * ZvSequencePatternEvaluator::scriptTimeLimitMs + 20 * cells;
}

ZvSequencePatternGrid evaluateSequencePatternGrid(ZvSequencePatternEvaluator *evaluator, int columns, int rows,
                                                  int states, int anims)
{
    ZvSequencePatternGrid grid;
    const qint64 cells = qint64(qMax(0, columns)) * qMax(0, rows) * qMax(0, states) * qMax(0, anims);
    const qint64 limit = sequencePatternGridLimitMs(cells);
    grid.names.reserve(cells);
    QElapsedTimer clock;
    clock.start();
    for (int a = 0; a < anims; ++a) {
        for (int s = 0; s < states; ++s) {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const int cell = int(grid.names.size());
                    if (clock.elapsed() > limit) {
                        if (grid.failedCell < 0) {
                            grid.failedCell = cell;
                            grid.error =
                                QCoreApplication::translate("ZvSequencePattern", "The grid took longer than %1 s.")
                                    .arg(limit / 1000.0, 0, 'f', 1);
                        }
                        grid.names.append(QString());
                        continue;
                    }
                    bool ok = false;
                    const QString name = evaluator->evaluate(c, r, s, a, &ok);
                    if (!ok && grid.failedCell < 0) {
                        grid.failedCell = cell;
                        grid.error = name;
                    }
                    grid.names.append(ok ? (name.isNull() ? QStringLiteral("") : name) : QString());
                }
            }
        }
    }
    return grid;
}

namespace {
ZvSequencePatternWaiter &waiterSlot()
{
    static ZvSequencePatternWaiter waiter;
    return waiter;
}
} // namespace

void setSequencePatternWaiter(ZvSequencePatternWaiter waiter) { waiterSlot() = std::move(waiter); }

ZvSequencePatternGrid runSequencePatternOffThread(std::function<ZvSequencePatternGrid()> work)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return work();
    // A Background job: a plain wait for one still queued runs it on this thread.
    QFuture<ZvSequencePatternGrid> job = zvRun(ZvJobKind::Background, [work = std::move(work)]() mutable {
        ZvSequencePatternGrid grid = work();
        work = nullptr;
        return grid;
    });
    // Copy: the waiter may be replaced while it runs.
    const ZvSequencePatternWaiter waiter = waiterSlot();
    if (waiter && !job.isFinished())
        waiter([&job] { return job.isFinished(); });
    ZvSequencePatternGrid result = job.result();
    zvTsanPooledFinished();
    return result;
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
