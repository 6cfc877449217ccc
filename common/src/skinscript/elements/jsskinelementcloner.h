#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

class SkinElementCloner;

// Cloners: a div with the state and the functions that build one instance of the clone class per
// node, table row, translation, hotspot or floor plan, filter, page and size them at run time.
class JsSkinElementCloner : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QStringList getInitCreateCode() override;
    // Copies placed outside the cloner's box stay visible.
    QMap<QString, QString> getCssProperties() override;
    QStringList getViewerInitCode() override;
    QStringList getIsActiveCode() override;
    // Rebuilds on size changes, scrolls the current node's copy into view, fills translations and
    // floor plans once the configuration is loaded.
    void getEvents() override;

    // Centres a short single row or column; nothing in the other modes or without centring.
    void getCenterOffsetCode(QStringList &lines, const QString &countExpression);

private:
    const SkinElementCloner *cloner() const;
    void addPropertyLines(QStringList &lines) const;
    void addPagingLines(QStringList &lines) const;
    void addAutoPositionLines(QStringList &lines) const;
    void addFilterFunctionLines(QStringList &lines) const;
    void addUpdateLines(QStringList &lines);
    void addDataLines(QStringList &lines) const;
};
