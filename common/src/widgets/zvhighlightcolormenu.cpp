/*
 * Fills a menu with one action per tag colour and reports the key of the one picked. The actions
 * share one slot, which reads the key from the data of the action that sent the signal. The theme
 * is read at construction, so the icons do not follow a later change.
 */
#include "widgets/zvhighlightcolormenu.h"

#include "config/zvvariablevocabulary.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QSettings>

ZvHighlightColorMenu::ZvHighlightColorMenu(QWidget *parent)
    : QMenu(parent)
{
    darkTheme = QSettings().value(QStringLiteral("general/darktheme"), true).toBool();
    setTitle(tr("Assign Color"));
    for (int i = 0; i < tagColorOrder.size(); ++i) {
        const QString key = tagColorOrder.value(i);
        auto *action =
            new QAction(QCoreApplication::translate("TagColor", tagColorName.value(key).toUtf8().constData()), this);
        // The key is stored because the shown name changes with the language.
        action->setData(key);
        action->setIcon(getColorIcon(tagColorMap.value(key), darkTheme));
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, &ZvHighlightColorMenu::emitColorSelected);
        addAction(action);
        if (i == 0)
            addSeparator();
    }
}

QIcon ZvHighlightColorMenu::getColorIcon(const QString &colourText, bool darkTheme)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    const QColor colour = QColor::fromString(colourText);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    QPen pen(darkTheme ? QColor(Qt::white) : QColor(Qt::darkGray), 8);
    // A fully transparent fill would show nothing, so the dots mark it as "no colour".
    if (colour.alpha() == 0)
        pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // Both corners are included, so the side is 59 - 4 + 1 = 56. The margin of 4 leaves room for
    // the outer half of the 8 wide pen.
    painter.drawEllipse(QRect(QPoint(4, 4), QPoint(59, 59)));
    // The painter has to release the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

void ZvHighlightColorMenu::emitColorSelected()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        emit colorSelected(action->data().toString());
}
