/*
 * Passes progress updates on to a bar and a label, comparing with the last values stored so that
 * polling with unchanged data does not touch the widgets.
 */
#include "commonwidgets/zvasyncprogressdialogsub.h"

#include "system/zvsystemtools.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ZvAsyncProgressDialogSub::ZvAsyncProgressDialogSub(QVBoxLayout *subLayout)
    : m_bar(new QProgressBar)
    , m_labelWidget(new QLabel(QStringLiteral("-")))
{
    m_bar->setMaximum(100);
    m_bar->setValue(0);
    m_bar->setFixedWidth(200);
    // Hidden explicitly, in step with m_rowVisible being false, so that joining a visible dialog's
    // layout does not show them.
    m_bar->hide();
    m_labelWidget->hide();
    auto *row = new QHBoxLayout;
    row->addWidget(m_bar);
    row->addWidget(m_labelWidget);
    subLayout->addLayout(row);
}

void ZvAsyncProgressDialogSub::setMaximum(int maximum)
{
    if (maximum != m_maximum)
        m_bar->setMaximum(maximum);
    m_maximum = maximum;
}

void ZvAsyncProgressDialogSub::setValue(int value)
{
    if (value != m_value)
        m_bar->setValue(value);
    m_value = value;
    // Called at each update, even when the value is unchanged.
    zvCoffeinShot();
}

void ZvAsyncProgressDialogSub::setLabel(const QString &label)
{
    if (label != m_label) {
        // Fitted to the label's width at this moment; a later resize alone does not shorten the
        // text anew.
        const QString elided =
            QFontMetrics(m_labelWidget->font()).elidedText(label, Qt::ElideRight, m_labelWidget->width());
        m_labelWidget->setText(elided);
        m_labelWidget->setToolTip(elided != label ? label : QString());
    }
    // Keeps the full text, since comparing against the elided one would see a change each time.
    m_label = label;
}

QSharedPointer<ZvProgress> ZvAsyncProgressDialogSub::getSubProgress() { return {}; }

void ZvAsyncProgressDialogSub::setSubVisible(bool visible)
{
    if (visible == m_rowVisible)
        return;
    m_bar->setVisible(visible);
    m_labelWidget->setVisible(visible);
    m_rowVisible = visible;
}
