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

QString ZvSequencePatternEvaluator::evaluate(int column, int row, int state, int anim, bool *ok)
{
    QJSEngine engine;
    QJSValue global = engine.globalObject();
    global.setProperty(QStringLiteral("column"), column);
    global.setProperty(QStringLiteral("row"), row);
    global.setProperty(QStringLiteral("state"), state);
    global.setProperty(QStringLiteral("anim"), anim);
    global.setProperty(QStringLiteral("columns"), m_columns);
    global.setProperty(QStringLiteral("rows"), m_rows);
    global.setProperty(QStringLiteral("states"), m_states);
    global.setProperty(QStringLiteral("anims"), m_anims);

    // The engine owns the wrapped object and deletes it with itself.
    const QJSValue helpers = engine.newQObject(new ZvJsHelperFunctions);
    global.setProperty(QStringLiteral("rfill"), helpers.property(QStringLiteral("scriptRFill")));
    global.setProperty(QStringLiteral("lfill"), helpers.property(QStringLiteral("scriptLFill")));
    global.setProperty(QStringLiteral("fill"), helpers.property(QStringLiteral("scriptLFill")));

    if (m_withUserdata) {
        static const char *const names[] = {"title", "description", "author", "datetime",
                                            "copyright", "source", "comment", "information"};
        for (int i = 0; i < m_userdata.size(); ++i)
            global.setProperty(QString::fromLatin1(names[i]), m_userdata[i]);
    }

    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = &engine;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(scriptTimeLimitMs);
    }
    m_wake.notify_all();
    // A thrown value that is not an error object shows only in the stack trace.
    QStringList exceptionTrace;
    const QJSValue result = engine.evaluate(m_pattern, QString(), 1, &exceptionTrace);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = nullptr;
    }
    m_wake.notify_all();

    const bool failed = result.isError() || !exceptionTrace.isEmpty() || engine.isInterrupted();
    if (ok)
        *ok = !failed;
    if (engine.isInterrupted() && !result.isError())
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
