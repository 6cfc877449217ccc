#include "project/model/zvobjectimage.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinputimage.h"
#include "project/model/zvobjectproject.h"

#include <QDebug>
#include <QFileInfo>

ZvObjectImage::ZvObjectImage(ZvObjectProject *project)
    : QObject(nullptr), project(project)
{
}

ZvObjectImage::~ZvObjectImage()
{
    qDebug() << "bye bye Image" << fileName;
}

int ZvObjectImage::getColumn() const
{
    return project ? project->imageColumnOf(this) : -1;
}

int ZvObjectImage::getRow() const
{
    return project ? project->imageRowOf(this) : -1;
}

int ZvObjectImage::getState() const
{
    return project ? project->imageStateOf(this) : -1;
}

QString ZvObjectImage::expandFilename() const
{
    return project ? project->expandFilename(fileName, true) : QString();
}

QString ZvObjectImage::expandHotspotFilename() const
{
    if (!project)
        return QString();
    const bool qtvr = project->inputType() == InputTypeQtvr;
    QString name = expandFilename();
    if (qtvr && project->config)
        name = project->expandFilename(project->config->filename(), true);
    QString folder = QFileInfo(name).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString suffix;
    if (qtvr) {
        if (project->columns > 1)
            suffix += QLatin1Char('_') + QString::number(getColumn());
        if (project->rows > 1)
            suffix += QLatin1Char('_') + QString::number(getRow());
        if (project->states > 1)
            suffix += QLatin1Char('_') + QString::number(getState());
    }
    return folder + QFileInfo(name).completeBaseName() + suffix + QStringLiteral("_hs.png");
}

void ZvObjectImage::fromConfig(const RdvConfigObjectInputImage *node)
{
    fileName = node->filename();
}

void ZvObjectImage::toConfig(RdvConfigObjectInputImage *node) const
{
    node->setFilename(fileName);
}
