#pragma once

#include <QJSValue>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QJSEngine;
class RdvConfigObject;

// Image-sequence file-name patterns: a script expression evaluated once per grid
// cell, with column, row, state, anim, the grid size, the padding functions and,
// when a configuration is given, the eight user-data texts. Patterns come from
// project files: they run without extensions and are interrupted after
// scriptTimeLimitMs. No script state passes from one cell to the next: the cells
// share one engine (a new engine per cell is far too slow for a grid), whose
// built-in objects are frozen, whose pattern runs in a function scope of its own
// and whose globals are reset after every cell.
class ZvSequencePatternEvaluator
{
public:
    static constexpr int scriptTimeLimitMs = 1000;

    ZvSequencePatternEvaluator(const QString &pattern, int columns, int rows, int states, int anims,
                               const RdvConfigObject *config);
    // With the user-data texts as userdataOf gives them (none: the pattern sees no user data), so
    // that work off the configuration's thread reads only its copy.
    ZvSequencePatternEvaluator(const QString &pattern, int columns, int rows, int states, int anims,
                               const std::optional<QStringList> &userdata);
    static QStringList userdataOf(const RdvConfigObject &config);
    ~ZvSequencePatternEvaluator();
    ZvSequencePatternEvaluator(const ZvSequencePatternEvaluator &) = delete;
    ZvSequencePatternEvaluator &operator=(const ZvSequencePatternEvaluator &) = delete;

    // The file name of one cell. A failing pattern gives the engine's error text
    // (for the panels' examples) and sets ok to false.
    QString evaluate(int column, int row, int state, int anim, bool *ok = nullptr);

private:
    void watch();
    void setUpEngine();

    QString m_pattern;
    int m_columns;
    int m_rows;
    int m_states;
    int m_anims;
    bool m_withUserdata = false;
    QStringList m_userdata;

    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_run;     // runs the pattern in a function scope
    QJSValue m_reset;   // sets our globals for a cell
    QJSValue m_cleanUp; // deletes the globals a cell created
    QJSValue m_helpers; // the padding functions' object

    // One watchdog thread for all cells: it interrupts the engine that runs too long.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QJSEngine *m_running = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_stop = false;
    bool m_watchIdle = false;
    std::thread m_watchdog;
};

// The names of a whole grid, one per cell in grid order (column first, then row, state and
// animation frame); a null name where the pattern gave none. failedCell is the first such cell
// (-1 when none failed), error its reason.
struct ZvSequencePatternGrid
{
    QStringList names;
    int failedCell = -1;
    QString error;
};

// The time a whole grid may take: each cell has its own limit, but a pattern that runs into it
// cell after cell must not hold up the project for a second per cell.
qint64 sequencePatternGridLimitMs(qint64 cells);
ZvSequencePatternGrid evaluateSequencePatternGrid(ZvSequencePatternEvaluator *evaluator, int columns, int rows,
                                                  int states, int anims);
// Runs work as a Background job and waits for it; work should drop the evaluator it holds,
// so that the thread that made its engine ends it. On the application's thread the wait goes
// through the installed waiter, if any; without one it blocks (a job still queued then runs on
// the waiting thread).
ZvSequencePatternGrid runSequencePatternOffThread(std::function<ZvSequencePatternGrid()> work);
// How the application's thread waits for that worker: the waiter returns once done() is true.
// Installed by GUI code whose windows must keep painting meanwhile; an empty one removes it.
using ZvSequencePatternWaiter = std::function<void(const std::function<bool()> &done)>;
void setSequencePatternWaiter(ZvSequencePatternWaiter waiter);

QString evalSequencePattern(const QString &pattern, int column, int row, int state, int anim, int columns, int rows,
                            int states, int anims, const RdvConfigObject *config, bool *ok = nullptr);

// The indices 0 to count - 1 ordered by their distance from centre, nearest first
// (equal distances: the smaller index first).
void sortImageOrder(int *order, int count, int centre);
