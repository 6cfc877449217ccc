/*
 * Keeps each item twice, as a combo box entry and as an action in a popup menu. showPopup opens
 * that menu in place of the usual list, and a chosen action is traced back to its entry by text to
 * become the current index.
 */
#include "widgets/zvcategoriescombobox.h"

#include <QMenu>
#include <QScreen>

ZvCategoriesComboBox::ZvCategoriesComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

// Items added through the base class functions would get no menu action and could not be picked
// from the popup.
void ZvCategoriesComboBox::addItem(const QString &text, const QVariant &userData, const QString &category)
{
    if (!popupMenu) {
        popupMenu = new QMenu(this);
        popupMenu->setAccessibleName(QStringLiteral("categoriesMenu"));
        changeMenuBgColor(popupMenu);
    }
    QComboBox::addItem(text, userData);
    QMenu *menu = popupMenu;
    if (!category.isEmpty()) {
        // An unknown category yields null, so its first item creates the submenu and later ones
        // share it.
        menu = categoryMenus.value(category);
        if (!menu) {
            menu = popupMenu->addMenu(category);
            menu->setAccessibleName(QStringLiteral("categoriesMenu"));
            changeMenuBgColor(menu);
            categoryMenus.insert(category, menu);
        }
    }
    QAction *action = menu->addAction(text);
    action->setData(userData);
    connect(action, &QAction::triggered, this, &ZvCategoriesComboBox::itemSelected);
}

void ZvCategoriesComboBox::changeMenuBgColor(QMenu *menu)
{
    QPalette palette = menu->palette();
    palette.setBrush(QPalette::All, QPalette::Base, palette.window().color());
    menu->setPalette(palette);
}

void ZvCategoriesComboBox::itemSelected()
{
    if (auto *action = qobject_cast<QAction *>(sender())) {
        // Text is the link between action and entry, and findText returns the first match, so
        // texts need to be unique across categories.
        const int index = findText(action->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            setCurrentIndex(index);
            // Also when the item was current already.
            emit currentIndexChanged(index);
        }
    }
    if (popupMenu)
        popupMenu->hide();
}

void ZvCategoriesComboBox::showPopup()
{
    if (!popupMenu)
        return;
    QPoint pos = mapToGlobal(QPoint(0, 0));
    const QScreen *current = screen();
    if (current && pos.x() < current->size().width()) {
        const QSize screenSize = current->size();
        const QRect menuRect = popupMenu->geometry();
        // With a screen 1920 wide and a menu 200 wide, x is at most 1720; vertically 100 more
        // pixels stay free.
        pos.setX(qMin(pos.x(), screenSize.width() - menuRect.width()));
        pos.setY(qMin(pos.y(), screenSize.height() - menuRect.height() - 100));
    }
    popupMenu->move(pos);
    popupMenu->show();
}
