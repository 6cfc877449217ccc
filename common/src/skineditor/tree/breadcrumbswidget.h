#pragma once

#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class SkinElement;
class SkinModel2;

// The path from the skin through the enclosing scroll areas and cloners to the element shown
// in isolation, as links that step out to their level. Hidden while nothing is isolated.
class BreadcrumbsWidget : public QWidget
{
    Q_OBJECT

public:
    BreadcrumbsWidget(SkinModel2 *model, QWidget *parent);

public slots:
    void updateBreadcrumbs();
    void breadcrumbElementClicked();

private:
    QPointer<SkinModel2> skinModel;
    QHBoxLayout *layout = nullptr;
    QMap<QLabel *, QSharedPointer<SkinElement>> labelElements;
};
