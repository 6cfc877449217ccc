#pragma once

#include "project/model/zvundoproperties.h"

#include <QPoint>
#include <QString>
#include <QWeakPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

// The caption of a custom-property row; its context menu deletes the property or edits
// its description or default value.
class ZvCustomPropLabel : public QWidget
{
    Q_OBJECT
public:
    ZvCustomPropLabel(ZvObjectProjectSPtr project, QString varName);

    QString variableName() const { return m_varName; }
    QLabel *label() const { return m_label; }
    // Text of a number default as the caption's dialog writes it: six significant digits
    // where they read back as the same number, else the shortest text that does.
    static QString numberText(double value);

signals:
    void descriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void defaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void propDeleted(QString varName);

public slots:
    void showContextMenu(const QPoint &pos);

private:
    void editDescription();
    void editDefaultValue();

    QWeakPointer<ZvObjectProject> m_project;
    QHBoxLayout *m_layout = nullptr;
    QLabel *m_label = nullptr;
    QString m_varName;
};
