/*
 * Collects the translatable texts of one project and passes each to writePotEntry with a label
 * that tells translators where it is used. generateProjectTranslations is the entry point: it
 * stores the project, empties the entry lists, settles the target path and then goes through user
 * data, hotspots and HTML outputs. For an HTML output it calls generateSkinConfigTranslations,
 * which depends on the project stored before. finishRun comes last, once the entries have been
 * gathered.
 */
#include "translations/zvprojecttranslationsgenerator.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputmenulink.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

// The subtype counts only for video links: HotspotLinkVideo with HotspotLinkSubVideoVimeo gives
// "Vimeo ID". The caller leaves out a link target whose label is empty, so a new link type stays
// out of the template until it gets a case here.
QString ZvProjectTranslationsGenerator::getHsUrlText(HotspotLinkType type, HotspotLinkSubType subType)
{
    switch (type) {
    case HotspotLinkUrl: return tr("URL");
    case HotspotLinkImage: return tr("Image File");
    case HotspotLinkPdf: return tr("PDF File");
    case HotspotLinkVideo:
        switch (subType) {
        case HotspotLinkSubVideoFile: return tr("Video File");
        case HotspotLinkSubVideoUrl: return tr("Video URL");
        case HotspotLinkSubVideoVimeo: return tr("Vimeo ID");
        case HotspotLinkSubVideoYoutube: return tr("YouTube ID");
        default: return QString();
        }
    default: return QString();
    }
}

void ZvProjectTranslationsGenerator::generateSkinConfigTranslations(RdvConfigObjectOutputHtmlCss *item,
                                                                    QSharedPointer<SkinModel2> skin)
{
    if (!item || !skin || !project)
        return;
    QString skinFile = item->skinFile();
    // Works on the local copy of the name, so the output's own setting stays as stored.
    project->completeSkinFilename(skinFile, false);
    if (!skin->load(skinFile))
        return;
    const QMap<QString, QVariant> values = item->readValueMap("skinconfiguration");
    // The map is sorted by key, which keeps the order of entries the same from run to run. Values
    // whose variable the skin does not have, or whose variable is not a text, are skipped.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const SkinVariable *variable = skin->findVariable(it.key());
        if (variable && variable->type == VariableTypeText)
            writePotEntry(tr("Skin Variable: %1 / Skin Configuration Value").arg(it.key()), it.value().toString());
    }
}

void ZvProjectTranslationsGenerator::generateProjectTranslations(QSharedPointer<ZvObjectProject> objectProject)
{
    if (!objectProject || !objectProject->config)
        return;
    project = objectProject;
    RdvConfigObject *config = objectProject->config.get();
    RdvConfigObjectProjectSettings *settings = config->projectSettings;
    // Without a settings object the link targets are included.
    translateHotspotMedia = !settings || settings->translateHotspotMedia();
    // Entries of an earlier run must not reach this template.
    entryTexts.clear();
    entryContexts.clear();

    // The template is named after the project file, so an unsaved project has no name to give it.
    if (objectProject->projectFilename().isEmpty()) {
        showMessage(true, tr("You have to save the project first."));
        return;
    }
    const QString folder =
        objectProject->expandFilename(settings ? settings->translationsPath() : QStringLiteral("translations"), true);
    if (folder.isEmpty()) {
        showMessage(true, tr("You have to specify a folder to store the project translation files first."));
        return;
    }
    // mkpath creates missing parent folders too. The signal lets listeners such as
    // ZvProjectTranslationsTable take up the new folder.
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        emit objectProject->translationsFolderCreated(folder);
    }
    // baseName stops at the first dot: a project file "tour.v2.xyz" gives "tour.pot".
    const QString path = QFileInfo(QDir(folder).filePath(QFileInfo(objectProject->projectFilename()).baseName() +
                                                         QStringLiteral(".pot")))
                             .absoluteFilePath();

    if (const RdvConfigObjectUserdata *userdata = config->userdata) {
        writePotEntry(tr("User Data Title"), userdata->title());
        writePotEntry(tr("User Data Description"), userdata->description());
        writePotEntry(tr("User Data Author"), userdata->author());
        writePotEntry(tr("User Data Date and Time"), userdata->dateTime());
        writePotEntry(tr("User Data Copyright"), userdata->copyright());
        writePotEntry(tr("User Data Source"), userdata->source());
        writePotEntry(tr("User Data Information"), userdata->information());
        writePotEntry(tr("User Data Comment"), userdata->comment());
    }

    // Keyed by id, so the entries come out in id order whatever the order of the elements. Of two
    // hotspots with the same id, the later one stays.
    QMap<QString, QSharedPointer<ZvObjectElementHotspot>> hotspots;
    for (const auto &element : objectProject->elements) {
        if (element.dynamicCast<ZvObjectElementPointHotspot>() || element.dynamicCast<ZvObjectElementPolyHotspot>()) {
            const auto hotspot = element.staticCast<ZvObjectElementHotspot>();
            hotspots.insert(hotspot->id, hotspot);
        }
    }
    for (auto it = hotspots.cbegin(); it != hotspots.cend(); ++it) {
        const ZvObjectElementHotspot &hotspot = *it.value();
        const bool point = it.value().dynamicCast<ZvObjectElementPointHotspot>() != nullptr;
        // %1 takes the id and %2 the field: a point hotspot "P1" gives "Point Hotspot: P1 /
        // Title".
        const QString pattern = point ? tr("Point Hotspot: %1 / %2") : tr("Poly Hotspot: %1 / %2");
        writePotEntry(pattern.arg(hotspot.id).arg(tr("Title")), hotspot.title);
        writePotEntry(pattern.arg(hotspot.id).arg(tr("Description")), hotspot.description);
        // Link targets are written for point hotspots only, and only when the project asks for
        // them.
        if (point && translateHotspotMedia && !hotspot.url.isEmpty()) {
            const QString label = getHsUrlText(hotspot.linkType, hotspot.linkSubType);
            if (!label.isEmpty())
                writePotEntry(pattern.arg(hotspot.id, label), hotspot.url);
        }
    }

    if (config->output) {
        for (RdvConfigObjectOutputItem *outputItem : config->output->items) {
            // The cast gives null for outputs of another kind, which are skipped.
            auto *item = qobject_cast<RdvConfigObjectOutputHtmlCss *>(outputItem);
            if (!item)
                continue;
            {
                // Each HTML output gets a fresh model, so variables of one skin cannot show up
                // under another. The model receives its own pointer before it loads.
                QSharedPointer<SkinModel2> skin(new SkinModel2(project));
                skin->setSkinWPtr(skin);
                generateSkinConfigTranslations(item, skin);
            }
            for (const RdvConfigObjectOutputMenuLink *link : item->menuLinks) {
                if (link)
                    writePotEntry(tr("Context Menu Link"), link->text());
            }
            if (item->fullscreenContext()) {
                // Fixed player texts: translators see them as the player shows them.
                writePotEntry(tr("Context Menu Default Entry"), QStringLiteral("Enter Fullscreen"));
                writePotEntry(tr("Context Menu Default Entry"), QStringLiteral("Exit Fullscreen"));
            }
        }
    }

    // Both messages go along because only finishRun deals with the outcome: a failed write, or a
    // run that found no texts.
    finishRun(
        path, settings ? settings->language() : QString(), tr("Error writing to project translations template file."),
        tr("The project does not contain any translatable texts, therefore no translation template was created."));
}
