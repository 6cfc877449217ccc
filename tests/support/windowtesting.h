#pragma once

#include "support/apptesting.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "commonwidgets/zvmodalseam.h"
#include "project/model/zvobjectproject.h"
#include "startup/objectshortcuts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QObject>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

class TestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    // Counted, never online.
    void automaticUpdateCheck() override { ++automaticChecks; }
    int automaticChecks = 0;
};

// With the project window's shortcut table, registered once the settings are in test mode
// (setupShortcuts), and a count of the manual update checks asked for.
class ShortcutTestApplication : public TestApplication
{
public:
    using TestApplication::TestApplication;
    ZvGlobalShortcuts *globalShortcuts() override { return registry.get(); }
    void versionCheckManual() override { ++manualChecks; }
    void setupShortcuts()
    {
        registry = std::make_unique<ZvGlobalShortcuts>();
        registerShortcuts(registry.get());
    }

    std::unique_ptr<ZvGlobalShortcuts> registry;
    int manualChecks = 0;
};

// Answers every modal run. Message boxes are recorded as "title|text", other dialogs by their
// title; each answer is taken from the front of the queue, else boxes get their first button
// of Discard, Ok, No and other dialogs are rejected.
struct Seam
{
    using Answer = std::function<int(QDialog *)>;
    Seam()
    {
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
            else
                seen << dialog->windowTitle();
            if (!answers.isEmpty())
                return answers.takeFirst()(dialog);
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                for (QMessageBox::StandardButton b : { QMessageBox::Discard, QMessageBox::Ok, QMessageBox::No })
                    if (box->standardButtons() & b)
                        return int(b);
            }
            return int(QDialog::Rejected);
        });
    }
    ~Seam() { ZvModalSeam::setHandler({}); }

    static Answer button(QMessageBox::StandardButton b)
    {
        return [b](QDialog *) { return int(b); };
    }
    static Answer chooseFile(const QString &path)
    {
        return [path](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            chooser->selectFile(path);
            chooser->setProperty("zvChosen", path);
            return int(QDialog::Accepted);
        };
    }
    static Answer typeText(const QString &text)
    {
        return [text](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            if (!input)
                return int(QDialog::Rejected);
            input->setTextValue(text);
            return int(QDialog::Accepted);
        };
    }

    QStringList seen;
    QList<Answer> answers;
};

// A project file with the given grid, written from the built-in project.
inline bool writeGridProject(const QString &path, int columns, int rows, int states)
{
    ZvObjectProject project;
    if (!project.load(QStringLiteral(":/resources/new_project.rdvx"), {}))
        return false;
    project.init(columns, rows, states, 1);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return project.saveConfigAs(path).ok();
}
