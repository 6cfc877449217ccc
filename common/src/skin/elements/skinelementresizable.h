#pragma once

#include "skin/skinelement.h"

#include <QList>
#include <QRectF>
#include <QString>

// An element with a width and a height of its own, in pixels or in percent of
// its parent (of the skin window at the top).
class SkinElementResizable : public SkinElement
{
public:
    explicit SkinElementResizable(QSharedPointer<Skin> skin);
    // The copy keeps the aspect ratio, so a value carrier locks to the ratio of its source.
    SkinElementResizable(const SkinElementResizable &other);
    SkinElementResizable &operator=(const SkinElementResizable &) = default;
    ~SkinElementResizable() override;

    float w() const override;
    float h() const override;
    float wInPercent() const override;
    float hInPercent() const override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // Sizes of 5 or less are refused unless forced (the editor's minimum).
    void setW(float value, bool force = false);
    void setH(float value, bool force = false);
    void setWInPixel(int px);
    void setHInPixel(int px);
    void setRect(const QRectF &r);

    // Width and height in their units: pixels, or percent for any other unit.
    float width = 100;
    QString widthCSS;
    SkinElementUnit wUnit = ElementUnitPixels;
    bool useWidthCSS = false;
    float height = 20;
    QString heightCSS;
    SkinElementUnit hUnit = ElementUnitPixels;
    // Width divided by height, kept by the editor while it resizes; 0 until set, never stored.
    float aspectRatio = 0;
    bool useHeightCSS = false;
    int imageBorderRadius = 0;
    bool splitImageBorderRadius = false;
    // Top-left, top-right, bottom-right, bottom-left; -1 is not set. Always four.
    QList<int> imageBorderRadiusSplitValues{ -1, -1, -1, -1 };
    bool mask = false;

    // The pixel side a percent size refers to: the parent's, the skin window's at the top.
    float referenceWidth() const;
    float referenceHeight() const;
};
