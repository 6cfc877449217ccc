/*
 * Builds the palette row for one colour value and passes on what happens to its swatches. The
 * constructor sorts the given swatches into one master and the category swatches, puts the
 * original next to the master in the head, and gives each category swatch a hidden line below. A
 * press on the arrow flips the arrow's own state, and its toggleOpen signal then makes the row
 * show or hide those lines. Clicks and colour changes of the master and category swatches leave
 * through the row's two signals.
 */
#include "skincolors/dialog/zvskincolorrow.h"

#include "skincolors/dialog/dlgskincolors.h"
#include "skincolors/dialog/zvskincolorwidget.h"
#include "skincolors/zvskincolor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTransform>

CollapseColorRowButton::CollapseColorRowButton(QWidget *parent)
    : QLabel(parent)
{
    const QImage arrow(QStringLiteral(":/images/arrow_right.png"));
    const QSize size(26, 26);
    // Qt's y axis points down, so a turn by 90 degrees is clockwise: right becomes down. In
    // right-to-left layouts a second such turn makes the closed arrow point left.
    const QImage down = arrow.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    openPixmap = QPixmap::fromImage(down.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (QApplication::layoutDirection() == Qt::RightToLeft)
        closedPixmap = QPixmap::fromImage(openPixmap.toImage()
                                              .transformed(QTransform().rotate(90), Qt::SmoothTransformation)
                                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        closedPixmap = QPixmap::fromImage(arrow.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setPixmap(closedPixmap);
    setFixedSize(size);
}

void CollapseColorRowButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    open = !open;
    emit toggleOpen(open);
    setPixmap(open ? openPixmap : closedPixmap);
}

ZvSkinColorRow::ZvSkinColorRow(QList<ZvSkinColorWidget *> swatches, QWidget *parent)
    : QWidget(parent)
{
    // The first master entry becomes masterSwatch. Without one it stays null, and the head is then
    // left empty.
    for (ZvSkinColorWidget *swatch : swatches) {
        if (swatch->entry->category == ColorCategoryMaster && !masterSwatch)
            masterSwatch = swatch;
        else
            categorySwatches.append(swatch);
    }
    auto *grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setContentsMargins(0, 0, 0, 0);
    arrow = new CollapseColorRowButton(this);
    grid->addWidget(arrow, 0, 0, Qt::AlignVCenter);
    grid->setColumnMinimumWidth(0, 26);
    grid->setColumnStretch(0, 0);
    connect(arrow, &CollapseColorRowButton::toggleOpen, this, &ZvSkinColorRow::rowOpenToggled);

    auto *head = new QWidget(this);
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(2, 2, 2, 2);
    if (masterSwatch) {
        // A second widget on the same entry, not clickable, so it keeps showing originalColor
        // while the master follows newColor. With no dialog, its context menu has no exposing
        // actions.
        originalSwatch = new ZvSkinColorWidget(nullptr, masterSwatch->entry, false);
        originalSwatch->setParent(head);
        headLayout->addWidget(originalSwatch);
        masterSwatch->setParent(head);
        headLayout->addWidget(masterSwatch);
    }
    grid->addWidget(head, 0, 1);

    for (int i = 0; i < categorySwatches.size(); ++i) {
        ZvSkinColorWidget *swatch = categorySwatches.at(i);
        auto *line = new QWidget(this);
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(2, 2, 2, 2);
        auto *labelBox = new QHBoxLayout();
        labelBox->addWidget(new QLabel(DlgSkinColors::colorCategoryString(swatch->entry->category), line));
        labelBox->addStretch();
        lineLayout->addLayout(labelBox);
        swatch->setParent(line);
        lineLayout->addWidget(swatch);
        line->hide();
        // Grid row 0 holds the arrow and the head, so category swatch i sits in row i + 1.
        grid->addWidget(line, i + 1, 1);
        categoryLines.append(line);
    }
    QList<ZvSkinColorWidget *> clickable = categorySwatches;
    if (masterSwatch)
        clickable.prepend(masterSwatch);
    for (ZvSkinColorWidget *swatch : clickable) {
        // Only clicks and colour changes are relayed; a listener for exposing or renaming has to
        // connect to the swatch itself.
        connect(swatch, &ZvSkinColorWidget::colorClicked, this, &ZvSkinColorRow::emitColorClicked);
        connect(swatch, &ZvSkinColorWidget::colorChanged, this, &ZvSkinColorRow::emitColorChanged);
    }
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void ZvSkinColorRow::emitColorClicked(ZvSkinColorWidget *skinColor, bool ctrl) { emit colorClicked(skinColor, ctrl); }

void ZvSkinColorRow::emitColorChanged(QColor newColor) { emit colorChanged(newColor); }

void ZvSkinColorRow::rowOpenToggled(bool isOpen)
{
    open = isOpen;
    for (QWidget *line : qAsConst(categoryLines))
        line->setVisible(isOpen);
}
