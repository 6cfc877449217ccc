#pragma once

#include "widgets/zvdialog.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>

class QPlainTextEdit;

// Shows a child process's console output: standard output and standard error in panes of
// their own, and an "abort" button. It starts nothing itself: its user starts the process
// (a program with an argument list, never a shell command line).
class ZvProcessDialog : public ZvDialog
{
    Q_OBJECT
public:
    ZvProcessDialog();

    QPlainTextEdit *outputPane = nullptr;
    QPlainTextEdit *errorPane = nullptr;
    QPointer<QProcess> process;

    // Shows bytes read from one of the process's streams (what each read does).
    void showOutput(QProcess::ProcessChannel channel, const QByteArray &bytes);

public slots:
    // Runs the event loop until the process has stopped; its exit code (0 if never started).
    int waitForFinished();
    // The user's scripts folder; the current folder when it does not exist. Creates nothing.
    QDir scriptDirectory();
    void addMessage(QString message);

private:
    // What a pane keeps of its text: its last line, the only part new output can change.
    struct Pane
    {
        QPlainTextEdit *edit = nullptr;
        QStringDecoder decoder{ QStringDecoder::Utf8 };
        QString lastLine;
    };
    void readStream(QProcess::ProcessChannel channel);
    static void appendOutput(Pane &pane, const QString &text);

    Pane m_output;
    Pane m_error;
};
