/*
 * Declares the widget that shows and edits the value of one custom property. ZvCustomPropsWidgets
 * builds one for every definition of its kind, puts a value in with setValue or resetValue, and
 * forwards both signals to its panel.
 */
#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/model/zvundoproperties.h"

#include <QString>
#include <QWeakPointer>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QPushButton;
class ZvFocusDoubleSpinBox;
class ZvMarkdownHtmlLineEdit;

// The value editor of one custom-property row, chosen by the property's type. It reports
// a value only when it differs from the one last shown.
class ZvCustomPropEdit : public QWidget
{
    Q_OBJECT
public:
    ZvCustomPropEdit(ZvObjectProjectSPtr project, QString varName, bool copyButton);

    // For values coming from outside, such as those ZvCustomPropsWidgets::setCustomPropValue
    // passes on.
    void setValue(QString value);
    // Shows the definition's default value.
    void resetValue();
    QString getValue() const;
    void showCopyButton(bool show);
    void addCopyButtonToLayout(QBoxLayout *layout, bool add);

    // Name, description and type are what updateCustomProps compares with the definitions to
    // decide whether a row may stay.
    QString variableName() const { return m_varName; }
    QString description() const { return m_description; }
    SkinVariableType type() const { return m_type; }
    ZvMarkdownHtmlLineEdit *textEdit() const { return m_textEdit; }
    ZvFocusDoubleSpinBox *numberEdit() const { return m_numberEdit; }
    QComboBox *booleanEdit() const { return m_booleanEdit; }
    QPushButton *copyButton() const { return m_copyButton; }

signals:
    void valueEdited(QString varName, QString newValue);
    void copyToTour(QString varName, QString value);

public slots:
    void slotValueEdited();
    void slotCopyToTour();

private:
    QString m_varName;
    QString m_description;
    SkinVariableType m_type = VariableTypeText;
    // Weak, so that a row still on screen does not keep its project alive.
    QWeakPointer<ZvObjectProject> m_project;
    ZvMarkdownHtmlLineEdit *m_textEdit = nullptr;
    ZvFocusDoubleSpinBox *m_numberEdit = nullptr;
    QComboBox *m_booleanEdit = nullptr;
    QPushButton *m_copyButton = nullptr;
    QString m_lastValue;
    bool m_updating = false;
};
