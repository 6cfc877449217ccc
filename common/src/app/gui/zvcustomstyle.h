#pragma once

#include <QProxyStyle>

// Application style: the base style, except that menus named "categoriesMenu"
// draw their entries without the check and icon column.
class ZvCustomStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit ZvCustomStyle(QStyle *style = nullptr);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
