#pragma once

#include <QSharedPointer>

#include "output/zvxmlvrobject.h"

class Skin;
class SkinModel2;

// The HTML5 output: the skin script with its files, the configuration file on disk,
// the player script, the view images of an output without tiles and the assets.
class ZvHtmlObject : public ZvXmlVrObject
{
public:
    ZvHtmlObject(QSharedPointer<ZvObjectProject> project, RdvConfigObjectOutputHtmlCss *item,
                 QMap<QString, QVariant> *values, ZvOutputPaths::Resolved paths = {});
    ~ZvHtmlObject() override;

    void addConfiguration(QDomElement root) override;
    void addSkin(QSharedPointer<ZvProgress> progress) override;
    void addPlayer() override;
    void addNormalImages(QSharedPointer<ZvProgress> progress) override;
    void addAssets() override;

    // The skin file the output names, absolute and with its suffix; empty when it names none.
    QString skinFilename() const;
    // A file beside the page, or beside the configuration file when the page is off.
    QString scriptFilename(const QString &name);
    // "images/img_<state>_<row>_<column>.png" (".jpg" for JPEG), relative to the configuration file.
    QString viewImageName(int state, int row, int column) const;

    // Lays an output's colour settings (exposed-colour title to ARGB value) over the exposed
    // colours of model, the output's own copy of its skin.
    static void applySkinColors(QSharedPointer<SkinModel2> model, const QMap<QString, QVariant> &colors);

    // What the skin asks of the page: web libraries, external scripts and style sheets.
    static ZvSkinOutputNeeds outputNeeds(const Skin &skin);
    // The local files the skin script names under "media/": medium and poster of "file" media
    // elements and the documents of PDF viewers, in the generator's breadth-first order.
    static QStringList skinMediaFiles(const Skin &skin);

    // The loaded skin; empty without one.
    QSharedPointer<Skin> skin;

private:
    void setMargins(int left, int top, int right, int bottom);
    // The skin's media files (relative ones taken against skinFolder) that cannot go with the
    // output, missing or outside the skin's folder, each with a warning.
    QStringList unavailableSkinMedia(const QString &skinFolder);
    // Copies the skin's other media files into "media/" of scriptFolder; fails for names that
    // two files share (a copy that fails is the copy's own error).
    ZvResult<> copySkinMedia(const QString &skinFolder, const QString &scriptFolder, const QStringList &unavailable);
    // The output's own copy of the skin file, its colour settings laid over it.
    ZvResult<QSharedPointer<SkinModel2>> loadSkin(const QString &file) const;
    // collect() for a result that names several failures, one line each: one error for each.
    bool collectEach(const ZvResult<> &result);
    static bool sameContent(const QString &path, const QByteArray &bytes);
};
