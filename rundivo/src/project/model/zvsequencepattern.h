#ifndef ZVSEQUENCEPATTERN_H
#define ZVSEQUENCEPATTERN_H

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;
class RdvConfigObject;

// Image-sequence file-name patterns: a script expression evaluated once per grid
// cell, with column, row, state, anim, the grid size, the padding functions and,
// when a configuration is given, the eight user-data texts. Patterns come from
// project files, so each cell runs in an engine of its own (no state is shared),
// without extensions, and is interrupted after scriptTimeLimitMs.
class ZvSequencePatternEvaluator
{
public:
    static constexpr int scriptTimeLimitMs = 1000;

    ZvSequencePatternEvaluator(const QString &pattern, int columns, int rows, int states, int anims,
                               const RdvConfigObject *config);
    ~ZvSequencePatternEvaluator();
    ZvSequencePatternEvaluator(const ZvSequencePatternEvaluator &) = delete;
    ZvSequencePatternEvaluator &operator=(const ZvSequencePatternEvaluator &) = delete;

    // The file name of one cell. A failing pattern gives the engine's error text
    // (for the panels' examples) and sets ok to false.
    QString evaluate(int column, int row, int state, int anim, bool *ok = nullptr);

private:
    void watch();

    QString m_pattern;
    int m_columns;
    int m_rows;
    int m_states;
    int m_anims;
    bool m_withUserdata = false;
    QStringList m_userdata;

    // One watchdog thread for all cells: it interrupts the engine that runs too long.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QJSEngine *m_running = nullptr;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_stop = false;
    std::thread m_watchdog;
};

QString evalSequencePattern(const QString &pattern, int column, int row, int state, int anim, int columns, int rows,
                            int states, int anims, const RdvConfigObject *config, bool *ok = nullptr);

// The indices 0 to count - 1 ordered by their distance from centre, nearest first
// (equal distances: the smaller index first).
void sortImageOrder(int *order, int count, int centre);

#endif // ZVSEQUENCEPATTERN_H
