/*
 * Shows what a child process writes while it runs. Each read signal leads through readStream and
 * showOutput, which decodes the bytes, to appendOutput, which changes the pane. Each pane's
 * lastLine must match the last line of its document, because carriage returns are worked out
 * against it; code that adds text to a pane has to update it too. The process is held by a
 * QPointer and may be deleted from outside, so it is tested before use.
 */
#include "widgets/zvprocessdialog.h"

#include "system/zvsystemtools.h"
#include "text/zvtexttools.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

ZvProcessDialog::ZvProcessDialog()
    : ZvDialog(nullptr)
{
    auto *layout = new QVBoxLayout;
    process = new QProcess(this);

    outputPane = new QPlainTextEdit;
    QFont font = outputPane->font();
    font.setFamily(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    outputPane->setFont(font);
    outputPane->setReadOnly(true);
    errorPane = new QPlainTextEdit;
    errorPane->setFont(font);
    errorPane->setReadOnly(true);
    layout->addWidget(outputPane);
    layout->addWidget(errorPane);
    m_output.edit = outputPane;
    m_error.edit = errorPane;

    connect(
        process, &QProcess::readyReadStandardOutput, this, [this] { readStream(QProcess::StandardOutput); },
        Qt::DirectConnection);
    connect(
        process, &QProcess::readyReadStandardError, this, [this] { readStream(QProcess::StandardError); },
        Qt::DirectConnection);

    auto *abort = new QPushButton(QStringLiteral("abort"));
    // terminate asks the process to end; one that ignores the request keeps running, and
    // waitForFinished keeps waiting.
    connect(abort, &QPushButton::clicked, process, &QProcess::terminate, Qt::DirectConnection);
    layout->addWidget(abort);
    setLayout(layout);
}

void ZvProcessDialog::readStream(QProcess::ProcessChannel channel)
{
    if (!process)
        return;
    showOutput(channel, channel == QProcess::StandardOutput ? process->readAllStandardOutput()
                                                            : process->readAllStandardError());
}

void ZvProcessDialog::showOutput(QProcess::ProcessChannel channel, const QByteArray &bytes)
{
    Pane &pane = channel == QProcess::StandardOutput ? m_output : m_error;
    // The decoder keeps a character split between two reads until its second half arrives.
    appendOutput(pane, pane.decoder.decode(bytes));
}

void ZvProcessDialog::appendOutput(Pane &pane, const QString &text)
{
    if (text.isEmpty())
        return;
    // A separate cursor on the document puts the output at the end, wherever the user has placed
    // the pane's own cursor.
    QTextCursor cursor(pane.edit->document());
    cursor.movePosition(QTextCursor::End);
    QString lastLine;
    if (!text.contains(QLatin1Char('\r'))) {
        // Plain output is appended as it is.
        cursor.insertText(text);
        // Without a line feed the last line grows: "ab" and then "cd" gives "abcd". With one, it
        // starts over: "cd\nef" leaves "ef".
        const int lineFeed = text.lastIndexOf(QLatin1Char('\n'));
        if (lineFeed < 0)
            pane.lastLine += text;
        else
            pane.lastLine = text.mid(lineFeed + 1);
        return;
    }
    // Carriage returns rewrite only the last line; the lines above it stay as they are.
    const QString tail = zvParseCR(pane.lastLine, text);
    // Selects the pane's last line, which insertText then replaces. The tail was built from that
    // line and the new text together, so merely appending it would show the old line twice.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(tail);
    const int lineFeed = tail.lastIndexOf(QLatin1Char('\n'));
    pane.lastLine = lineFeed < 0 ? tail : tail.mid(lineFeed + 1);
}

int ZvProcessDialog::waitForFinished()
{
    if (!process)
        return 0;
    if (process->state() != QProcess::NotRunning) {
        // A slot for a script that waits on the GUI thread for the process it started: the loop
        // keeps the panes filling and "abort" reachable until the process has stopped.
        QEventLoop loop;
        // The loop is the context object, so the connection ends with it and the lambda can't run
        // with a dangling reference.
        connect(process, &QProcess::stateChanged, &loop, [&loop](QProcess::ProcessState state) {
            if (state == QProcess::NotRunning)
                loop.quit();
        });
        // Deleting the process also ends the wait; the QPointer is null then and the result is 0.
        connect(process, &QObject::destroyed, &loop, &QEventLoop::quit);
        // Tested again because a process that has already stopped sends no further state change to
        // end the loop.
        if (process->state() != QProcess::NotRunning)
            loop.exec();
    }
    return process ? process->exitCode() : 0;
}

QDir ZvProcessDialog::scriptDirectory()
{
    QDir dir = getAppDataDirectory();
    for (const char *part : { "ZevrinSoftware", "Rundivo4", "scripts" }) {
        // cd fails on a folder that doesn't exist, so the descent stops at the first missing
        // level.
        if (!dir.cd(QString::fromLatin1(part)))
            return QDir(QString());
    }
    return dir;
}

// appendPlainText starts a new paragraph, so the last line is replaced, not extended: after "a\nb"
// it is "b". Left as it was, the next carriage return would bring back the line before the
// message.
void ZvProcessDialog::addMessage(QString message)
{
    outputPane->appendPlainText(message);
    const int lineFeed = message.lastIndexOf(QLatin1Char('\n'));
    m_output.lastLine = lineFeed < 0 ? message : message.mid(lineFeed + 1);
}
