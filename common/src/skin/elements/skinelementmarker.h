#pragma once

#include "skin/skinelement.h"

// A node marker: shows a tour node through copies of two clone templates.
class SkinElementMarker : public SkinElement
{
public:
    explicit SkinElementMarker(QSharedPointer<Skin> skin);
    SkinElementMarker(const SkinElementMarker &) = default;
    SkinElementMarker &operator=(const SkinElementMarker &) = default;
    ~SkinElementMarker() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    // The icon square united with the clone templates' outline, grown by 2.
    QRect selectRect(bool forSelection) override;
    // The clone templates' outlines as drawn at the marker's position.
    QRect outlineRect(bool withoutCloneTemplates) override;
    SkinElementType elementType() const override;

    QString normalCloneId;
    QString activeCloneId;
    QString nodeId;
};
