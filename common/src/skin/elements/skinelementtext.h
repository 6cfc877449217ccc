#pragma once

#include "skin/elements/skinelementrectangle.h"

#include <QString>

// The "text" kind: a rectangle showing a text (markup) with its font and padding.
class SkinElementText : public SkinElementRectangle
{
public:
    explicit SkinElementText(QSharedPointer<Skin> skin);
    SkinElementText(const SkinElementText &) = default;
    SkinElementText &operator=(const SkinElementText &) = default;
    ~SkinElementText() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    int paddingHorCombined() const;
    int paddingVertCombined() const;

    QString text = QStringLiteral("text");
    // 0 left, 1 centre, 2 right, 3 justified.
    int textAlign = 1;
    // 0 top, 1 middle, 2 bottom.
    int textAlignVert = 0;
    QColor textColor;
    // Font size and weight apply only without the default font.
    bool defaultFont = true;
    int fontSize = 14;
    SkinElementTextWeight fontWeight = ElementTextWeightInherit;
    bool wordWrap = false;
    bool autoSize = false;
    bool scrollBar = false;
    bool elide = false;
    int padding = 0;
    bool splitPadding = false;
    // Top, right, bottom, left; -1 is not set. Always four.
    QList<int> paddingSplitValues{ -1, -1, -1, -1 };
};
