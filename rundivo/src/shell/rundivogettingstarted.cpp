/*
 * Shows a fixed HTML page of numbered steps in a dialog and handles its links itself. The
 * constructor fills the text browser from pageHtml, which joins one table row per step between an
 * introduction and a list of links. A click on a link comes back as a signal to followLink, which
 * picks the page to open from the link's scheme and path.
 */
#include "shell/rundivogettingstarted.h"

#include "app/gui/dialogwelcome.h"
#include "app/gui/zvapplication.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One step: the button's picture, its name and what it does.
QString step(int number, const QString &icon, const QString &title, const QString &text)
{
    // Each single arg() fills the lowest marker left, so the icon must come before the number. The
    // icon keeps its leading colon: ":/images/filenew.png" becomes "qrc:/images/filenew.png".
    // Title and text go in with one call, so a "%4" inside a title would not be taken for a
    // marker. Only the title is escaped; the text is inserted as markup, so a literal ">" in it is
    // written "&gt;".
    return QStringLiteral("<tr><td valign=\"top\" width=\"48\"><img src=\"qrc%1\" width=\"32\" height=\"32\"></td>"
                          "<td valign=\"top\"><b>%2. %3</b><br>%4</td></tr>")
        .arg(icon)
        .arg(number)
        .arg(title.toHtmlEscaped(), text);
}

} // namespace

RundivoGettingStarted::RundivoGettingStarted(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("gettingStarted"));
    setWindowTitle(tr("Getting Started"));
    auto *layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    // Without this the browser would try to load a clicked link as its own next page, and
    // "online:" names no document it could load. The click is still reported through
    // anchorClicked.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setHtml(pageHtml());
    connect(m_browser, &QTextBrowser::anchorClicked, this, &RundivoGettingStarted::followLink);
    layout->addWidget(m_browser);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(640, 620);
}

QString RundivoGettingStarted::pageHtml()
{
    // The table opened here is closed after the last step, so only rows may be added in between.
    // The step numbers are passed by hand: a step put in the middle means renumbering those after
    // it.
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p><table cellspacing=\"8\">")
                       .arg(tr("Your first object movie"),
                            tr("Photograph the object on a turntable, one picture per step around it "
                               "(for example 36 pictures, 10 degrees apart). Then:"));
    // Every place is in bold as the window names it: a path with " > " through a menu or the tabs
    // of a dock, a button by its own name.
    html += step(1, QStringLiteral(":/images/filenew.png"), tr("New Project"),
                 tr("<b>File &gt; New Project</b> (Ctrl+N), or <b>New Project</b> on the welcome screen."));
    html += step(2, QStringLiteral(":/images/Toolbar_Input.png"), tr("Add Images"),
                 tr("For several camera heights set the grid first: in <b>Properties &gt; Project &gt; Project "
                    "Dimensions</b> (the Properties dock, its first tab) set <b>Columns</b> to the pictures per "
                    "round and <b>Rows</b> to the camera heights, then press <b>Update</b>. A single round needs "
                    "nothing. Then press <b>Add Images</b> (the first button after \"Input:\" in the tool bar) and "
                    "choose the pictures in the order they were taken."));
    html += step(3, QStringLiteral(":/images/actions/add.png"), tr("Add Output"),
                 tr("In the <b>Output</b> dock press the <b>Add Output</b> button (+) and choose <b>Web</b>. The "
                    "output gets the built-in skin \"Standard\": buttons to turn, zoom, play and show the object "
                    "full screen."));
    html += step(4, QStringLiteral(":/images/actions/gears.png"), tr("Generate Output"),
                 tr("In the same dock press the <b>Generate Output</b> button (the gears; a new project is saved "
                    "first). The output folder (\"output\" beside the project file) holds the page index.html "
                    "with the pictures and scripts it needs."));
    html += step(5, QStringLiteral(":/images/actions/display.png"), tr("Open Output"),
                 tr("The <b>Open Output</b> button beside it shows the page in your web browser through the built-in "
                    "preview server. To publish it, copy the whole output folder to your web site. A page opened "
                    "straight from the disk cannot load its pictures: it must be served by a web server."));
    // The words after "online:" are matched literally in followLink, so a change here needs the
    // same change there. They stay outside the translated texts for that reason.
    html += QStringLiteral("</table><p>%1</p><ul><li><a href=\"online:tutorial\">%2</a></li>"
                           "<li><a href=\"online:documentation\">%3</a></li></ul>")
                .arg(tr("More on the maker's web site (needs a connection to the Internet):"), tr("Online tutorial"),
                     tr("Documentation"));
    return html;
}

void RundivoGettingStarted::followLink(const QUrl &link)
{
    // "online:tutorial" has no slashes after the colon, so QUrl gives the scheme "online" and the
    // path "tutorial". An unknown path does nothing, and neither does the documentation link while
    // zvApp is null.
    if (link.scheme() == QLatin1String("online")) {
        if (link.path() == QLatin1String("tutorial"))
            ZvApplication::openUrlInBrowser(DialogWelcome::onlineTutorial(), this);
        else if (link.path() == QLatin1String("documentation") && zvApp)
            zvApp->openHelp(QString(), QString());
        return;
    }
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"))
        ZvApplication::openUrlInBrowser(link, this);
}
