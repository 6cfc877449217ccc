#pragma once

#include <QComboBox>
#include <QVariant>

// A combo box whose current item the user can keep as the default ("Set as Default" in its
// context menu); the owner restores it with useDefaultValue() after filling the items.
class ZvDefaultValueCombobox : public QComboBox
{
    Q_OBJECT
public:
    ZvDefaultValueCombobox(const QString &name, QWidget *parent = nullptr);

    QVariant defaultValue() const;
    void useDefaultValue();
    void setDefaultValue();
    QString settingsKey() const { return m_settingsKey; }

public slots:
    void showContextMenu(const QPoint &point);

private:
    QString m_settingsKey;
};
