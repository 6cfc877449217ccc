#pragma once

// The output panel inside the real properties dock, over the undo tests' project, with its
// page templates in a temporary folder. Until the Output dock drives it, the fixture does
// what that dock does after every output step: it makes the item that now stands in the
// project's list the active output again.

#include "support/propertiestesting.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "properties/dockwidgetproperties.h"
#include "properties/outputpropertieswidget.h"
#include "system/zvgeneralsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class OutputFixture
{
public:
    OutputFixture()
    {
        QDir(templates.path()).mkpath(QStringLiteral("html5"));
        zvSetGeneralSetting(QStringLiteral("html/dir4"), templates.path());
        QFile::copy(QStringLiteral(ZV_SOURCE_ROOT "/resources/templates/html5/normal.zvt"), templatePath("normal.zvt"));
        dock.reset(new DockWidgetProperties(properties.controller, nullptr));
        ZvObjectProject *project = properties.project.data();
        QObject::connect(project, &ZvObjectProject::activeOutputChanged, dock.data(),
                         &DockWidgetProperties::activeOutputChanged);
        QObject::connect(project, &ZvObjectProject::outputModified, dock.data(), [this] {
            if (followItems)
                properties.project->setActiveOutput(item(), false);
        });
    }

    QString templatePath(const char *name) const
    {
        return QDir(templates.path()).filePath(QStringLiteral("html5/") + QLatin1String(name));
    }
    void writeTemplate(const char *name, const QByteArray &text) const
    {
        QFile file(templatePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Shows the dock with the output panel on the first output.
    OutputPropertiesWidget *show()
    {
        properties.project->setActiveOutput(item(), true);
        dock->resize(500, 900);
        dock->show();
        if (!QTest::qWaitForWindowExposed(dock.data()))
            return nullptr;
        panel = qobject_cast<OutputPropertiesWidget *>(dock->panel(PanelOutput));
        properties.controller->clearUndoStack();
        before = properties.text();
        return panel;
    }

    RdvConfigObjectOutputHtmlCss *item(int index = 0) const
    {
        return qobject_cast<RdvConfigObjectOutputHtmlCss *>(properties.project->config->output->items.value(index));
    }
    template <typename T> T *field(const char *name) const { return panel->findChild<T *>(QLatin1String(name)); }

    QTemporaryDir templates;
    PropertiesFixture properties;
    QScopedPointer<DockWidgetProperties> dock;
    OutputPropertiesWidget *panel = nullptr;
    bool followItems = true;
    QString before;
};
