/*
 * Keeps two columns of rows, captions and value editors, in step with the project's custom
 * properties of one kind, and runs the dialog that adds a property. updateCustomProps compares the
 * rows with the definitions and rebuilds them when they differ; both columns are filled in the
 * same order, so equal indexes belong together. User edits travel from a row through the slots
 * here to this object's own signals, and the project is not written to here. Values other than the
 * defaults must be put in again after each update.
 */
#include "customprops/zvcustompropswidgets.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigcustomproperty.h"
#include "customprops/sanitycheckvariablename.h"
#include "customprops/zvcustompropedit.h"
#include "customprops/zvcustomproplabel.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvobjectproject.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Same bounds as in the caption's dialog for editing a default value.
constexpr double valueLimit = 99999999.99;
}

// Both columns are created without a parent. The host fetches them and places them in its own
// layout, which then takes them over; the rows come with the first updateCustomProps.
ZvCustomPropsWidgets::ZvCustomPropsWidgets(ZvObjectProjectSPtr project, SkinVariablePropertyType kind)
    : m_project(project)
    , m_kind(kind)
{
    m_labelsWidget = new QWidget;
    m_labelsLayout = new QVBoxLayout(m_labelsWidget);
    m_labelsLayout->setContentsMargins(0, 0, 0, 0);
    m_valuesWidget = new QWidget;
    m_valuesLayout = new QVBoxLayout(m_valuesWidget);
    m_valuesLayout->setContentsMargins(0, 0, 0, 0);
}

ZvCustomPropsWidgets::~ZvCustomPropsWidgets()
{
    // The host's layout usually owns the columns by now; delete them only when it never took them.
    if (m_labelsWidget && !m_labelsWidget->parent())
        delete m_labelsWidget;
    if (m_valuesWidget && !m_valuesWidget->parent())
        delete m_valuesWidget;
}

// Existing rows first go back to their defaults. If they still match the definitions they are
// kept, otherwise both columns are emptied and built anew.
void ZvCustomPropsWidgets::updateCustomProps()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // Comes before the comparison, so kept rows end up showing defaults just like rebuilt ones.
    // Callers set the real values afterwards with setCustomPropValue.
    for (ZvCustomPropEdit *edit : std::as_const(m_edits))
        edit->resetValue();
    QList<ZvConfigCustomProperty *> definitions;
    // A project without configuration counts as having no definitions, so rows left over are
    // cleared.
    if (project->config) {
        for (ZvConfigCustomProperty *property : std::as_const(project->config->customProperties)) {
            if (property->propertyType() == m_kind)
                definitions << property;
        }
    }
    // Counts the pairs of definition and row that agree in name, description and type. The
    // description takes part because the caption was built from it; order and default value do
    // not.
    int matching = 0;
    for (const ZvConfigCustomProperty *property : std::as_const(definitions)) {
        for (const ZvCustomPropEdit *edit : std::as_const(m_edits)) {
            if (edit->variableName() == property->variableName() && edit->description() == property->description() &&
                edit->type() == property->type())
                ++matching;
        }
    }
    // Both sizes are needed. With three rows, a fourth definition gives 3 matches against 4
    // definitions, and a removed one gives 2 matches against 3 rows; either way the rows are
    // rebuilt. No definitions and no rows count as a match.
    if (matching == definitions.size() && matching == m_edits.size())
        return;
    clearWidgets();
    for (const ZvConfigCustomProperty *property : std::as_const(definitions)) {
        // The rows start without a copy button.
        auto *edit = new ZvCustomPropEdit(project, property->variableName(), false);
        connect(edit, &ZvCustomPropEdit::valueEdited, this, &ZvCustomPropsWidgets::propValueEdited);
        connect(edit, &ZvCustomPropEdit::copyToTour, this, &ZvCustomPropsWidgets::propValueCopyToTour);
        auto *label = new ZvCustomPropLabel(project, property->variableName());
        connect(label, &ZvCustomPropLabel::descriptionEdited, this, &ZvCustomPropsWidgets::propDescriptionEdited);
        connect(label, &ZvCustomPropLabel::defaultValueEdited, this, &ZvCustomPropsWidgets::propDefaultValueEdited);
        connect(label, &ZvCustomPropLabel::propDeleted, this, &ZvCustomPropsWidgets::propDeleted);
        // Keeps the two columns' rows level.
        label->setFixedHeight(edit->sizeHint().height());
        // Edit and label are appended in the same pass, which keeps the two lists and the two
        // columns parallel.
        m_edits << edit;
        m_valuesLayout->addWidget(edit);
        m_labels << label;
        m_labelsLayout->addWidget(label);
    }
}

void ZvCustomPropsWidgets::setCustomPropValue(QString varName, QString value)
{
    // A name without a row, for example a property of the other kind, is ignored.
    if (ZvCustomPropEdit *edit = findCustomPropEdit(varName))
        edit->setValue(value);
}

void ZvCustomPropsWidgets::clearWidgets()
{
    // Deleted later: a row may be delivering the signal that led here.
    for (ZvCustomPropEdit *edit : std::as_const(m_edits)) {
        // The row lives on until control returns to the event loop, so it is taken out of the
        // layout and hidden now; otherwise it would show beside its replacement.
        m_valuesLayout->removeWidget(edit);
        edit->hide();
        edit->deleteLater();
    }
    for (ZvCustomPropLabel *label : std::as_const(m_labels)) {
        m_labelsLayout->removeWidget(label);
        label->hide();
        label->deleteLater();
    }
    // Emptied at once, so that findCustomPropEdit cannot hand out a row that is waiting for
    // deletion.
    m_edits.clear();
    m_labels.clear();
}

ZvCustomPropEdit *ZvCustomPropsWidgets::findCustomPropEdit(const QString &varName) const
{
    for (ZvCustomPropEdit *edit : m_edits) {
        if (edit->variableName() == varName)
            return edit;
    }
    return nullptr;
}

// An empty result can mean either an empty value or an unknown name; use findCustomPropEdit to
// tell them apart.
QString ZvCustomPropsWidgets::getCustomPropValue(const QString &varName) const
{
    const ZvCustomPropEdit *edit = findCustomPropEdit(varName);
    return edit ? edit->getValue() : QString();
}

// Works on the rows present at the time of the call; it hides the buttons and never shows them.
void ZvCustomPropsWidgets::showHideTourFeatures()
{
    for (ZvCustomPropEdit *edit : std::as_const(m_edits))
        edit->showCopyButton(false);
}

// Builds the dialog on the stack, runs it, reads the fields and announces the new property by
// signal. The definition itself is created by whoever receives that signal.
void ZvCustomPropsWidgets::addNewCustomProp()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    QDialog dialog;
    dialog.setWindowTitle(tr("Add Custom Property"));
    auto *layout = new QVBoxLayout(&dialog);
    // Lets the dialog follow its size hint when propTypeChanged swaps one default editor for
    // another.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *group = new QGroupBox(tr("Property Parameters"), &dialog);
    auto *grid = new QGridLayout(group);
    auto *description = new QLineEdit(group);
    description->setObjectName(QStringLiteral("description"));
    auto *name = new QLineEdit(group);
    name->setObjectName(QStringLiteral("variableName"));
    // The type chooser and the three default editors are members because propTypeChanged, a slot
    // without arguments, has to reach them.
    m_typeChooser = new QComboBox(group);
    m_typeChooser->setObjectName(QStringLiteral("type"));
    for (SkinVariableType type : { VariableTypeText, VariableTypeNumber, VariableTypeBoolean })
        m_typeChooser->addItem(variableTypeName.value(type), int(type));
    m_defaultText = new QLineEdit(group);
    m_defaultText->setObjectName(QStringLiteral("defaultText"));
    m_defaultNumber = new QDoubleSpinBox(group);
    m_defaultNumber->setObjectName(QStringLiteral("defaultNumber"));
    m_defaultNumber->setRange(-valueLimit, valueLimit);
    m_defaultNumber->setDecimals(2);
    m_defaultNumber->setValue(0);
    m_defaultBoolean = new QComboBox(group);
    m_defaultBoolean->setObjectName(QStringLiteral("defaultBoolean"));
    // The translated word is for display; the item data holds the text that is stored.
    m_defaultBoolean->addItem(tr("false"), QStringLiteral("false"));
    m_defaultBoolean->addItem(tr("true"), QStringLiteral("true"));
    grid->addWidget(new QLabel(tr("Description:"), group), 0, 0);
    grid->addWidget(description, 0, 1);
    grid->addWidget(new QLabel(tr("Variable Name:"), group), 1, 0);
    grid->addWidget(name, 1, 1);
    grid->addWidget(new QLabel(tr("Type:"), group), 2, 0);
    auto *typeRow = new QHBoxLayout;
    typeRow->addStretch();
    typeRow->addWidget(m_typeChooser);
    grid->addLayout(typeRow, 2, 1);
    grid->addWidget(new QLabel(tr("Default Value:"), group), 3, 0);
    auto *defaultRow = new QHBoxLayout;
    defaultRow->addStretch();
    defaultRow->addWidget(m_defaultText);
    defaultRow->addWidget(m_defaultNumber);
    defaultRow->addWidget(m_defaultBoolean);
    grid->addLayout(defaultRow, 3, 1);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(m_typeChooser, &QComboBox::currentIndexChanged, this, &ZvCustomPropsWidgets::propTypeChanged);
    // The chooser got its first entry before the signal was connected, so the matching editor has
    // to be selected by hand once.
    propTypeChanged();

    // Spaces are dropped anywhere in the name: "my var" becomes "myvar". The check and the final
    // signal both use this function, so the name that was checked is the one sent.
    const auto enteredName = [name] { return QString(name->text()).remove(QLatin1Char(' ')); };
    // The name is checked while the dialog is still open, so a refused name keeps what was typed.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, project, enteredName] {
        if (sanityCheckVariableName(project, enteredName(), true))
            dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const int result = ZvModalSeam::exec(&dialog);
    // The fields are read while the dialog object still exists; leaving this method destroys it
    // with its children.
    const auto type = SkinVariableType(m_typeChooser->currentData().toInt());
    QString defaultValue;
    // Two fixed decimals here, so 1.5 is sent as "1.50", while the caption's dialog writes "1.5"
    // through numberText.
    if (type == VariableTypeNumber)
        defaultValue = QString::number(m_defaultNumber->value(), 'f', 2);
    else if (type == VariableTypeBoolean)
        defaultValue = m_defaultBoolean->currentData().toString();
    else
        defaultValue = m_defaultText->text();
    // Reset on cancel as well as on success. The widgets die with the dialog, and propTypeChanged
    // takes a null chooser to mean that no dialog is running.
    m_typeChooser = nullptr;
    m_defaultText = nullptr;
    m_defaultNumber = nullptr;
    m_defaultBoolean = nullptr;
    if (result != QDialog::Accepted)
        return;
    emit signalPropertyCreated(enteredName(), type, description->text(), m_kind, defaultValue);
}

// Shows the default editor of the chosen type and hides the other two. Testing the chooser is
// enough, because the four pointers are set before the slot is connected and are cleared together.
void ZvCustomPropsWidgets::propTypeChanged()
{
    if (!m_typeChooser)
        return;
    const int type = m_typeChooser->currentData().toInt();
    m_defaultText->setVisible(type == VariableTypeText);
    m_defaultNumber->setVisible(type == VariableTypeNumber);
    m_defaultBoolean->setVisible(type == VariableTypeBoolean);
}

// This slot and the ones below pass a row's signal on unchanged. The panel connects once to this
// object and is not affected when rows are replaced.
void ZvCustomPropsWidgets::propValueEdited(QString varName, QString newValue)
{
    emit signalPropertyValueEdited(varName, newValue);
}

void ZvCustomPropsWidgets::propValueCopyToTour(QString varName, QString value)
{
    emit signalPropertyValueCopyToTour(varName, value);
}

void ZvCustomPropsWidgets::propDescriptionEdited(QString varName, QString newDescription, QString defaultValue)
{
    emit signalPropertyDescriptionEdited(varName, newDescription, defaultValue);
}

void ZvCustomPropsWidgets::propDefaultValueEdited(QString varName, QString description, QString newDefaultValue)
{
    emit signalPropertyDefaultValueEdited(varName, description, newDefaultValue);
}

void ZvCustomPropsWidgets::propDeleted(QString varName) { emit signalPropertyDeleted(varName); }
