#pragma once

#include "system/zvresult.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class ZvProgress;

// Base of every project document: the output base folder, "$(name)" variables and
// their short forms, text fields (Markdown, includes), project-relative file names
// and the modified state. Derived projects override the storage operations.
class ZvProject : public QObject
{
    Q_OBJECT
public:
    ZvProject();
    ~ZvProject() override;

    // Stored relative to the project file's folder when that is at most one level up.
    virtual void setBasePath(QString path);
    // absolute: the folder with a trailing "/", joined (not cleaned) with the project folder.
    virtual QString basePath(bool absolute) const;
    // A load's value is the warnings for the user, in the order they arose. The base stores
    // nothing and fails; the third argument is reserved.
    virtual ZvResult<QStringList> load(QString fileName, QSharedPointer<ZvProgress> progress,
                                       QString reserved = QString());
    virtual ZvResult<> save(QString fileName, QSharedPointer<ZvProgress> progress);
    virtual QString expandVariables(QString text) const;
    virtual QString processTextField(QString text) const;
    virtual QString getVariableValue(const QString &name) const;
    // A name with "://" stays as it is; others are made absolute against the base folder.
    virtual QString expandFilename(QString name, bool expand) const;
    virtual QString projectName(bool) const;
    virtual QString getAbsoluteFilename(QString name, bool absoluteBase) const;
    // Relative only for files in, below or one level above the base folder.
    virtual QString getRelativeFilename(QString name) const;
    virtual void resetModified();
    virtual bool isModified() const;
    virtual bool isEmpty() const;
    virtual QImage getPreviewImage(int width, int height, QSharedPointer<ZvProgress> progress);
    virtual QString projectFilename() const;
    virtual void setProjectFilename(QString fileName);
    virtual QString zvloudId() const;
    virtual void setZvloudId(QString id, QString account);
    virtual void getZvloudProjectData(QJsonObject &data) const = 0;
    virtual QString zvloudAccountId() const;
    virtual QStringList userdataTags() const;
    virtual QStringList userdataPlusExportAutoTags() const;
    // Completes a skin file name in place against the user's skin folder.
    virtual void completeSkinFilename(QString &name, bool vr) const;

    // Markdown markers and includes; project may be null (then includes are refused).
    static QString processTextFieldStatic(QString text, const ZvProject *project);
    static QDir autoBackupDir();

signals:
    void outputSkinsChanged();
    void newSkinEditorWindow(bool newWindow);
    void zvloudIdChanged(QString id, QString account);
    // Sent when the project file's name changes (Save As, open, a new project).
    void projectFilenameChanged();

protected:
    QString m_savedText; // the document at the last resetModified(); empty: never taken
    QDomDocument m_document;
    QString m_basePath; // empty, relative without "/", or absolute with "/"
    QString m_projectFilename;
    QDateTime m_projectTime; // what "$t" shows

private:
    QString formattedProjectTime() const;
};
