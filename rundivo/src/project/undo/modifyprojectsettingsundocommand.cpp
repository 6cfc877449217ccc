/*
 * Switches the project's language and translation settings between two complete records, one for
 * each direction. m_old is built from the project in the constructor, so the command must be
 * created before the new settings are written. redo() also adjusts the translation names when the
 * language changes, and undo() needs no counterpart because it writes the whole old name map back.
 */
#include "project/undo/modifyprojectsettingsundocommand.h"

#include "export/translations/zvtranslationnames.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvprojectsettings.h"
#include "project/undo/zvundolog.h"

#include <QDebug>

namespace {

void writeSettings(RdvConfigObjectProjectSettings *node, const ZvProjectSettings &settings)
{
    node->setLanguage(settings.language);
    node->setTranslateHotspotMedia(settings.translateHotspotMedia);
    node->setTranslationsPath(settings.translationsPath);
    node->setTranslationsNames(settings.translationsNames);
    node->settranslationsEnabled(settings.translationsEnabled);
}

} // namespace

ModifyProjectSettingsUndoCommand::ModifyProjectSettingsUndoCommand(ZvObjectProjectSPtr project,
                                                                   ZvProjectSettings *modifiedSettings)
    : m_project(project)
    , m_new(modifiedSettings)
    , m_old(new ZvProjectSettings(project))
{
    qCDebug(zvUndoLog).noquote() << QStringLiteral("UndoLog: ") + QLatin1String(Q_FUNC_INFO);
}

ModifyProjectSettingsUndoCommand::~ModifyProjectSettingsUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifyProjectSettingsUndoCommand::undo()
{
    qCDebug(zvUndoLog).noquote() << QStringLiteral("UndoLog: ") + QLatin1String(Q_FUNC_INFO);
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    writeSettings(project->config->projectSettings, *m_old);
    emit project->projectSettingsChanged();
}

void ModifyProjectSettingsUndoCommand::redo()
{
    qCDebug(zvUndoLog).noquote() << QStringLiteral("UndoLog: ") + QLatin1String(Q_FUNC_INFO);
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectProjectSettings *node = project->config->projectSettings;
    writeSettings(node, *m_new);
    // writeSettings() has just replaced the name map, so this entry must be set afterwards or it
    // would be overwritten.
    if (m_new->language != m_old->language) {
        // names is a copy, so the changed map has to be handed back to the node; insert() replaces
        // an entry already under this key.
        QVariantMap names = node->translationsNames();
        names.insert(ZvTranslationNames::projectRowId, ZvTranslationNames::fromCode(m_new->language));
        node->setTranslationsNames(names);
    }
    emit project->projectSettingsChanged();
}
