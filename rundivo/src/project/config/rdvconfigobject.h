#pragma once

#include "config/zvconfigproject.h"
#include "project/config/rdvconfigobjectuserdata.h"

class RdvConfigObjectControl;
class RdvConfigObjectHotspots;
class RdvConfigObjectImageProcessing;
class RdvConfigObjectInput;
class RdvConfigObjectOutput;
class RdvConfigObjectProjectSettings;

// Root node of a project file, element "object": the QuickTime VR movie, the base
// folder of the input files and one node per section, each found or appended
// when the root is built.
class RdvConfigObject : public ZvConfigProject
{
    Q_OBJECT
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
    Q_PROPERTY(QString basePath READ basePath WRITE setBasePath)
    // The member itself; not stored in the file.
    Q_PROPERTY(RdvConfigObjectUserdata *userdata MEMBER userdata)
public:
    explicit RdvConfigObject(QDomNode node);
    ~RdvConfigObject() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    QString filename() const;
    void setFilename(const QString &value);
    QString basePath() const;
    void setBasePath(const QString &value);

    RdvConfigObjectProjectSettings *projectSettings = nullptr;
    RdvConfigObjectUserdata *userdata = nullptr;
    RdvConfigObjectInput *input = nullptr;
    RdvConfigObjectControl *control = nullptr;
    RdvConfigObjectImageProcessing *imageProcessing = nullptr;
    RdvConfigObjectHotspots *hotspots = nullptr;
    RdvConfigObjectOutput *output = nullptr;
};
