#pragma once

#include "skin/elements/skinelementresizable.h"

#include <QColor>
#include <QList>

// The bordered, filled box that rectangles, texts, external content, PDF viewers,
// seek bars and scroll areas share.
class SkinElementAbstractRectangle : public SkinElementResizable
{
public:
    explicit SkinElementAbstractRectangle(QSharedPointer<Skin> skin);
    SkinElementAbstractRectangle(const SkinElementAbstractRectangle &) = default;
    SkinElementAbstractRectangle &operator=(const SkinElementAbstractRectangle &) = default;
    ~SkinElementAbstractRectangle() override;

    int borderWidth() const override;
    int borderWidthLeft() const override;
    int borderWidthRight() const override;
    int borderWidthTop() const override;
    int borderWidthBottom() const override;
    int borderWidthHorCombined() const override;
    int borderWidthVertCombined() const override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    QRect selectRect(bool forSelection) override;
    SkinElementType elementType() const override;

    // Whether some border colour in use is not fully opaque.
    bool borderTransparent() const;
    // Files of version 2 and older stored pixel sizes with the left and top border.
    void convertLegacySize();

    // The single border width; borderWidth() answers it also while the widths are split.
    int m_borderWidth = 1;
    bool splitBorderWidth = false;
    // Top, right, bottom, left; -1 is not set. Always four.
    QList<int> borderWidthSplitValues{ -1, -1, -1, -1 };
    QColor borderColor = QColor(0, 0, 0);
    bool splitBorderColor = false;
    // Top, right, bottom, left. Always four.
    QList<QColor> borderColorSplitValues{ QColor(), QColor(), QColor(), QColor() };
    QColor backgroundColor = QColor(255, 255, 255);
    bool backgroundEnabled = true;
};
