/*
 * Builds one row of the result list, a header with icon and name above an indented line per hit,
 * and turns mouse input into signals. Ticking a box writes straight into the hit's checked flag,
 * which DlgSkinSearch::replace reads, so the choice does not depend on the row. Hits and variable
 * are raw pointers the row does not own, so they must stay valid while it is in use.
 */
#include "skineditor/searchdialog/searchresultwidget.h"

#include "imagehelpers/zvimagehelpers.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/search/searchresult.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The body uses the members, because searchElement and hits have already been moved from.
SearchResultWidget::SearchResultWidget(QSharedPointer<SkinModel2> model, QSharedPointer<SkinElement> searchElement,
                                       SkinVariable *searchVariable, QList<SearchResult *> hits)
    : skinModel(model)
    , element(std::move(searchElement))
    , variable(searchVariable)
    , results(std::move(hits))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    setContentsMargins(10, 10, 0, 10);
    setAutoFillBackground(true);

    auto *header = new QHBoxLayout();
    auto *icon = new QLabel(this);
    if (element && model)
        icon->setPixmap(model->elementPixmap(element, 30));
    else if (variable)
        icon->setPixmap(zvHiDPIPixmap(this, QStringLiteral(":/images/skin_variable.png"), QSize(30, 30), true));
    header->addWidget(icon);
    // Ids and names are the user's text, never markup.
    auto *name = new QLabel(element ? element->id : (variable ? variable->name : QString()), this);
    name->setTextFormat(Qt::PlainText);
    QFont font = name->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    name->setFont(font);
    header->addWidget(name);
    header->addStretch();
    layout->addLayout(header);

    for (SearchResult *result : qAsConst(results)) {
        auto *line = new QHBoxLayout();
        line->addSpacing(50);
        auto *box = new QCheckBox(this);
        // Set before the signal is connected, so restoring the state does not call toggleReplace.
        box->setChecked(result->checked);
        box->hide();
        line->addWidget(box);
        // The engine escapes the field and marks the term: this text is meant as markup.
        auto *text = new QLabel(result->text, this);
        text->setTextFormat(Qt::RichText);
        line->addWidget(text);
        line->addStretch();
        layout->addLayout(line);
        checkBoxes.insert(box, result);
        connect(box, &QCheckBox::stateChanged, this, &SearchResultWidget::toggleReplace);
    }
}

void SearchResultWidget::toggleReplace()
{
    // sender() tells which box changed, so this works only as a slot. Without a known box the
    // lookup gives null and nothing is written.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (SearchResult *result = checkBoxes.value(box))
        result->checked = box->isChecked();
}

void SearchResultWidget::setReplaceMode(bool on)
{
    replaceMode = on;
    for (auto it = checkBoxes.constBegin(); it != checkBoxes.constEnd(); ++it)
        it.key()->setVisible(on);
}

void SearchResultWidget::mousePressEvent(QMouseEvent *)
{
    // The element goes first; a row without element or variable stays silent.
    if (element)
        emit resultClicked(element);
    else if (variable)
        emit resultClicked(variable);
}

void SearchResultWidget::mouseDoubleClickEvent(QMouseEvent *) { emit resultDoubleClicked(); }

// The role shows only because the constructor turned on autoFillBackground.
void SearchResultWidget::enterEvent(QEnterEvent *) { setBackgroundRole(QPalette::Base); }

void SearchResultWidget::leaveEvent(QEvent *) { setBackgroundRole(QPalette::Window); }
