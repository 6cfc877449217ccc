/*
 * Shows messages and OK/Cancel questions that the user can silence one by one. The static
 * showMessage() and showQuestion() settle the id, ask isIgnored() and open a box through run()
 * only if needed. The box stores the silence in accept() under the same id, which links one run of
 * the program to the next. The information icon is made by a free function that needs only a
 * widget.
 */
#include "app/gui/zvmessagebox.h"

#include "commonwidgets/zvmodalseam.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QStyle>

namespace {

// Reading and writing both build the key here, so the two cannot drift apart.
QString ignoreKey(const QString &id) { return QStringLiteral("ignoremessage/") + id; }

} // namespace

QPixmap zvMessageBoxIcon(const QWidget *widget)
{
    QStyle *style = widget->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, widget);
    const QIcon icon = style->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, widget);
    // A style without this icon gives an empty pixmap, and the label then stays blank.
    return icon.isNull() ? QPixmap() : icon.pixmap(size, size);
}

ZvMessageBox::ZvMessageBox(QWidget *parent, bool withCancel)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("qt_msgbox_label"));
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                         Qt::LinksAccessibleByKeyboard);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label itself opens a clicked link, so no signal has to be connected for it.
    m_textLabel->setOpenExternalLinks(true);
    m_textLabel->setContentsMargins(16, 0, 0, 0);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    m_textLabel->setFont(bold);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("qt_msgboxex_icon_label"));
    m_iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_iconLabel->setPixmap(zvMessageBoxIcon(this));

    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("qt_msgbox_buttonbox"));
    m_buttonBox->setStandardButtons(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                               : QDialogButtonBox::Ok);
    m_buttonBox->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &ZvMessageBox::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &ZvMessageBox::reject);

    m_checkBox = new QCheckBox(tr("Do not warn again"), this);

    auto *grid = new QGridLayout;
    // The layout's own margins are zeroed because the dialog's contents margins, set below,
    // provide the border.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(0);
    setContentsMargins(24, 15, 24, 20);
    grid->addWidget(m_iconLabel, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_textLabel, 0, 1);
    // Spare height goes to the empty row under the text, which the icon spans too, so the check
    // box and buttons stay at the bottom.
    grid->setRowStretch(1, 100);
    grid->setRowMinimumHeight(2, 6);
    grid->addWidget(m_checkBox, 3, 1);
    grid->addWidget(m_buttonBox, 4, 1);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    setLayout(grid);
}

void ZvMessageBox::setText(const QString &text) { m_textLabel->setText(text); }

void ZvMessageBox::setDoNotWarnText(const QString &text) { m_checkBox->setText(text); }

void ZvMessageBox::setIgnoreId(const QString &id) { m_ignoreId = id; }

void ZvMessageBox::accept()
{
    // Reached by OK only: after Cancel or closing, a ticked box stores nothing. Without an id
    // there is no key to store under, so the tick has no effect.
    if (!m_ignoreId.isEmpty() && m_checkBox->isChecked())
        QSettings().setValue(ignoreKey(m_ignoreId), true);
    QDialog::accept();
}

QString ZvMessageBox::messageId(const QString &text)
{
    // The id depends on the exact text, so a reworded or translated message is not covered by an
    // earlier silence. Pass an id of your own where it should be.
    return QString::fromUtf8(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5));
}

bool ZvMessageBox::isIgnored(const QString &id) { return QSettings().value(ignoreKey(id), false).toBool(); }

int ZvMessageBox::run(const QString &text, const QString &id, const QString &doNotWarnText, bool withCancel)
{
    ZvMessageBox box(nullptr, withCancel);
    box.setText(text);
    // An empty text keeps the label "Do not warn again" from the constructor.
    if (!doNotWarnText.isEmpty())
        box.setDoNotWarnText(doNotWarnText);
    box.setIgnoreId(id);
    return ZvModalSeam::exec(&box);
}

void ZvMessageBox::showMessage(const QString &text, const QString &id, const QString &doNotWarnText)
{
    // The id is settled once and used for both the test and the box, so what accept() stores is
    // what the next call looks up.
    const QString key = id.isEmpty() ? messageId(text) : id;
    if (isIgnored(key))
        return;
    run(text, key, doNotWarnText, false);
}

bool ZvMessageBox::showQuestion(const QString &text, const QString &id, const QString &doNotWarnText)
{
    const QString key = id.isEmpty() ? messageId(text) : id;
    // A silenced question counts as answered with yes. That matches how it was silenced, since
    // only OK stores the mark.
    if (isIgnored(key))
        return true;
    // Cancel, Escape and the close button all end as a rejected dialog and give false.
    return run(text, key, doNotWarnText, true) == QDialog::Accepted;
}
