/*
 * Shows the project's user data in a grid of text fields with the custom properties below it, and
 * turns edits into controller calls. Data comes in through updateValues(), which copies the config
 * into the widgets at construction and again on userdataUpdated. It goes out through
 * slotUserdataEdited(), which compares the fields with the stored data and hands the controller a
 * complete record and a name for the step. Custom property edits take a shorter way, one
 * controller call per signal. The project and the controller are held weakly, so each use first
 * takes a strong reference and copes with a null one.
 */
#include "properties/userdatapropertieswidget.h"

#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "controller/zvobjectprojectcontroller.h"
#include "customprops/zvaddcustompropbutton.h"
#include "customprops/zvcustompropswidgets.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvuserdata.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the widgets from top to bottom, fills them once and only then listens to the project. A
// project that is already gone is tolerated: updateValues() then shows the disabled state and the
// connection is skipped.
UserdataPropertiesWidget::UserdataPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller,
                                                   QWidget *parent)
    : PropsPanel(controller, parent)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    // The grid must exist before the first add...Row() call, since both helpers place their
    // widgets in it. Rows 0 to 7 hold the text fields, 8 the line, 9 the add button and 10 the
    // custom properties.
    m_grid = new QGridLayout;
    m_title = addMarkdownRow(0, tr("Title:"), tr("Title"));
    m_description = addMarkdownRow(1, tr("Description:"), tr("Description"));
    m_author = addLineRow(2, tr("Author:"));
    m_dateTime = addLineRow(3, tr("Date and Time:"));
    m_copyright = addMarkdownRow(4, tr("Copyright:"), tr("Copyright"));
    m_source = addMarkdownRow(5, tr("Source:"), tr("Source"));
    m_information = addMarkdownRow(6, tr("Information:"), tr("Information"));
    m_comment = addMarkdownRow(7, tr("Comment:"), tr("Comment"));

    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setFrameStyle(QFrame::HLine);
    m_separator->setMinimumHeight(15);
    m_grid->addWidget(m_separator, 8, 0, 1, 3);

    m_customLabel = new QLabel(tr("Custom Properties:"), this);
    m_grid->addWidget(m_customLabel, 9, 0);
    // Created without a parent; Qt gives the button one when the layout that contains it is
    // installed on a widget.
    m_addButton = new ZvAddCustomPropButton(project, VariablePropertyTypeUserData);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_addButton);
    buttonRow->addStretch();
    m_grid->addLayout(buttonRow, 9, 1);
    connect(m_addButton, &ZvAddCustomPropButton::clicked, this, &UserdataPropertiesWidget::slotAddCustomProperty);
    // A property picked through the button and one created in the custom property rows end in the
    // same slot, so both reach the controller in the same way.
    connect(m_addButton, &ZvAddCustomPropButton::propertyFromSkinVariable, this,
            &UserdataPropertiesWidget::slotCustomPropertyCreated);

    m_customProps = new ZvCustomPropsWidgets(project, VariablePropertyTypeUserData);
    m_grid->addWidget(m_customProps->labelsWidget(), 10, 0);
    // The values span columns 1 and 2 like the editors above, which keeps them aligned with the
    // text fields.
    m_grid->addWidget(m_customProps->valuesWidget(), 10, 1, 1, 2);
    connect(m_customProps, &ZvCustomPropsWidgets::signalPropertyCreated, this,
            &UserdataPropertiesWidget::slotCustomPropertyCreated);
    connect(m_customProps, &ZvCustomPropsWidgets::signalPropertyValueEdited, this,
            &UserdataPropertiesWidget::slotCustomPropertyValueEdited);
    connect(m_customProps, &ZvCustomPropsWidgets::signalPropertyDeleted, this,
            &UserdataPropertiesWidget::slotCustomPropertyDeleted);
    connect(m_customProps, &ZvCustomPropsWidgets::signalPropertyDescriptionEdited, this,
            &UserdataPropertiesWidget::slotCustomPropertyDescriptionEdited);
    connect(m_customProps, &ZvCustomPropsWidgets::signalPropertyDefaultValueEdited, this,
            &UserdataPropertiesWidget::slotCustomPropertyDefaultValueEdited);
    // Row 11 holds no widget; its stretch takes up the spare height so that the rows above stay
    // together at the top.
    m_grid->setRowStretch(11, 2);
    m_layout->addLayout(m_grid);

    updateValues();
    if (project)
        connect(project.data(), &ZvObjectProject::userdataUpdated, this, &UserdataPropertiesWidget::updateValues);
}

// The custom property object gets no parent in the constructor, so the panel deletes it here. This
// runs before the base class destructor removes the remaining child widgets.
UserdataPropertiesWidget::~UserdataPropertiesWidget() { delete m_customProps; }

// Adds a label and an editor that spans two columns, and connects the editor to the common edit
// slot. The returned pointer is not owned by the caller, because the panel is the editor's parent.
ZvMarkdownHtmlLineEdit *UserdataPropertiesWidget::addMarkdownRow(int row, const QString &label, const QString &name)
{
    auto *edit = new ZvMarkdownHtmlLineEdit(name, false, QString(), false, this);
    m_grid->addWidget(new QLabel(label, this), row, 0);
    m_grid->addWidget(edit, row, 1, 1, 2);
    connect(edit, &ZvMarkdownHtmlLineEdit::editingFinished, this, &UserdataPropertiesWidget::slotUserdataEdited);
    return edit;
}

// Plain-text counterpart of addMarkdownRow() with the same grid placement and the same slot, so
// slotUserdataEdited() can treat both kinds of editor alike.
QLineEdit *UserdataPropertiesWidget::addLineRow(int row, const QString &label)
{
    auto *edit = new QLineEdit(this);
    m_grid->addWidget(new QLabel(label, this), row, 0);
    m_grid->addWidget(edit, row, 1, 1, 2);
    connect(edit, &QLineEdit::editingFinished, this, &UserdataPropertiesWidget::slotUserdataEdited);
    return edit;
}

void UserdataPropertiesWidget::updateValues()
{
    // Keeps slotUserdataEdited() quiet while the fields are rewritten. Disabling the panel can
    // take the focus from an editor, and the editingFinished that follows would otherwise be
    // handled as a user's edit, with the fields half filled.
    m_updating = true;
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (project && project->config) {
        setEnabled(true);
        // A project with a config must also have its userdata object, while customProps may be
        // null and is tested below.
        const RdvConfigObjectUserdata *userdata = project->config->userdata;
        m_title->setText(userdata->title());
        m_description->setText(userdata->description());
        m_author->setText(userdata->author());
        m_dateTime->setText(userdata->dateTime());
        m_copyright->setText(userdata->copyright());
        m_source->setText(userdata->source());
        m_information->setText(userdata->information());
        m_comment->setText(userdata->comment());
        // The custom property widgets are refreshed before the stored values are applied to them
        // by variable name; keep this order so that the refresh does not come after the values.
        m_customProps->updateCustomProps();
        if (userdata->customProps) {
            for (const ZvConfigCustomPropValue *value : std::as_const(userdata->customProps->customPropValues))
                m_customProps->setCustomPropValue(value->variableName(), value->propValue());
        }
    } else {
        // Without a project or a config the fields show a dash and the panel is disabled, so the
        // dashes cannot be edited and sent as data.
        setEnabled(false);
        const QString none = QStringLiteral("-");
        for (ZvMarkdownHtmlLineEdit *edit : { m_title, m_description, m_copyright, m_source, m_information, m_comment })
            edit->setText(none);
        m_author->setText(none);
        m_dateTime->setText(none);
    }
    m_updating = false;
}

void UserdataPropertiesWidget::slotUserdataEdited()
{
    if (m_updating)
        return;
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    const ZvUserdata stored(project);
    // An editor that finished without a change makes no step.
    const QObject *from = sender();
    // Return in an untouched field also emits editingFinished, so the sender is looked up here and
    // a field equal to its stored text ends the method. Only the sender counts: if the title
    // finished unchanged, the method returns even when the author text differs.
    const QList<std::pair<const QObject *, bool>> unchanged{
        { m_title, m_title->text() == stored.title },
        { m_description, m_description->text() == stored.description },
        { m_author, m_author->text() == stored.author },
        { m_dateTime, m_dateTime->text() == stored.datetime },
        { m_copyright, m_copyright->text() == stored.copyright },
        { m_source, m_source->text() == stored.source },
        { m_information, m_information->text() == stored.information },
        { m_comment, m_comment->text() == stored.comment }
    };
    for (const auto &[editor, same] : unchanged) {
        if (editor == from && same)
            return;
    }
    // The record carries the text of all eight fields and not just the edited one, so a field left
    // out here would reach the controller empty.
    auto *record = new ZvUserdata;
    record->title = m_title->text();
    record->description = m_description->text();
    record->author = m_author->text();
    record->datetime = m_dateTime->text();
    record->copyright = m_copyright->text();
    record->source = m_source->text();
    record->information = m_information->text();
    record->comment = m_comment->text();
    // When several fields differ, the last one names the step.
    QString text;
    const QList<std::pair<bool, QString>> fields{
        { record->title != stored.title, tr("Modify Title") },
        { record->description != stored.description, tr("Modify Description") },
        { record->author != stored.author, tr("Modify Author") },
        { record->datetime != stored.datetime, tr("Modify Date and Time") },
        { record->copyright != stored.copyright, tr("Modify Copyright") },
        { record->source != stored.source, tr("Modify Source") },
        { record->information != stored.information, tr("Modify Information") },
        { record->comment != stored.comment, tr("Modify Comment") }
    };
    // The list order decides the name: if title and author both differ, text is first "Modify
    // Title" and then "Modify Author", which stays.
    for (const auto &[differs, name] : fields) {
        if (differs)
            text = name;
    }
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    // The record is a plain pointer that passes to the controller with the call below. If the
    // controller is gone nobody takes it over, so it is deleted here.
    if (!controller) {
        delete record;
        return;
    }
    controller->slotModifyUserdata(record, text);
}

void UserdataPropertiesWidget::slotAddCustomProperty() { m_customProps->addNewCustomProp(); }

void UserdataPropertiesWidget::slotCustomPropertyCreated(QString varName, SkinVariableType varType, QString description,
                                                         SkinVariablePropertyType propType, QString defaultValue)
{
    if (const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef())
        controller->slotCustomPropertiesAddProp(varName, varType, description, propType, defaultValue);
}

// A value belongs to the user data, so it has its own controller call, whereas creating, deleting
// and describing a property go through calls that change the property itself.
void UserdataPropertiesWidget::slotCustomPropertyValueEdited(QString varName, QString value)
{
    if (const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef())
        controller->slotCustomPropertiesModifyUserdataCustomProp(varName, value);
}

void UserdataPropertiesWidget::slotCustomPropertyDeleted(QString varName)
{
    if (const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef())
        controller->slotCustomPropertiesDeleteProp(varName);
}

// Shares slotCustomPropertiesModifyProp() with the default value slot below. Both pass description
// and default value together, and the last argument tells which was edited: true for the
// description, false for the default.
void UserdataPropertiesWidget::slotCustomPropertyDescriptionEdited(QString varName, QString description,
                                                                   QString defaultValue)
{
    if (const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef())
        controller->slotCustomPropertiesModifyProp(varName, description, defaultValue, true);
}

void UserdataPropertiesWidget::slotCustomPropertyDefaultValueEdited(QString varName, QString description,
                                                                    QString defaultValue)
{
    if (const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef())
        controller->slotCustomPropertiesModifyProp(varName, description, defaultValue, false);
}
