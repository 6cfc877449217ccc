/*
 * Reads gettext catalogues of a project and its skin and packs them into JSON texts.
 * createTranslations fills the phrase ids, the texts per language and the language list, and the
 * JSON builders read that state, so it has to run first. The language list is shared by both JSON
 * texts: it is written out as "languages", and each phrase becomes a row with its texts in the
 * same order. The project is held weakly, so methods that need it take a strong reference and
 * return early when it is gone.
 */
#include "export/translations/zvtranslationsprocessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "config/zvconfignode.h"

namespace {

// Null when the project is gone or has no output data. The pointer is borrowed, so callers keep
// their strong reference while they use it.
ZvOutputProjectData *outputData(const QSharedPointer<ZvProject> &project)
{
    return dynamic_cast<ZvOutputProjectData *>(project.data());
}

// Files of the folder matching the pattern, without hidden files, in name order.
QStringList listFiles(const QDir &dir, const QString &pattern)
{
    return dir.entryList({ pattern }, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

ZvTranslationsProcessor::ZvTranslationsProcessor(QSharedPointer<ZvProject> project)
    : project(project)
{
}

bool ZvTranslationsProcessor::enabledFlag(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    // Any other text counts as on: " False " is off after trimming, while "no" and "2" are on.
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

void ZvTranslationsProcessor::createTranslations(ZvConfigNode *outputItem)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    ZvOutputProjectData *data = outputData(strong);
    if (!data)
        return;
    const QString folder = strong->expandFilename(data->outputTranslationsPath(), true);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        readParseTranslationFiles(folder, projectPhraseIds, projectPhrases);
        // Map keys are sorted, so the list starts in code order; codes found only in the skin are
        // appended later.
        languages = projectPhrases.keys();
    }
    if (outputItem) {
        const QString skinFile = outputItem->readValueString("skinfile", QString());
        if (!skinFile.isEmpty()) {
            addSkinTranslations(skinFile);
            // Built only now that the list holds both project and skin languages; built earlier,
            // its rows would lack the languages that only the skin has.
            createSkinTranslationsJson(skinTranslationsJson);
        }
    }
}

void ZvTranslationsProcessor::readParseTranslationFiles(const QString &folder, QStringList &ids,
                                                        QMap<QString, ZvPhraseMap> &phrases)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    ZvOutputProjectData *data = outputData(strong);
    if (!data)
        return;
    const QDir dir(folder);
    // Of several templates the first in name order is used, so runs agree.
    const QStringList templates = listFiles(dir, QStringLiteral("*.pot"));
    const QMap<QString, QVariant> enabled = data->outputTranslationsMap("translationsenabled");
    // Without a readable template, ids and phrases stay as the caller passed them.
    if (templates.isEmpty())
        return;
    QFile templateFile(dir.filePath(templates.first()));
    if (!templateFile.open(QIODevice::ReadOnly))
        return;
    ids = parsePoFile(decodePoBytes(templateFile.readAll())).keys();

    for (const QString &name : listFiles(dir, QStringLiteral("*.po"))) {
        // A catalogue is skipped only when its file name has an entry that is off; a name missing
        // from the map is read.
        const auto entry = enabled.constFind(name);
        if (entry != enabled.constEnd() && !enabledFlag(entry.value()))
            continue;
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = decodePoBytes(file.readAll());
        const ZvPhraseMap catalogue = parsePoFile(text);
        ZvPhraseMap matched;
        // The template decides which phrases exist: with ids a and b, a catalogue holding b and c
        // contributes only b.
        for (const QString &id : std::as_const(ids)) {
            const auto found = catalogue.constFind(id);
            if (found != catalogue.constEnd())
                matched.insert(id, found.value());
        }
        // Two files that give the same language code do not merge; the later one in name order
        // replaces the earlier.
        phrases.insert(getLanguageFromPOFile(text, name), matched);
    }
}

void ZvTranslationsProcessor::addSkinTranslations(const QString &skinFile)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    if (!strong)
        return;
    QString name = skinFile;
    strong->completeSkinFilename(name, false);
    const QFileInfo info(name);
    QString base = info.fileName();
    // Cuts at the first dot, so "skins/main.v2.skin" leads to the folder "main_translations"
    // beside the skin.
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    const QString folder = info.absolutePath() + QLatin1Char('/') + base + QStringLiteral("_translations");
    if (!QFileInfo(folder).isDir())
        return;
    readParseTranslationFiles(folder, skinPhraseIds, skinPhrases);
    for (const QString &code : skinPhrases.keys()) {
        // Appending without duplicates keeps the positions of the project's languages unchanged.
        if (!languages.contains(code))
            languages.append(code);
    }
}

void ZvTranslationsProcessor::createSkinTranslationsJson(QString &json)
{
    // Without phrases the caller's text is left untouched, not emptied.
    if (skinPhrases.isEmpty())
        return;
    json = buildJson(skinPhraseIds, skinPhrases);
}

void ZvTranslationsProcessor::createProjectTranslationsJson()
{
    if (projectPhrases.isEmpty())
        return;
    projectTranslationsJson = buildJson(projectPhraseIds, projectPhrases);
}

QString ZvTranslationsProcessor::buildJson(const QStringList &ids, const QMap<QString, ZvPhraseMap> &phrases)
{
    QJsonObject object;
    addProjectLanguage(object);
    addLanguageCodes(object);
    addTranslationsPhrases(ids, object, phrases);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void ZvTranslationsProcessor::addProjectLanguage(QJsonObject &object)
{
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    ZvOutputProjectData *data = outputData(strong);
    if (!data)
        return;
    const QString language = data->outputLanguage();
    if (!language.isEmpty())
        object.insert(QStringLiteral("projectLanguage"), language);
}

void ZvTranslationsProcessor::addLanguageCodes(QJsonObject &object)
{
    object.insert(QStringLiteral("languages"), QJsonArray::fromStringList(languages));
}

void ZvTranslationsProcessor::addTranslationsPhrases(const QStringList &ids, QJsonObject &object,
                                                     const QMap<QString, ZvPhraseMap> &phrases)
{
    QJsonObject translations;
    for (const QString &id : ids) {
        QJsonArray row;
        // Each language takes its slot even when it has no text for the id, or later texts would
        // shift. With languages de, en and fr, index 1 is the English text in every row.
        for (const QString &code : std::as_const(languages))
            row.append(phrases.value(code).value(id));
        translations.insert(id, row);
    }
    object.insert(QStringLiteral("translations"), translations);
}
