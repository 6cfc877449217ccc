/*
 * Keeps one project vocabulary for the whole program and exposes its members through read-only
 * references; the first installation with placeholders wins.
 */
#include "config/zvprojectvocabulary.h"

namespace {
ZvProjectVocabulary s_vocabulary;
}

const QMap<Placeholder, QString> &placeholderMap = s_vocabulary.placeholderMap;
const QMap<QString, QString> &placeholderNameMap = s_vocabulary.placeholderNameMap;
const QMap<HotspotLinkType, QString> &hotspotLinkTypeMap = s_vocabulary.hotspotLinkTypeMap;
const QMap<HotspotLinkType, QString> &hotspotLinkTypeName = s_vocabulary.hotspotLinkTypeName;
const QMap<HotspotLinkType, QString> &hotspotLinkTypeTemplateName = s_vocabulary.hotspotLinkTypeTemplateName;
const QMap<HotspotLinkSubType, QString> &hotspotLinkSubTypeMap = s_vocabulary.hotspotLinkSubTypeMap;
const QStringList &loadingPlaceholderList = s_vocabulary.loadingPlaceholderList;
const QStringList &positionPlaceholderList = s_vocabulary.positionPlaceholderList;
const QStringList &hotspotsPlaceholderList = s_vocabulary.hotspotsPlaceholderList;
const QStringList &userdataPlaceholderList = s_vocabulary.userdataPlaceholderList;
const QStringList &objectPlaceholderList = s_vocabulary.objectPlaceholderList;
const QStringList &hotspotsClonerPlaceholderList = s_vocabulary.hotspotsClonerPlaceholderList;
const QStringList &translationsClonerPlaceholderList = s_vocabulary.translationsClonerPlaceholderList;

void zvInstallProjectVocabulary(const ZvProjectVocabulary &vocabulary)
{
    // Later calls change nothing, so readers do not see entries replaced under them.
    if (zvProjectVocabularyInstalled())
        return;
    // Assigns into the existing object, so the references above remain bound and show the new
    // content.
    s_vocabulary = vocabulary;
}

// Only the placeholder map counts: a vocabulary installed with that map empty still reports false,
// and the next install replaces it.
bool zvProjectVocabularyInstalled() { return !s_vocabulary.placeholderMap.isEmpty(); }
