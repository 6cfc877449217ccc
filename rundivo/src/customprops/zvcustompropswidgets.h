#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/model/zvundoproperties.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWeakPointer>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class ZvCustomPropEdit;
class ZvCustomPropLabel;

// The custom-property rows of one panel (one kind: user data or hotspots): a caption and
// a value editor per definition, in two columns the panel places side by side. Edits
// leave as signals; the panel sends them to the controller and refreshes the rows.
class ZvCustomPropsWidgets : public QObject
{
    Q_OBJECT
public:
    ZvCustomPropsWidgets(ZvObjectProjectSPtr project, SkinVariablePropertyType kind);
    ~ZvCustomPropsWidgets() override;

    QWidget *labelsWidget() const { return m_labelsWidget; }
    QWidget *valuesWidget() const { return m_valuesWidget; }
    const QList<ZvCustomPropEdit *> &edits() const { return m_edits; }
    const QList<ZvCustomPropLabel *> &labels() const { return m_labels; }

    void updateCustomProps();
    void setCustomPropValue(QString varName, QString value);
    void addNewCustomProp();
    void clearWidgets();
    ZvCustomPropEdit *findCustomPropEdit(const QString &varName) const;
    QString getCustomPropValue(const QString &varName) const;
    void showHideTourFeatures();

signals:
    void signalPropertyCreated(QString varName, SkinVariableType varType, QString description,
                               SkinVariablePropertyType propType, QString defaultValue);
    void signalPropertyValueEdited(QString varName, QString newValue);
    void signalPropertyDescriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void signalPropertyDefaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void signalPropertyDeleted(QString varName);
    void signalPropertyValueCopyToTour(QString varName, QString value);

public slots:
    void propTypeChanged();
    void propValueEdited(QString varName, QString newValue);
    void propValueCopyToTour(QString varName, QString value);
    void propDescriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void propDefaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void propDeleted(QString varName);

private:
    QPointer<QWidget> m_labelsWidget;
    QPointer<QWidget> m_valuesWidget;
    QWeakPointer<ZvObjectProject> m_project;
    QVBoxLayout *m_labelsLayout = nullptr;
    QVBoxLayout *m_valuesLayout = nullptr;
    SkinVariablePropertyType m_kind;
    QList<ZvCustomPropEdit *> m_edits;
    QList<ZvCustomPropLabel *> m_labels;
    // Widgets of the add dialog while it runs.
    QComboBox *m_typeChooser = nullptr;
    QLineEdit *m_defaultText = nullptr;
    QDoubleSpinBox *m_defaultNumber = nullptr;
    QComboBox *m_defaultBoolean = nullptr;
};
