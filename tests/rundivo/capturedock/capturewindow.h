#pragma once

// A project window with its Capture dock, under test-mode settings and a modal-seam answerer,
// with a turntable script folder of its own.

#include "capturedock/dockwidgetcapture.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "support/projecttesting.h"
#include "support/windowtesting.h"
#include "system/zvgeneralsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct CaptureWindow
{
    CaptureWindow() { zvSetGeneralSetting(QStringLiteral("turntable/dir"), scripts.path()); }
    ~CaptureWindow()
    {
        window.reset();
        zvSetGeneralSetting(QStringLiteral("turntable/dir"), QString());
    }

    // Builds and shows the window and opens its Capture dock.
    bool open()
    {
        window.reset(new DlgObjectMainWindow);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->openCapture();
        dock = qobject_cast<DockWidgetCapture *>(window->dock(QStringLiteral("capture")));
        return dock != nullptr;
    }

    // Writes a script into the folder and makes it the current one.
    QString writeScript(const QString &name, const QByteArray &text) const
    {
        const QString path = QDir(scripts.path()).absoluteFilePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
        QSettings().setValue(QStringLiteral("turntable/currentscript"), path);
        return path;
    }

    QPushButton *button(const QString &toolTip) const
    {
        for (QPushButton *found : dock->findChildren<QPushButton *>()) {
            if (found->toolTip() == toolTip)
                return found;
        }
        return nullptr;
    }
    bool click(const QString &toolTip) const
    {
        QPushButton *found = button(toolTip);
        if (!found || !found->isEnabled())
            return false;
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }
    // The Connect Turntable button, whatever it reads now.
    bool clickConnectTurntable() const
    {
        auto *found = dock->findChild<QPushButton *>(QStringLiteral("connectTurntable"));
        if (!found)
            return false;
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }

    struct Deleter
    {
        void operator()(DlgObjectMainWindow *w) const { delete w; }
    };

    ProjectTestScope scope;
    QTemporaryDir scripts;
    std::unique_ptr<DlgObjectMainWindow, Deleter> window;
    DockWidgetCapture *dock = nullptr;
};
