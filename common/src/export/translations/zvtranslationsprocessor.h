#pragma once

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

#include "export/translations/zvpofile.h"

class ZvConfigNode;
class ZvProject;

// Reads a project's and its skin's translation catalogues for one output and packs
// them into the translations JSON the player reads.
class ZvTranslationsProcessor : public QObject
{
    Q_OBJECT
public:
    explicit ZvTranslationsProcessor(QSharedPointer<ZvProject> project);

    // outputItem: the HTML5 output item (its "skinfile"); may be null.
    void createTranslations(ZvConfigNode *outputItem);
    void readParseTranslationFiles(const QString &folder, QStringList &ids, QMap<QString, ZvPhraseMap> &phrases);
    void addSkinTranslations(const QString &skinFile);
    void createSkinTranslationsJson(QString &json);
    void createProjectTranslationsJson();
    void addProjectLanguage(QJsonObject &object);
    void addLanguageCodes(QJsonObject &object);
    void addTranslationsPhrases(const QStringList &ids, QJsonObject &object, const QMap<QString, ZvPhraseMap> &phrases);
    static ZvPhraseMap parsePoFile(const QString &text) { return parsePoText(text); }

    // A stored "translationsenabled" text: empty, "0" and "false" switch a catalogue off.
    static bool enabledFlag(const QVariant &value);

    QStringList projectPhraseIds;
    QMap<QString, ZvPhraseMap> projectPhrases;
    QString projectTranslationsJson;
    QString skinTranslationsJson;
    QWeakPointer<ZvProject> project;
    QStringList languages;
    QStringList skinPhraseIds;
    QMap<QString, ZvPhraseMap> skinPhrases;

private:
    QString buildJson(const QStringList &ids, const QMap<QString, ZvPhraseMap> &phrases);
};
