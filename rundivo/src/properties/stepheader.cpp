/*
 * Creates the check box and optional reset button of a step's panel and switches the step's fields
 * with the check box.
 */
#include "properties/stepheader.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QIcon>
#include <QPushButton>

void StepHeader::build(QWidget *panel, QBoxLayout *layout, const QString &enableText, const QString &resetTip)
{
    m_enable = new QCheckBox(enableText, panel);
    m_enable->setObjectName(QStringLiteral("enable"));
    // m_reset stays null on this path, so reset() returns null for such a panel.
    if (resetTip.isEmpty()) {
        layout->addWidget(m_enable);
        return;
    }
    m_reset = new QPushButton(panel);
    m_reset->setObjectName(QStringLiteral("reset"));
    m_reset->setIcon(QIcon(QStringLiteral(":/images/reset.png")));
    m_reset->setToolTip(resetTip);
    // Keeps the Return key in a dialog from pressing reset.
    m_reset->setDefault(false);
    m_reset->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(m_enable);
    row->addStretch();
    row->addWidget(m_reset);
    layout->addLayout(row);
}

// Needs build first, since m_enable is null until then.
bool StepHeader::updateSwitched() const
{
    const bool on = m_enable->isChecked();
    for (QWidget *field : m_switched)
        field->setEnabled(on);
    return on;
}
