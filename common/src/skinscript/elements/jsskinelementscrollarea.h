#pragma once

#include "skinscript/elements/jsskinelementabstractrectangle.h"

// Scroll areas: a clipping box, a content div that moves, scroll bars, dragging and an update function that
// measures the content.
class JsSkinElementScrollarea : public JsSkinElementAbstractRectangle
{
public:
    using JsSkinElementAbstractRectangle::JsSkinElementAbstractRectangle;

    QStringList getInitCreateCode() override;
    QMap<QString, QString> getCssProperties() override;
    QStringList getInitCode() override;
    QStringList getLoadedCode() override;
    // The update function's body, under "sizechanged".
    void getEvents() override;

    QMap<QString, QString> getContentCssProperties();
    void addContentDragCode(QStringList &lines);
    void addInertiaXCode(QStringList &lines);
    void addInertiaYCode(QStringList &lines);
};
