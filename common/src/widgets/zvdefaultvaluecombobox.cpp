/*
 * Keeps one item of a combo box as the user's default, stored in QSettings by the item's user
 * data, so it is found again after the items change order or caption. The context menu leads to
 * the store; reading back searches the items present at that moment.
 */
#include "widgets/zvdefaultvaluecombobox.h"

#include "commonwidgets/zvmodalseam.h"

#include <QMenu>
#include <QPointer>
#include <QSettings>

ZvDefaultValueCombobox::ZvDefaultValueCombobox(const QString &name, QWidget *parent)
    : QComboBox(parent)
    , m_settingsKey(QStringLiteral("defaultcomboboxes/") + name)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZvDefaultValueCombobox::showContextMenu);
}

void ZvDefaultValueCombobox::showContextMenu(const QPoint &point)
{
    if (currentIndex() < 0)
        return;
    QMenu menu;
    QAction *setDefault = menu.addAction(tr("Set as Default"));
    // The box may be destroyed while the menu is open, so the weak pointer is tested after the
    // menu returns.
    QPointer<ZvDefaultValueCombobox> self(this);
    if (ZvModalSeam::execMenu(&menu, mapToGlobal(point)) == setDefault && self)
        setDefaultValue();
}

void ZvDefaultValueCombobox::setDefaultValue()
{
    if (currentIndex() >= 0)
        QSettings().setValue(m_settingsKey, currentData(Qt::UserRole));
}

QVariant ZvDefaultValueCombobox::defaultValue() const { return QSettings().value(m_settingsKey); }

void ZvDefaultValueCombobox::useDefaultValue()
{
    const QVariant value = defaultValue();
    if (value.isNull())
        return;
    // A stored value that no item carries leaves the current item selected.
    const int index = findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
}
