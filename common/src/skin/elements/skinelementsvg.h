#pragma once

#include "media/zip/zipfile.h"
#include "skin/elements/skinelementresizable.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Shows an SVG drawing; optional drawings while the pointer is over it and while pressed.
class SkinElementSvg : public SkinElementResizable
{
public:
    explicit SkinElementSvg(QSharedPointer<Skin> skin);
    SkinElementSvg(const SkinElementSvg &) = default;
    SkinElementSvg &operator=(const SkinElementSvg &) = default;
    ~SkinElementSvg() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // Renders the three previews at the drawings' default sizes.
    void updatePreview();
    // Fits a picture of the given width-to-height ratio into rect, centred on the element.
    void adjustSvgRect(QRect &rect, double aspect);

    bool firstFrame = false;
    QString altText;
    QString normalSourceFile;
    QString overSourceFile;
    QString activeSourceFile;
    QByteArray normalSvg;
    // Empty: none.
    QByteArray overSvg;
    QByteArray activeSvg;
    // Normal, over and active: the archive members that could not be read, saved as they were
    // stored while their drawing stays empty.
    ZipFileEntry unreadSvg[3];
    QImage normalPreview;
    QImage overPreview;
    QImage activePreview;
};

// Renders SVG data on a transparent image. An invalid size takes twice the drawing's
// default size; either is kept within 1024 by 1024. Null data gives a null image.
QImage svgToImage(const QByteArray &data, QSize size = QSize());
