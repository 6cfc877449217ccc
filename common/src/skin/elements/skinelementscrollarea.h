#pragma once

#include "skin/elements/skinelementabstractrectangle.h"

#include <functional>

// A box whose children lie on a content area that scrolls inside it.
class SkinElementScrollarea : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementScrollarea(QSharedPointer<Skin> skin);
    SkinElementScrollarea(const SkinElementScrollarea &) = default;
    SkinElementScrollarea &operator=(const SkinElementScrollarea &) = default;
    ~SkinElementScrollarea() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // Content size in pixels by the inner units (auto: from the descendants).
    float getAutoMaxX() const;
    float getAutoMaxY() const;
    // Left and top edge of the content relative to the scroll area (auto units only).
    float getAutoMinX() const;
    float getAutoMinY() const;
    float getAutoWidth() const;
    float getAutoHeight() const;

    float innerWidth = 0;
    float innerHeight = 0;
    QString innerWidthCss;
    QString innerHeightCss;
    SkinElementUnit innerWidthUnit = ElementUnitAuto;
    SkinElementUnit innerHeightUnit = ElementUnitAuto;
    // Placement of smaller content: column = value % 3, row = value / 3.
    int alignment = 0;
    SkinElementScrollbar horScrollbar = ElementScrollbarAuto;
    SkinElementScrollbar vertScrollbar = ElementScrollbarAuto;
    QColor scrollbarForeground = QColor(0xc0, 0xc0, 0xc0);
    QColor scrollbarBackground = QColor(0x80, 0x80, 0x80);
    QColor scrollbarsCorner = QColor(255, 255, 255);
    int scrollbarsWidth = 15;

private:
    // Visits the descendants that lie on the content area (not inside nested scroll areas).
    void forEachContent(const std::function<void(const SkinElement &)> &visit) const;
};
