#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// A private settings store and test-mode folders for one test program, so nothing
// touches the user's settings and parallel test programs do not share a store.
// Construct it in initTestCase(), before the first QSettings is made.
class TestSettingsScope
{
public:
    TestSettingsScope()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
        QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
        QCoreApplication::setApplicationVersion(QStringLiteral("4.0beta"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
        QSettings().clear();
    }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

// Writes a fixture file, creating its folders; time, when valid, becomes its modification time.
inline bool writeTestFile(const QString &path, const QByteArray &data, const QDateTime &time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return false;
    file.flush(); // a later flush would touch the time again
    return !time.isValid() || file.setFileTime(time, QFileDevice::FileModificationTime);
}
