/*
 * Declares the user data panel: eight text editors, an add button and a set of custom property
 * widgets over one grid. Values flow from the project into the editors through updateValues(), and
 * edits flow back through the slot methods to the controller. The m_updating flag separates the
 * two directions, so that a refresh is not taken for an edit.
 */
#pragma once

#include "config/zvvariablevocabulary.h"
#include "properties/propspanel.h"

#include <QList>
#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class ZvAddCustomPropButton;
class ZvCustomPropsWidgets;
class ZvMarkdownHtmlLineEdit;

// The project's user data (title, author, ...) and its user-data custom properties.
// Every edit goes to the controller; the panel refreshes when the user data changes.
class UserdataPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    UserdataPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~UserdataPropertiesWidget() override;

    // The accessors lend out the panel's own widgets; callers must not delete them or keep the
    // pointers longer than the panel lives.
    ZvMarkdownHtmlLineEdit *titleEdit() const { return m_title; }
    ZvMarkdownHtmlLineEdit *descriptionEdit() const { return m_description; }
    QLineEdit *authorEdit() const { return m_author; }
    QLineEdit *dateTimeEdit() const { return m_dateTime; }
    ZvMarkdownHtmlLineEdit *copyrightEdit() const { return m_copyright; }
    ZvMarkdownHtmlLineEdit *sourceEdit() const { return m_source; }
    ZvMarkdownHtmlLineEdit *informationEdit() const { return m_information; }
    ZvMarkdownHtmlLineEdit *commentEdit() const { return m_comment; }
    ZvAddCustomPropButton *addButton() const { return m_addButton; }
    ZvCustomPropsWidgets *customProps() const { return m_customProps; }

public slots:
    void updateValues();
    void slotUserdataEdited();
    void slotAddCustomProperty();
    // The parameter list has to stay compatible with the signals of both the add button and the
    // custom property widgets, as both are connected to this slot.
    void slotCustomPropertyCreated(QString varName, SkinVariableType varType, QString description,
                                   SkinVariablePropertyType propType, QString defaultValue);
    void slotCustomPropertyValueEdited(QString varName, QString value);
    void slotCustomPropertyDeleted(QString varName);
    void slotCustomPropertyDescriptionEdited(QString varName, QString description, QString defaultValue);
    void slotCustomPropertyDefaultValueEdited(QString varName, QString description, QString defaultValue);

private:
    // Both row helpers need m_grid to be set and connect the new editor to slotUserdataEdited().
    ZvMarkdownHtmlLineEdit *addMarkdownRow(int row, const QString &label, const QString &name);
    QLineEdit *addLineRow(int row, const QString &label);

    // True only while updateValues() runs; slotUserdataEdited() returns at once then.
    bool m_updating = false;
    QGridLayout *m_grid = nullptr;
    ZvMarkdownHtmlLineEdit *m_title = nullptr;
    ZvMarkdownHtmlLineEdit *m_description = nullptr;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_dateTime = nullptr;
    ZvMarkdownHtmlLineEdit *m_copyright = nullptr;
    ZvMarkdownHtmlLineEdit *m_source = nullptr;
    ZvMarkdownHtmlLineEdit *m_information = nullptr;
    ZvMarkdownHtmlLineEdit *m_comment = nullptr;
    QFrame *m_separator = nullptr;
    QLabel *m_customLabel = nullptr;
    ZvAddCustomPropButton *m_addButton = nullptr;
    // Has no parent and is deleted in the destructor.
    ZvCustomPropsWidgets *m_customProps = nullptr;
};
