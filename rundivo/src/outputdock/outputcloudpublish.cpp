/*
 * Runs one cloud publish for the Output dock by wrapping a ZvloudPublish and feeding it through
 * callbacks. The callbacks hold the controller and the output only weakly, so when either
 * disappears during a run they answer with empty values or do nothing. When the ZvloudPublish is
 * destroyed this object schedules its own deletion, and deleting this object first takes the
 * ZvloudPublish with it.
 */
#include "outputdock/outputcloudpublish.h"

#include "cloud/gui/zvloudpublish.h"
#include "cloud/gui/zvpublishdialog.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectproject.h"

#include <QUndoStack>

OutputCloudPublish::OutputCloudPublish(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : OutputPublishFlow(parent)
    , m_controller(controller)
    , m_parent(parent)
{
}

// A flow that has already ended has cleared the QPointer, so this deletes null and does nothing.
OutputCloudPublish::~OutputCloudPublish() { delete m_flow.data(); }

void OutputCloudPublish::install()
{
    setFactory([](QSharedPointer<ZvObjectProjectController> controller, QWidget *parent) -> OutputPublishFlow * {
        return new OutputCloudPublish(controller, parent);
    });
}

RdvConfigObjectOutputItem *OutputCloudPublish::item() const { return m_item.data(); }

ZvloudPublish *OutputCloudPublish::flow() const { return m_flow.data(); }

QWidget *OutputCloudPublish::dialog() const { return m_flow ? m_flow->publishDialogWidget() : nullptr; }

// Only an RdvConfigObjectOutputHtmlCss can be published; null or another output type starts
// nothing, and neither does a call made while an earlier flow is still alive.
void OutputCloudPublish::publish(RdvConfigObjectOutputItem *item)
{
    m_item = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item);
    if (!m_item || m_flow)
        return;
    // The callbacks capture these weak copies instead of this, so they never reach into a deleted
    // OutputCloudPublish and do not keep the controller alive.
    const QWeakPointer<ZvObjectProjectController> weak = m_controller;
    const QPointer<RdvConfigObjectOutputHtmlCss> output = m_item;
    const auto project = [weak]() -> ZvObjectProjectSPtr {
        const QSharedPointer<ZvObjectProjectController> controller = weak.toStrongRef();
        return controller ? controller->project() : ZvObjectProjectSPtr();
    };
    ZvloudPublish::Source source;
    source.project = [project] { return ZvProjectSPtr(project()); };
    source.hasOutput = [output] { return !output.isNull(); };
    source.outputFile = [project, output] {
        const ZvObjectProjectSPtr p = project();
        return p && output ? p->expandFilename(output->filename(), true) : QString();
    };
    // An output without an html node falls back to output/index.html, expanded by the project in
    // the same way as a stored name.
    source.pageFile = [project, output] {
        const ZvObjectProjectSPtr p = project();
        if (!p || !output)
            return QString();
        return p->expandFilename(output->html ? output->html->filename() : QStringLiteral("output/index.html"), true);
    };
    // Builds a new map on each call, so the flow gets the file list as it stands at that moment.
    source.fileGroups = [output] {
        QMap<QString, QStringList> groups;
        if (output)
            for (const QString &group : output->fileList.groups())
                groups.insert(group, output->fileList.list(group));
        return groups;
    };
    source.setLink = [project](const QString &id, const QString &accountId) {
        if (const ZvObjectProjectSPtr p = project())
            p->setZvloudId(id, accountId);
    };
    source.addUndoStep = [weak](const QString &text) {
        const QSharedPointer<ZvObjectProjectController> controller = weak.toStrongRef();
        if (!controller)
            return;
        controller->slotAddUndoDummy(text);
        // The link is in the project, not in the step: undoing the step must not make the
        // project count as saved, or closing would lose the link.
        if (QUndoStack *stack = controller->undoStack())
            stack->resetClean();
    };
    m_flow = new ZvloudPublish(std::move(source), m_parent);
    // The dock forgets a flow that has ended.
    connect(m_flow, &QObject::destroyed, this, &QObject::deleteLater);
    m_flow->publish();
}
