#pragma once

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class QCheckBox;
class SearchResult;
class SkinElement;
class SkinModel2;
class SkinVariable;

// One row of the search list: the element or variable and a line per hit. In replace mode
// every line has a check box that decides whether Replace rewrites that hit.
class SearchResultWidget : public QWidget
{
    Q_OBJECT

public:
    SearchResultWidget(QSharedPointer<SkinModel2> model, QSharedPointer<SkinElement> element, SkinVariable *variable,
                       QList<SearchResult *> results);

    void setReplaceMode(bool on);

    QWeakPointer<SkinModel2> skinModel;
    QSharedPointer<SkinElement> element;
    SkinVariable *variable = nullptr;
    QList<SearchResult *> results;
    bool replaceMode = false;
    QMap<QCheckBox *, SearchResult *> checkBoxes;

signals:
    void resultClicked(QSharedPointer<SkinElement> element);
    void resultClicked(SkinVariable *variable);
    void resultDoubleClicked();

public slots:
    void toggleReplace();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
