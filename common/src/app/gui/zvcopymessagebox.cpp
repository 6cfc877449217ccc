/*
 * Shows a notice that the user can silence. The setting is read in exec() before a window appears
 * and written in accept(), so closing the dialog without OK never silences it.
 */
#include "app/gui/zvcopymessagebox.h"
#include "system/zvgeneralsettings.h"

#include "app/gui/zvmessagebox.h"
#include "commonwidgets/zvmodalseam.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace {

const QString showKey = QStringLiteral("showcopymessage");

} // namespace

ZvCopyMessageBox::ZvCopyMessageBox(QWidget *parent)
    : QDialog(parent)
{
    m_textLabel = new QLabel(this);
    m_checkBox = new QCheckBox(tr("Do not show this message again"), this);

    auto *iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("qt_msgboxex_icon_label"));
    iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    iconLabel->setPixmap(zvMessageBoxIcon(this));

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ZvCopyMessageBox::accept);

    auto *grid = new QGridLayout;
    grid->addWidget(iconLabel, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_textLabel, 0, 1);
    grid->addWidget(buttonBox, 2, 0, 1, 2);
    grid->addWidget(m_checkBox, 3, 1);
    // Ties the dialog to its size hint, so it grows or shrinks with the text that setText() puts
    // in after construction.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(grid);
}

void ZvCopyMessageBox::setText(const QString &text) { m_textLabel->setText(text); }

int ZvCopyMessageBox::exec()
{
    if (!zvGeneralSetting(showKey, true).toBool())
        return QDialog::Rejected;
    // The lambda names QDialog::exec() outright, because a plain exec() would enter this override
    // again and recurse without end.
    return ZvModalSeam::exec(this, [this] { return QDialog::exec(); });
}

void ZvCopyMessageBox::accept()
{
    if (m_checkBox->isChecked())
        zvSetGeneralSetting(showKey, false);
    QDialog::accept();
}
