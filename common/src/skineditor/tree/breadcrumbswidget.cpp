/*
 * Rebuilds a row of labels from the model's expandElement and turns a click on a link into a new
 * expandElement. updateBreadcrumbs fills labelElements with the element behind each label, and
 * breadcrumbElementClicked looks the sending label up there. The click handler changes the model
 * but not the labels, which follow with the next call of updateBreadcrumbs.
 */
#include "skineditor/tree/breadcrumbswidget.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/model/skinmodel2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>

BreadcrumbsWidget::BreadcrumbsWidget(SkinModel2 *model, QWidget *parent)
    : QWidget(parent)
    , skinModel(model)
{
    layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    setContentsMargins(10, 2, 2, 2);
    hide();
}

void BreadcrumbsWidget::updateBreadcrumbs()
{
    // Emptied first, because the labels that serve as its keys go away below and its values keep
    // their elements alive.
    labelElements.clear();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // The label whose link started this rebuild may still be running.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt hands the item to the caller, and deleting a layout item does not delete its
        // widget. That is why both are disposed of here.
        delete item;
    }
    if (!skinModel || !skinModel->expandElement || skinModel->expandElement == skinModel->root) {
        hide();
        return;
    }
    show();
    QList<QSharedPointer<SkinElement>> path{ skinModel->expandElement };
    // Walks up the weak parent links, stopping at the root or where a parent is gone. Other kinds
    // of container are left out: for a scroll area S holding a group G that holds the isolated
    // element B, the path reads Skin > S > B.
    for (QSharedPointer<SkinElement> p = skinModel->expandElement->parent.toStrongRef(); p && p != skinModel->root;
         p = p->parent.toStrongRef()) {
        if (dynamic_cast<SkinElementScrollarea *>(p.data()) || dynamic_cast<SkinElementCloner *>(p.data()))
            path.prepend(p);
    }
    path.prepend(skinModel->root);
    for (int i = 0; i < path.size(); ++i) {
        const QSharedPointer<SkinElement> &element = path.at(i);
        auto *label = new QLabel(this);
        QFont font = label->font();
        font.setPointSize(10);
        label->setFont(font);
        if (i == 0) {
            label->setTextFormat(Qt::RichText);
            label->setText(QStringLiteral("<a href = '#'>%1</a>").arg(tr("Skin")));
        } else if (i == path.size() - 1) {
            label->setTextFormat(Qt::PlainText);
            label->setText(element->id);
        } else {
            // Only the link is markup: ids are escaped.
            label->setTextFormat(Qt::RichText);
            label->setText(QStringLiteral("<a href = '#'>%1</a>").arg(element->id.toHtmlEscaped()));
        }
        connect(label, &QLabel::linkActivated, this, &BreadcrumbsWidget::breadcrumbElementClicked);
        layout->addWidget(label);
        labelElements.insert(label, element);
        if (i < path.size() - 1) {
            auto *separator = new QLabel(QStringLiteral(" > "), this);
            separator->setTextFormat(Qt::PlainText);
            layout->addWidget(separator);
        }
    }
    // Takes up the spare width, so that the labels stay together on the left.
    layout->addStretch();
    update();
}

void BreadcrumbsWidget::breadcrumbElementClicked()
{
    if (!skinModel)
        return;
    // A label that is not in the map gives a null element, which is treated like the root link
    // below.
    const QSharedPointer<SkinElement> element = labelElements.value(qobject_cast<QLabel *>(sender()));
    if (!element || element == skinModel->root) {
        // A null element ends the isolation and goes back to the whole skin.
        if (skinModel->expandElement)
            skinModel->setExpandElement(QSharedPointer<SkinElement>());
        return;
    }
    if (element != skinModel->expandElement)
        skinModel->setExpandElement(element);
}
