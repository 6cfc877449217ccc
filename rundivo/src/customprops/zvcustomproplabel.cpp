/*
 * Builds the caption of a custom-property row and runs its context menu. The menu leads to a
 * delete request or to one of two input dialogs, which are filled from the property's current
 * definition. Nothing is changed here: the outcome leaves as a signal that names the property, and
 * a cancelled dialog sends none. The project is held weakly and the definition is looked up again
 * for each action, so a project or property that has gone ends the action quietly.
 */
#include "customprops/zvcustomproplabel.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigcustomproperty.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvobjectproject.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTextDocument>

namespace {

// Bound of the number dialog in both directions; its two decimals match the dialog's precision.
constexpr double valueLimit = 99999999.99;

// Null when the project is gone, has no configuration or does not know the name. The pointer is
// borrowed: the strong reference taken here ends with the call, so the result must not be stored.
ZvConfigCustomProperty *definition(const QWeakPointer<ZvObjectProject> &weak, const QString &name)
{
    const ZvObjectProjectSPtr project = weak.toStrongRef();
    return project && project->config ? project->config->findCustomProperty(name) : nullptr;
}

} // namespace

ZvCustomPropLabel::ZvCustomPropLabel(ZvObjectProjectSPtr project, QString varName)
    : m_project(project)
    , m_varName(varName)
{
    // The conversion escapes the name, so characters such as < show as typed, and turns the line
    // break into one the rich-text tool tip keeps.
    setToolTip(Qt::convertFromPlainText(tr("Custom Property Variable Name: %1\nRight-click for options").arg(varName),
                                        Qt::WhiteSpaceNoWrap));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    // Names and descriptions come from projects: plain text, never markup.
    m_label->setTextFormat(Qt::PlainText);
    // Without a project the caption stays empty. With one, a missing or empty description falls
    // back to the name: a property "speed" without description reads "speed:".
    if (project) {
        const ZvConfigCustomProperty *property = definition(m_project, varName);
        const QString description = property ? property->description() : QString();
        m_label->setText((description.isEmpty() ? varName : description) + QLatin1Char(':'));
    }
    m_layout->addWidget(m_label);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZvCustomPropLabel::showContextMenu);
}

QString ZvCustomPropLabel::numberText(double value)
{
    const QString general = QString::number(value, 'g', 6);
    if (general.toDouble() == value)
        return general;
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void ZvCustomPropLabel::showContextMenu(const QPoint &pos)
{
    if (!m_project.toStrongRef())
        return;
    QMenu menu(this);
    QAction *remove =
        menu.addAction(QIcon(QStringLiteral(":/images/actions/edit_remove.png")), tr("Delete Custom Property"));
    QAction *description = menu.addAction(QIcon(QStringLiteral(":/images/actions/edit.png")), tr("Edit Description"));
    QAction *defaultValue =
        menu.addAction(QIcon(QStringLiteral(":/images/actions/edit.png")), tr("Edit Default Value"));
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
    if (chosen == remove)
        emit propDeleted(m_varName);
    else if (chosen == description)
        editDescription();
    else if (chosen == defaultValue)
        editDefaultValue();
}

void ZvCustomPropLabel::editDescription()
{
    // Looked up when the action starts, since the property may have been removed after the caption
    // was built.
    const ZvConfigCustomProperty *property = definition(m_project, m_varName);
    if (!property)
        return;
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Description"));
    dialog.setLabelText(tr("Description:"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(property->description());
    // Copied before the dialog runs its own event loop, so that the definition is not touched once
    // the dialog returns.
    const QString defaultValue = property->defaultValue();
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return;
    emit descriptionEdited(m_varName, dialog.textValue(), defaultValue);
}

void ZvCustomPropLabel::editDefaultValue()
{
    const ZvConfigCustomProperty *property = definition(m_project, m_varName);
    if (!property)
        return;
    // Type and description are copied now for use after the dialog, when the definition pointer
    // may no longer hold.
    const SkinVariableType type = property->type();
    const QString description = property->description();
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Default Value"));
    dialog.setLabelText(tr("Default Value:"));
    // The order matters: index 1 must stay the translated "true", because the result is mapped
    // back by position.
    const QStringList booleans{ tr("false"), tr("true") };
    switch (type) {
    case VariableTypeText:
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextEchoMode(QLineEdit::Normal);
        dialog.setTextValue(property->defaultValue());
        break;
    case VariableTypeNumber:
        dialog.setInputMode(QInputDialog::DoubleInput);
        dialog.setDoubleRange(-valueLimit, valueLimit);
        dialog.setDoubleDecimals(2);
        dialog.setDoubleStep(1);
        // Set after range and decimals so that both apply to it: a stored 1.239 opens as 1.24.
        // Text that is no number opens as 0.
        dialog.setDoubleValue(property->defaultValue().toDouble());
        break;
    case VariableTypeBoolean:
        dialog.setComboBoxItems(booleans);
        dialog.setComboBoxEditable(false);
        dialog.setTextValue(booleans.first());
        break;
    default: return; // a hotspot reference has no default to type in
    }
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return;
    // The value is stored as text whatever its type. A spin box showing 2.50 yields "2.5", and a
    // boolean yields the untranslated word, so the project does not depend on the interface
    // language.
    QString value;
    if (type == VariableTypeNumber)
        value = numberText(dialog.doubleValue());
    else if (type == VariableTypeBoolean)
        value = booleans.indexOf(dialog.textValue()) == 1 ? QStringLiteral("true") : QStringLiteral("false");
    else
        value = dialog.textValue();
    emit defaultValueEdited(m_varName, description, value);
}
