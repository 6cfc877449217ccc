/*
 * Feeds the export code from an in-memory configuration and plain public fields. The constructor
 * parses a small XML document and builds the configuration objects on its elements. After that,
 * each override reads the fields at call time, so a test can change them between construction and
 * export. Preview requests also leave a count behind.
 */
#pragma once

#include <QDir>
#include <QDomDocument>
#include <QJsonObject>
#include <QScopedPointer>

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "config/zvconfigproject.h"

// A project of the tests: a project file in a folder, variables "$(name)" from a table,
// translation settings and custom properties as the object project offers them.
class TestProject : public ZvProject, public ZvOutputProjectData
{
public:
    explicit TestProject(const QString &folder)
    {
        setProjectFilename(QDir(folder).absoluteFilePath(QStringLiteral("project.rdvx")));
        // Parsed before the two resets below, which take their elements from this document; an
        // unparsed one would hand them null elements.
        m_config.setContent(QStringLiteral("<root><userdata><customprops/></userdata></root>"));
        root.reset(new ZvConfigProject(m_config.documentElement()));
        userdata.reset(new ZvConfigCustomPropsValues(
            m_config.documentElement().firstChildElement(QStringLiteral("userdata")).firstChildElement()));
    }

    void getZvloudProjectData(QJsonObject &) const override {}
    QString getVariableValue(const QString &name) const override
    {
        // Testing for the key rather than the value lets a variable set to an empty string still
        // win over the base class.
        return variables.contains(name) ? variables.value(name) : ZvProject::getVariableValue(name);
    }
    QImage getPreviewImage(int width, int height, QSharedPointer<ZvProgress>) override
    {
        // Counted before the early return, so requests that yield no image count too.
        ++previewRenders;
        // An empty size means no preview at all, even when previewPicture is set.
        if (previewSize.isEmpty())
            return QImage();
        if (!previewPicture.isNull())
            return previewPicture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The size is fitted into the requested box, enlarging if needed: 800x600 asked for at
        // 400x400 gives 400x300.
        QImage image(previewSize.scaled(width, height, Qt::KeepAspectRatio), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
    // A picture with detail, as photographs have: what a JPEG's size depends on.
    static QImage detailedPicture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        // The fixed seed makes the picture identical on every run, so file sizes compared in tests
        // stay repeatable.
        quint32 noise = 12345;
        for (int y = 0; y < height; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                noise = noise * 1103515245u + 12345u;
                const int n = int((noise >> 16) & 31);
                // Red and green can pass 255 and wrap through the mask: at width 1024 the last
                // column gives 254 + 31 = 285, stored as 29. Blue peaks at 128 + 93 = 221.
                line[x] = qRgb((x * 255 / width + n) & 255, (y * 255 / height + ((x / 16 + y / 16) % 2) * 60) & 255,
                               (128 + n * 3) & 255);
            }
        }
        return image;
    }

    QString outputLanguage() const override { return language; }
    QString outputTranslationsPath() const override { return translationsPath; }
    QMap<QString, QVariant> outputTranslationsMap(const QByteArray &key) const override
    {
        return translationMaps.value(key);
    }
    QList<ZvConfigCustomProperty *> outputCustomProperties() const override { return root->customProperties; }
    // Ownership stays with the scoped pointer, so callers must not delete the result or keep it
    // beyond this project.
    ZvConfigCustomPropsValues *outputUserdataCustomProps() const override { return userdata.data(); }

    QString language = QStringLiteral("en");
    QString translationsPath = QStringLiteral("translations");
    QMap<QByteArray, QMap<QString, QVariant>> translationMaps;
    QMap<QString, QString> variables;
    QSize previewSize{ 800, 600 };
    int previewRenders = 0;
    // When set, the start view the preview is made from (else a plain colour of previewSize).
    QImage previewPicture;
    QDomDocument m_config;
    QScopedPointer<ZvConfigProject> root;
    QScopedPointer<ZvConfigCustomPropsValues> userdata;
};
