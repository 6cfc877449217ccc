/*
 * Connects the general translations table to an object project. Signals of the project drive slots
 * of the base class, and the overrides give that class the project, its settings node and a way to
 * store edits. Edits travel as a new settings object to the controller, not straight into the
 * configuration.
 */
#include "translations/zvprojecttranslationstable.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvprojectsettings.h"

// The connections are made to the project the controller has at this moment; with no controller or
// project the table stays unconnected.
ZvProjectTranslationsTable::ZvProjectTranslationsTable(QSharedPointer<ZvObjectProjectController> controller,
                                                       QWidget *parent)
    : TranslationsTable(parent)
    , m_controller(controller)
{
    const ZvObjectProjectSPtr project = controller ? controller->project() : ZvObjectProjectSPtr();
    if (!project)
        return;
    connect(project.data(), &ZvObjectProject::projectSettingsChanged, this, &TranslationsTable::projectSettingsChanged);
    connect(project.data(), &ZvObjectProject::translationsFolderCreated, this,
            &TranslationsTable::setTranslationsFolder);
    connect(project.data(), &ZvObjectProject::objectProjectChanged, this, &TranslationsTable::currentProjectChanged);
}

// A plain pointer that does not keep the project alive; callers must not store it.
ZvProject *ZvProjectTranslationsTable::translationsProject() const
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    return controller ? controller->project().data() : nullptr;
}

// Null as soon as the controller, the project or its configuration is missing.
ZvConfigNode *ZvProjectTranslationsTable::projectSettingsNode() const
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    const ZvObjectProjectSPtr project = controller ? controller->project() : ZvObjectProjectSPtr();
    return project && project->config ? project->config->projectSettings : nullptr;
}

// Starts from the project's current settings and replaces only the names, so the other settings
// keep their values. The object is passed on to the controller and not used here afterwards.
void ZvProjectTranslationsTable::modifyTranslationNames(const QVariantMap &names)
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    if (!controller || !controller->project())
        return;
    auto *settings = new ZvProjectSettings(controller->project());
    settings->translationsNames = names;
    controller->slotModifyProjectSettings(settings);
}

// Takes the same way as modifyTranslationNames, with the enabled flags as the only replaced value.
void ZvProjectTranslationsTable::modifyTranslationsEnabled(const QVariantMap &enabled)
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    if (!controller || !controller->project())
        return;
    auto *settings = new ZvProjectSettings(controller->project());
    settings->translationsEnabled = enabled;
    controller->slotModifyProjectSettings(settings);
}
