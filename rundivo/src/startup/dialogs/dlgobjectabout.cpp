/*
 * Builds the About dialog from two rich-text pages, one put together from build facts and one read
 * from a resource, above a button row. The constructor calls getAboutText and getLegal once each,
 * so a dialog shows the state of the moment it was made, including whether Shift was down and
 * which language was current. Both are static and need no dialog, but they read the application's
 * layout direction, version and translators, so the application object has to be set up first.
 */
#include "startup/dialogs/dlgobjectabout.h"

#include "app/core/zvbuildinfo.h"
#include "app/gui/zvapplication.h"
#include "system/zvheldmodifiers.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const applicationName = "Rundivo";

QString contactRow(const QString &label, const QString &link)
{
    // Right-to-left layouts get the link cell first and the label second. Both values go into one
    // arg call, so a percent sign within a link is not taken for a place marker.
    if (QGuiApplication::isRightToLeft())
        return QStringLiteral("<tr><td>%2</td><td>%1</td></tr>").arg(label, link);
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(label, link);
}

} // namespace

DlgObjectAbout::DlgObjectAbout(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("About %1").arg(QLatin1String(applicationName)));

    // The widgets here start without a parent. The tab widget, the scroll area and finally the
    // dialog's layout take them over, so the dialog deletes them all. No text format is set for
    // this label: QLabel detects rich text from the leading tag.
    auto *about = new QLabel(getAboutText());
    about->setMargin(10);
    about->setAutoFillBackground(false);
    about->setOpenExternalLinks(true);
    about->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                   Qt::LinksAccessibleByKeyboard);

    auto *legal = new QLabel;
    legal->setTextFormat(Qt::RichText);
    legal->setText(getLegal());
    legal->setMargin(10);
    legal->setWordWrap(true);
    legal->setAutoFillBackground(true);
    legal->setBackgroundRole(QPalette::Base);
    legal->setOpenExternalLinks(true);
    auto *legalArea = new QScrollArea;
    legalArea->setWidget(legal);
    // Lets the label follow the width of the viewport, so that word wrap works and long text
    // scrolls downwards instead of sideways.
    legalArea->setWidgetResizable(true);

    auto *tabs = new QTabWidget;
    tabs->addTab(about, tr("About"));
    tabs->addTab(legalArea, tr("Legal"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A button with the action role emits neither accepted nor rejected, so the dialog stays open
    // and the button needs its own connection. Close has the reject role and comes in through
    // rejected.
    QPushButton *aboutQtButton = buttons->addButton(tr("About Qt"), QDialogButtonBox::ActionRole);
    connect(aboutQtButton, &QPushButton::clicked, this, &DlgObjectAbout::aboutQt);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons, 0);
}

QString DlgObjectAbout::getAboutText()
{
    // A left-to-right override character, put before the revision and the commit so that their
    // digits and letters keep their order inside right-to-left text. It is empty in other layouts.
    const QString ltr = QGuiApplication::isRightToLeft() ? QString(QChar(0x202D)) : QString();
    QString text = QStringLiteral("<h1>%1</h1><br>").arg(QLatin1String(applicationName));
    text += QStringLiteral("<b>") + tr("Object Movie Creator") + QStringLiteral("</b><br>");
    text += tr("Version %1").arg(QCoreApplication::applicationVersion()) + QLatin1Char(' ') + tr("64bit");
#ifdef ZV_CAMERA_MAKER
    // Named only when that camera back-end is part of the build.
    text += QStringLiteral(" " ZV_CAMERA_MAKER);
#endif
    text += QStringLiteral(" ICC<br>");
    // Without an application object of the program's own type, the value comes from the free build
    // function instead. The commit below is chosen in the same way.
    const QString revision = zvApp ? zvApp->zvBuildRevision() : zvBuildRevisionNumber();
    text += tr("Revision") + QStringLiteral("&nbsp;") + ltr + revision + QLatin1Char('/') +
            QLatin1String(QT_VERSION_STR) + QStringLiteral("<br>");
    if (zvHeldModifiers() & Qt::ShiftModifier) {
        const QString commit = zvApp ? zvApp->zvCommitString() : zvBuildCommitId();
        text += tr("Commit:") + QStringLiteral("&nbsp;") + ltr + commit + QStringLiteral("<br>");
    }
    const QDateTime built = zvCompileDateTime();
    // A fixed English locale gives the month name in English whatever the user's language is, to
    // match the untranslated label.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString date = QStringLiteral("Build date: %1, %2<br>")
                       .arg(english.toString(built.date(), QStringLiteral("MMM d yyyy")),
                            built.time().toString(QStringLiteral("HH:mm:ss")));
    // Non-breaking spaces keep the whole date on one line. This works on the finished string
    // because the line-break tag at its end contains no space.
    text += date.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    text += QStringLiteral(ZV_MAKER_COPYRIGHT);
    text += QStringLiteral("<table>");
    text += contactRow(tr("Web:"), QStringLiteral("<a href=\"%1\">%1</a>").arg(QStringLiteral(ZV_MAKER_WEBSITE)));
    text += contactRow(tr("email:"),
                       QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(QStringLiteral(ZV_MAKER_SUPPORT_MAIL)));
    text += QStringLiteral("</table>");

    // With no translation installed, translate returns the source text, which still holds the
    // placeholder name. The test below uses that to drop the credit for languages whose translator
    // left none.
    const QString credit = QCoreApplication::translate(
        "CurrentLanguage", "Translation by <a href=\"https://zevrin-software.com/translate\">Your Name</a>.",
        "Put your name and link here. This will appear in the 'About' dialog");
    if (!currentLanguage.isEmpty() && currentLanguage != QLatin1String("en") &&
        !credit.contains(QLatin1String("Your Name")))
        text += QStringLiteral("<p style='white-space:pre'>") + credit + QStringLiteral("</p>");

    return QStringLiteral(
               "<table height=\"100%\" width=\"100%\"><tr><td align=\"center\"><img "
               "src=\":/images/rundivo_icon_512.png\" hspace=\"20\" width=\"256\" height=\"256\"></td><td>") +
           text + QStringLiteral("</td></tr></table>");
}

QString DlgObjectAbout::getLegal()
{
    QFile file(QStringLiteral(":/resources/legal.html"));
    // On failure the Legal tab is still added, just without text.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Passing this dialog as parent makes the box modal over it; the dialog is still there when the
// box closes.
void DlgObjectAbout::aboutQt() { QMessageBox::aboutQt(this, QString()); }
