/*
 * Builds the checkable picker button, then ends picking or shows samples without raising change
 * signals; the returned bool tells the caller whether anything changed.
 */
#include "properties/eyedropper.h"

#include "widgets/zvcolorbutton.h"

#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>

QPushButton *Eyedropper::build(QWidget *parent, const QString &tip)
{
    m_button = new QPushButton(parent);
    m_button->setObjectName(QStringLiteral("eyedropper"));
    m_button->setIcon(QIcon(QStringLiteral(":/images/eyedropper.png")));
    m_button->setToolTip(tip);
    m_button->setCheckable(true);
    m_button->setDefault(false);
    // Keeps Enter in a dialog from pressing the button.
    m_button->setAutoDefault(false);
    m_button->setStyleSheet(
        QStringLiteral("QPushButton:checked { background:#3B4533; border:1px solid #73b233; border-radius: 2px; }"));
    return m_button;
}

bool Eyedropper::end()
{
    // While picking is off this returns before m_button is touched.
    if (!m_on)
        return false;
    m_on = false;
    const QSignalBlocker blocker(m_button);
    m_button->setChecked(false);
    return true;
}

bool Eyedropper::pick(ZvColorButton *field, const QColor &sampled) const
{
    if (!m_on || sampled == field->color())
        return false;
    field->setColor(sampled, false);
    return true;
}
