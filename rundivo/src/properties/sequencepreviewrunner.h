#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Works out pattern previews (sequencePreviewHtml) on the pool, so that a pattern that runs into
// the script watchdog never holds up the window. Runs one at a time; of the requests made
// meanwhile only the newest runs next.
class SequencePreviewRunner : public QObject
{
    Q_OBJECT
public:
    explicit SequencePreviewRunner(QObject *parent = nullptr);
    ~SequencePreviewRunner() override;

    // userdata as ZvSequencePatternEvaluator::userdataOf gives it; note as sequencePreviewHtml takes it.
    void request(const QString &pattern, int columns, int rows, int states,
                 const std::optional<QStringList> &userdata = std::nullopt, const QString &note = QString());
    // Until the newest request's result was handed out (the future ends before its watcher tells).
    bool isBusy() const { return m_running || m_next.has_value(); }

signals:
    void ready(const QString &pattern, const QString &html, bool timedOut);

private:
    struct Request
    {
        QString pattern;
        int columns = 0;
        int rows = 0;
        int states = 0;
        std::optional<QStringList> userdata;
        QString note;
    };
    struct Result
    {
        QString pattern;
        QString html;
        bool timedOut = false;
    };
    void start(const Request &request);
    void finished();

    QFutureWatcher<Result> m_watcher;
    std::optional<Request> m_next;
    bool m_running = false;
};
