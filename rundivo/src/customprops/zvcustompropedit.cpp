/*
 * Edits the value of one custom property with a widget chosen by the property's type: a text line,
 * a number field or a true/false list. Values go in through setValue() and come out of getValue()
 * as strings, whatever the widget. A user's change is compared with the last value set and
 * reported by valueEdited; nothing is written to the project here.
 */
#include "customprops/zvcustompropedit.h"

#include "config/zvconfigcustomproperty.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvobjectproject.h"
#include "widgets/zvfocusdoublespinbox.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {
// Has two decimals, like the number field it bounds in both directions.
constexpr double valueLimit = 99999999.99;
}

ZvCustomPropEdit::ZvCustomPropEdit(ZvObjectProjectSPtr project, QString varName, bool copyButton)
    : m_varName(varName)
    , m_project(project)
{
    if (project && project->config) {
        if (const ZvConfigCustomProperty *property = project->config->findCustomProperty(varName)) {
            m_type = property->type();
            m_description = property->description();
        }
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const QString copyTip = tr("Copy custom property value to all nodes.");
    switch (m_type) {
    case VariableTypeText:
        m_textEdit = new ZvMarkdownHtmlLineEdit(tr("Value"), copyButton, copyTip, false, this);
        // The name comes from a project: shown as typed, never as markup.
        m_textEdit->lineEdit->setToolTip(
            Qt::convertFromPlainText(tr("Placeholder: $(*%1)").arg(m_varName), Qt::WhiteSpaceNoWrap));
        connect(m_textEdit, &ZvMarkdownHtmlLineEdit::editingFinished, this, &ZvCustomPropEdit::slotValueEdited);
        connect(m_textEdit, &ZvMarkdownHtmlLineEdit::copyProperty, this, &ZvCustomPropEdit::slotCopyToTour);
        row->addWidget(m_textEdit);
        break;
    case VariableTypeNumber:
        m_numberEdit = new ZvFocusDoubleSpinBox(this);
        m_numberEdit->setRange(-valueLimit, valueLimit);
        m_numberEdit->setDecimals(2);
        connect(m_numberEdit, &ZvFocusDoubleSpinBox::editingFinished, this, &ZvCustomPropEdit::slotValueEdited);
        row->addWidget(m_numberEdit);
        addCopyButtonToLayout(row, copyButton);
        row->addStretch();
        break;
    case VariableTypeBoolean:
        m_booleanEdit = new QComboBox(this);
        // The label is translated but the item data is not, so the stored value stays "true" or
        // "false" in every language.
        m_booleanEdit->addItem(tr("true"), QStringLiteral("true"));
        m_booleanEdit->addItem(tr("false"), QStringLiteral("false"));
        connect(m_booleanEdit, &QComboBox::currentIndexChanged, this, &ZvCustomPropEdit::slotValueEdited);
        row->addWidget(m_booleanEdit);
        addCopyButtonToLayout(row, copyButton);
        row->addStretch();
        break;
    default: break; // hotspot references have no editor here
    }
    // Has to follow the switch, since setValue() fills whichever editor was created there.
    resetValue();
}

void ZvCustomPropEdit::addCopyButtonToLayout(QBoxLayout *layout, bool add)
{
    // Without this button m_copyButton has nothing for showCopyButton() to show later.
    if (!add)
        return;
    m_copyButton = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
    m_copyButton->setToolTip(tr("Copy custom property value to all nodes."));
    connect(m_copyButton, &QPushButton::clicked, this, &ZvCustomPropEdit::slotCopyToTour);
    layout->addWidget(m_copyButton);
}

void ZvCustomPropEdit::setValue(QString value)
{
    // Setting a widget can fire its change signal at once, as the combo box does; the flag keeps
    // slotValueEdited() from reporting that as a user's edit.
    m_updating = true;
    m_lastValue = value;
    if (m_textEdit) {
        m_textEdit->setText(value);
    } else if (m_numberEdit) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Text that is no number shows as 0, while m_lastValue keeps the original string.
        m_numberEdit->setValue(ok ? number : 0.0);
    } else if (m_booleanEdit) {
        // A value other than "true" or "false" gives index -1, which leaves the list without a
        // selection.
        m_booleanEdit->setCurrentIndex(
            m_booleanEdit->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    m_updating = false;
}

void ZvCustomPropEdit::resetValue()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    if (const ZvConfigCustomProperty *property = project->config->findCustomProperty(m_varName))
        setValue(property->defaultValue());
}

QString ZvCustomPropEdit::getValue() const
{
    if (m_textEdit)
        return m_textEdit->text();
    if (m_numberEdit)
        return QString::number(m_numberEdit->value(), 'f', 2);
    if (m_booleanEdit)
        return m_booleanEdit->currentData().toString();
    return QString();
}

void ZvCustomPropEdit::showCopyButton(bool show)
{
    if (m_textEdit)
        m_textEdit->showCopyButton(show);
    else if (m_copyButton)
        m_copyButton->setVisible(show);
}

void ZvCustomPropEdit::slotValueEdited()
{
    if (m_updating)
        return;
    const QString value = getValue();
    QString shown = m_lastValue;
    // A stored "2.5" shows as 2.50: leaving the field without a change is no edit.
    bool ok = false;
    // With "2.5" stored, getValue() gives "2.50" and shown becomes "2.50" too, so nothing is
    // emitted. In a text field "2.5" and "2.50" remain different values.
    const double number = shown.toDouble(&ok);
    if (m_numberEdit && ok)
        shown = QString::number(number, 'f', 2);
    // m_lastValue does not change here, only in setValue(). The host has to set the accepted value
    // again, or the next comparison and the copy button still use the earlier one.
    if (value != shown)
        emit valueEdited(m_varName, value);
}

void ZvCustomPropEdit::slotCopyToTour() { emit copyToTour(m_varName, m_lastValue); }
