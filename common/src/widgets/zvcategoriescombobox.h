#pragma once

#include <QComboBox>
#include <QMap>

class QMenu;

// A combo box whose popup is a menu with one submenu per category.
class ZvCategoriesComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ZvCategoriesComboBox(QWidget *parent = nullptr);

    void addItem(const QString &text, const QVariant &userData, const QString &category);
    void showPopup() override;
    static void changeMenuBgColor(QMenu *menu);

    QMap<QString, QMenu *> categoryMenus;
    QMenu *popupMenu = nullptr;

private slots:
    void itemSelected();
};
