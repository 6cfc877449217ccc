/*
 * Moves a project between its file and its objects. Loading parses into a separate result first,
 * then hands document and config to the project, migrates old settings and reads the elements.
 * Saving runs the other way: elements go into the config, the config into the document, and the
 * document is turned into text and written. The config's nodes lie inside the document, so the two
 * are replaced together. A save under a new name also moves the base path and the image names, and
 * undoes both when writing fails.
 */
#include "project/file/zvobjectprojectfile.h"

#include "app/core/zvbuildinfo.h"
#include "project/config/rdvconfigobject.h"
#include "project/file/zvobjectprojectmigration.h"
#include "project/file/zvobjectprojectreader.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/zvprojectlog.h"
#include "system/zvcheckedfile.h"
#include "text/zvxmlattributeorder.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

ZvResult<QStringList> ZvObjectProjectFile::load(const QString &fileName)
{
    ZvResult<ZvObjectProjectReader::Document> read = ZvObjectProjectReader::readFile(fileName);
    if (!read)
        return ZvError(read.error());

    ZvObjectProject &project = m_project;
    project.setProjectFilename(fileName);
    // QDom copies refer to the same nodes, so the config taken over next still writes into this
    // document.
    project.m_document = read->document;
    project.config = std::move(read->config);
    project.initFromConfig();
    const QStringList warnings = ZvObjectProjectMigration::migrate(project.m_document, *project.config);
    project.readObjectElements();
    project.updateToConfig();
    // A name starting with ":/" is a Qt resource, which cannot be written to, so the project goes
    // on without a file name.
    if (project.projectFilename().startsWith(QLatin1String(":/")))
        project.setProjectFilename(QString());
    emit project.objectProjectChanged();
    // Comes after the signal, so that changes marked while loading do not leave a fresh project
    // modified.
    project.ZvProject::resetModified();
    return warnings;
}

ZvResult<> ZvObjectProjectFile::save(const QString &fileName)
{
    ZvObjectProject &project = m_project;
    project.writeObjectElements();
    const QString oldName = project.projectFilename();
    // What a new name rewrites; put back when the write fails, so that the window keeps
    // pointing at the file it came from.
    const QString oldStoredBase = project.m_basePath;
    const QString oldConfigBase = project.config ? project.config->basePath() : QString();
    QStringList oldImageNames;
    // Empty images are recorded too, which keeps the indexes in step with project.images for the
    // restore.
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project.images))
        oldImageNames << image->fileName;
    if (!fileName.isEmpty()) {
        const bool imageInput = project.inputType() == InputTypeImages;
        if (imageInput) {
            // Names become absolute while the old base path still holds; once the base has
            // changed, they are made relative to the new one.
            for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project.images)) {
                if (!image->isEmpty())
                    image->fileName = project.expandFilename(image->fileName, true);
            }
        }
        const QString oldBase = project.basePath(true);
        const QFileInfo target(fileName);
        // With an old base of "/a/proj/", saving to "/a/out/y.xml" gives "../proj/y.xml" and the
        // base "../proj"; saving into the same folder gives "y.xml" and the base ".". Two or more
        // levels up, the old base is kept as it is.
        const QString relative = target.absoluteDir().relativeFilePath(oldBase + target.fileName());
        if (relative.startsWith(QLatin1String("../..")))
            project.setBasePath(oldBase);
        else
            project.setBasePath(relative.contains(QLatin1Char('/'))
                                    ? relative.left(relative.lastIndexOf(QLatin1Char('/')))
                                    : QStringLiteral("."));
        project.setProjectFilename(fileName);
        if (project.projectFilename() != oldName)
            emit project.basePathChanged();
        if (imageInput) {
            for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project.images)) {
                if (!image->isEmpty())
                    image->fileName = project.getRelativeFilename(image->fileName);
            }
        }
    }
    const ZvResult<> written = saveConfigAs(project.projectFilename());
    if (written) {
        project.ZvProject::resetModified();
    } else if (!fileName.isEmpty()) {
        for (qsizetype i = 0; i < project.images.size() && i < oldImageNames.size(); ++i)
            project.images.at(i)->fileName = oldImageNames.at(i);
        project.m_basePath = oldStoredBase;
        if (project.config)
            project.config->setBasePath(oldConfigBase);
        // The name goes back last, and a second signal follows because the first one announced the
        // new name.
        project.setProjectFilename(oldName);
        if (project.projectFilename() != fileName)
            emit project.basePathChanged();
    }
    return written;
}

ZvResult<> ZvObjectProjectFile::saveConfigAs(const QString &fileName)
{
    const QString text = saveConfigToString();
    // A failed write keeps the old file: the new one replaces it only when complete.
    const ZvResult<> written = ZvCheckedFile::writeFile(fileName, text.toUtf8());
    if (!written)
        qCWarning(zvProjectLog, "%s", qPrintable(written.error()));
    return written;
}

QString ZvObjectProjectFile::saveConfigToString()
{
    // Brings the document up to date before it becomes text; the stamped version is what migrate
    // looks at on the next load.
    m_project.updateToConfig();
    QDomElement root = m_project.m_document.documentElement();
    root.setAttribute(QStringLiteral("rev"), zvBuildRevisionNumber());
    root.setAttribute(QStringLiteral("version"), ZvObjectProjectMigration::applicationVersion());
    return zvSortXmlAttributes(m_project.m_document.toString(2));
}

// Takes over document and config as load does, but without migration, element reading, a file name
// or a change signal.
ZvResult<> ZvObjectProjectFile::initFromConfigString(const QString &xml)
{
    ZvResult<ZvObjectProjectReader::Document> read = ZvObjectProjectReader::readText(xml);
    if (!read)
        return ZvError(read.error());
    m_project.m_document = read->document;
    m_project.config = std::move(read->config);
    m_project.initFromConfig();
    m_project.updateToConfig();
    m_project.ZvProject::resetModified();
    return {};
}
