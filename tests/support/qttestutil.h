// Helpers shared by the QuickTime tests: crafted atoms, captured debug lines
// and movies made by ffmpeg.
#pragma once

#include "support/loglines.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace qttest {

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray be16(quint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray be64(quint64 v)
{
    QByteArray b(8, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A classic atom: 32-bit size, type and payload.
inline QByteArray atom(const char *type, const QByteArray &payload = QByteArray())
{
    return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

// A QT atom: 20-byte header with id and child count.
inline QByteArray qtAtom(const char *type, quint32 id, quint16 children, const QByteArray &payload = QByteArray())
{
    return be32(quint32(20 + payload.size())) + QByteArray(type, 4) + be32(id) + be16(0) + be16(children) + be32(0) +
           payload;
}

inline ZvLogLines &capturedLines()
{
    static ZvLogLines lines;
    return lines;
}

// Collects debug lines while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        capturedLines().clear();
        m_old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &msg) { capturedLines().append(msg); });
    }
    ~LogCapture() { qInstallMessageHandler(m_old); }
    QStringList lines() const { return capturedLines().lines(); }
    int count(const QString &text) const { return int(capturedLines().count(text)); }

private:
    QtMessageHandler m_old = nullptr;
};

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool haveTool(const QString &name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// Runs a program; its standard output, or a null array when it fails.
inline QByteArray run(const QString &program, const QStringList &args, QString *errors = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (errors)
            *errors = QString::fromLocal8Bit(p.readAllStandardError());
        return QByteArray();
    }
    if (errors)
        *errors = QString::fromLocal8Bit(p.readAllStandardError());
    QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

inline bool ffmpeg(const QStringList &args)
{
    return !run(QStringLiteral("ffmpeg"),
                QStringList{ QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y") } + args)
                .isNull();
}

} // namespace qttest
