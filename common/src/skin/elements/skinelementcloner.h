#pragma once

#include "skin/elements/skinelementcontainer.h"

#include <QStringList>

// A container whose children are a template that the player repeats once per
// entry of a source (nodes, table rows, translations, hotspots, floor plans).
class SkinElementCloner : public SkinElementContainer
{
public:
    explicit SkinElementCloner(QSharedPointer<Skin> skin);
    SkinElementCloner(const SkinElementCloner &) = default;
    SkinElementCloner &operator=(const SkinElementCloner &) = default;
    ~SkinElementCloner() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // Columns of a table row "tag|title|description"; the description may hold "|".
    static QString getTagFromTableRow(const QString &row);
    static QString getTitleFromTableRow(const QString &row);
    static QString getDescriptionFromTableRow(const QString &row);

    SkinElementDirection clonerDirection = ElementDirectionHorizontal;
    bool clonerInvert = false;
    bool clonerCenter = false;
    bool clonerInvertOrder = false;
    bool clonerAutoSize = false;
    bool clonerTransition = false;
    // Seconds.
    double clonerTransitionTime = 1.0;
    float clonerRepeat = 1.0f;
    SkinElementUnit clonerRepeatUnit = ElementUnitRows;
    SkinElementClonerSource clonerSource = ElementClonerSourceHotspots;
    QStringList clonerFilterTags;
    QString clonerFilterHsSkinId;
    QStringList clonerTableContent;
    bool clonerExpose = false;
    QString clonerExposeDescription;
    bool clonerInheritTags = true;
    bool clonerSkipEmpty = true;
    bool clonerScrollToView = true;
};
