#pragma once

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

#include "config/zvvariablevocabulary.h"
#include "filelist/zvfilelist.h"
#include "system/zvoutputfolders.h"
#include "system/zvresult.h"

class ZvConfigCustomPropsValues;
class ZvProgress;
class ZvProject;
class ZvTranslationsProcessor;

// What a skin asks of the page beyond its script: web libraries, video-service APIs
// and its external scripts and style sheets, in the skin's breadth-first element order.
struct ZvSkinOutputNeeds
{
    bool lottie = false;
    bool pdf = false;
    bool youtubeApi = false;
    bool vimeoApi = false;
    QList<QPair<SkinExternalFileType, QString>> externalFiles;
};

// Base of the writers of one output run: the player configuration document, the files
// copied into the output (with what is skipped as up to date and what is recorded for
// the page template, publishing and packages), custom properties, translations and
// the web libraries a skin needs.
class ZvXmlCommon
{
public:
    explicit ZvXmlCommon(QSharedPointer<ZvProject> project);
    virtual ~ZvXmlCommon();
    ZvXmlCommon(const ZvXmlCommon &) = delete;
    ZvXmlCommon &operator=(const ZvXmlCommon &) = delete;

    virtual void addProjectTranslations(QDomElement parent);
    virtual QString expandFilename(QString name);
    virtual QString expandHtmlFilename(QString name);
    virtual void addToFilelist(QString path);
    virtual void addErrorMsg(QString message) = 0;
    // Something the output lacks without failing; an error unless the writer keeps warnings.
    virtual void addWarningMsg(QString message) { addErrorMsg(message); }
    // Returns the output path (the source itself for a URL). When another source already
    // took the name in this run, the copy gets a unique name, handed back in target.
    virtual QString copyFileToOutput(QString source, QString &target, bool record);
    virtual bool copyFolderToOutput(QString source, QString target, bool record);
    virtual void copyTranslatedMediaFilesToOutput(QString phrase, QString outputPhrase, QString targetFolder);
    virtual void addCustomPropertiesXml(QDomElement parent);
    virtual QDomElement addCustomPropValueXml(QString name, QString value);
    virtual void addUserdataCustomPropsValuesXml(QDomElement parent);
    // hotspotValues: the stored custom-property values of one hotspot; may be null.
    virtual void addHotspotCustomPropsValuesXml(ZvConfigCustomPropsValues *hotspotValues, QDomElement parent);

    void addAssets(QList<QString> assets);
    void addApiElements(QSharedPointer<ZvProgress> progress, QString skinScriptFile, const ZvSkinOutputNeeds &needs);
    void addExternalFiles(const QList<QPair<SkinExternalFileType, QString>> &files);
    // Copies the web library's folder into the output beside the skin script; with only, just
    // those files of it (relative to the folder).
    void copy3rdPartyResource(QFileInfo &skinScriptFile, QString library, const QStringList &only = {});
    void add3rdPartyDir(QDir folder);

    // Makes the folders of an output file; fails, naming it, when the file would lie outside
    // the output's folders.
    ZvResult<> prepareOutputFile(const QString &path) const;
    // Whether path, made from a setting, lies in the output's folders; else an error naming
    // the setting's entry (what: the setting, as the user knows it).
    ZvResult<> entryInsideOutput(const QString &path, const QString &what, const QString &entry) const;
    // True when result is ok; else its error joins the run's errors, which never stop the run.
    bool collect(const ZvResult<> &result);
    // Whether a source may leave with the output: its canonical path lies in one of folders.
    static bool sourceInside(const QString &source, const QStringList &folders);
    // The project's folders, as text includes and translated media use them.
    QStringList projectFolders() const;

    QWeakPointer<ZvProject> project;
    // Where this output may write; empty: anywhere.
    ZvOutputFolders outputFolders;
    QDomDocument document;
    ZvTranslationsProcessor *translations = nullptr;
    ZvFileList fileList;
    QStringList externalCssFiles;
    QStringList externalJsFiles;

private:
    enum class CopyResult { Url, SameFile, Missing, UpToDate, Copied, Failed, Refused };
    CopyResult copyFile(const QString &source, QString &target, bool record, QString &outputPath);
    // Canonical source of each output path written in this run.
    QHash<QString, QString> m_outputSources;
};
