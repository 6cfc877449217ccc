// The first-steps page names the places of a real project window and welcome screen: every place
// it shows in bold ("Menu > Entry", "Dock > Tab > Group > Field") is found there by the titles,
// texts and tool tips the user sees, and each thing the page sends the user to is where it says.

#include "support/windowtesting.h"

#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "shell/dialogobjectwelcome.h"
#include "shell/rundivogettingstarted.h"
#include "widgets/zvcollapseheader.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QString shown(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// What a user reads as the name of an object: a title, a text or the first line of a tool tip.
QStringList namesOf(QObject *object)
{
    QStringList names;
    if (auto *action = qobject_cast<QAction *>(object)) {
        // A hidden entry is no place a user can go.
        if (action->isVisible())
            names << shown(action->text()) << shown(action->toolTip());
    } else if (auto *menu = qobject_cast<QMenu *>(object)) {
        names << shown(menu->title());
    } else if (qobject_cast<QDockWidget *>(object) || qobject_cast<QToolBar *>(object)) {
        names << qobject_cast<QWidget *>(object)->windowTitle();
    } else if (auto *header = qobject_cast<ZvCollapseHeader *>(object)) {
        names << header->title();
    } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        names << shown(button->text()) << shown(button->toolTip());
    } else if (auto *label = qobject_cast<QLabel *>(object)) {
        names << shown(label->text());
    }
    names.removeAll(QString());
    return names;
}

// The places called name within scope, each with the scope its own names are looked up in (a
// menu's entries, a dock's widgets, a tab's page, a group's fields); null for a leaf.
QList<std::pair<QObject *, QObject *>> placesIn(QObject *scope, const QString &name)
{
    QList<QObject *> candidates = scope->findChildren<QObject *>();
    if (auto *widget = qobject_cast<QWidget *>(scope))
        for (QAction *action : widget->actions())
            candidates << action;
    QList<std::pair<QObject *, QObject *>> found;
    for (QObject *candidate : qAsConst(candidates)) {
        if (auto *tabs = qobject_cast<QTabWidget *>(candidate)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == name || tabs->tabToolTip(i) == name)
                    found.append(std::make_pair(tabs->widget(i), tabs->widget(i)));
            continue;
        }
        if (!namesOf(candidate).contains(name))
            continue;
        QObject *inner = nullptr;
        if (auto *header = qobject_cast<ZvCollapseHeader *>(candidate))
            inner = header->content();
        else if (auto *action = qobject_cast<QAction *>(candidate))
            inner = action->menu();
        else if (qobject_cast<QMenu *>(candidate) || qobject_cast<QDockWidget *>(candidate) ||
                 qobject_cast<QToolBar *>(candidate))
            inner = candidate;
        found.append(std::make_pair(candidate, inner));
    }
    return found;
}

// Whether the path ("Properties > Project > Project Dimensions") leads somewhere from scope; a
// leaf (a button, a field) ends a path.
bool resolves(QObject *scope, const QStringList &path)
{
    if (path.isEmpty())
        return true;
    const auto found = placesIn(scope, path.first());
    return std::any_of(found.begin(), found.end(), [&](const std::pair<QObject *, QObject *> &place) {
        return path.size() == 1 || (place.second && resolves(place.second, path.mid(1)));
    });
}

QStringList pathOf(const QString &place) { return place.split(QStringLiteral(" > ")); }

// The bold texts of the page outside its heading: the step titles without their numbers, and the
// places of the steps.
QStringList boldPlaces(QTextDocument *document)
{
    QStringList places;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().fontWeight() < QFont::Bold)
                continue;
            QString text = fragment.text().trimmed();
            text.remove(QRegularExpression(QStringLiteral("^\\d+\\. ")));
            if (!text.isEmpty())
                places << text;
        }
    }
    return places;
}

} // namespace

class TestRundivoGettingStarted : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void boldPlacesExist();
    void thingsWhereThePageSays_data();
    void thingsWhereThePageSays();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
    std::unique_ptr<DlgObjectMainWindow> m_window;
    std::unique_ptr<DialogObjectWelcome> m_welcome;
    std::unique_ptr<RundivoGettingStarted> m_page;
};

void TestRundivoGettingStarted::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    static_cast<ShortcutTestApplication *>(zvApp)->setupShortcuts();
}

void TestRundivoGettingStarted::init()
{
    QSettings().clear();
    m_window = std::make_unique<DlgObjectMainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_welcome = std::make_unique<DialogObjectWelcome>(m_window.get());
    m_page = std::make_unique<RundivoGettingStarted>();
}

void TestRundivoGettingStarted::cleanup()
{
    m_page.reset();
    m_welcome.reset();
    m_window.reset();
}

void TestRundivoGettingStarted::boldPlacesExist()
{
    const QStringList places = boldPlaces(m_page->browser()->document());
    QVERIFY(places.size() >= 10);
    for (const QString &place : places)
        QVERIFY2(resolves(m_window.get(), pathOf(place)) || resolves(m_welcome.get(), pathOf(place)),
                 qPrintable(QStringLiteral("the page names \"%1\", which the window does not have").arg(place)));
}

void TestRundivoGettingStarted::thingsWhereThePageSays_data()
{
    QTest::addColumn<QString>("phrase"); // as the page reads
    QTest::addColumn<bool>("welcome");   // found on the welcome screen, else in the project window
    QTest::addColumn<QString>("place");

    const QString dimensions = QStringLiteral("Properties > Project > Project Dimensions");
    QTest::newRow("new project") << "File > New Project (Ctrl+N)" << false << "File > New Project";
    QTest::newRow("new project, welcome") << "New Project on the welcome screen" << true << "New Project";
    for (const char *field : { "Columns", "Rows", "Update" })
        QTest::newRow(field) << dimensions << false << dimensions + QStringLiteral(" > ") + QLatin1String(field);
    QTest::newRow("add images") << "Add Images (the first button after \"Input:\" in the tool bar)" << false
                                << "Main Tool Bar > Add Images";
    // The Output dock's buttons, named as buttons of the dock (it has no menu).
    QTest::newRow("add output") << "In the Output dock press the Add Output button (+) and choose Web" << false
                                << "Output > Add Output";
    QTest::newRow("web") << "In the Output dock press the Add Output button (+) and choose Web" << false
                         << "Output > Web";
    QTest::newRow("generate") << "In the same dock press the Generate Output button (the gears" << false
                              << "Output > Generate Output";
    QTest::newRow("open") << "The Open Output button beside it shows" << false << "Output > Open Output";
}

void TestRundivoGettingStarted::thingsWhereThePageSays()
{
    QFETCH(QString, phrase);
    QFETCH(bool, welcome);
    QFETCH(QString, place);

    QVERIFY2(m_page->browser()->document()->toPlainText().simplified().contains(phrase), qPrintable(phrase));
    QObject *root = welcome ? static_cast<QObject *>(m_welcome.get()) : m_window.get();
    QVERIFY2(resolves(root, pathOf(place)), qPrintable(place));
    if (phrase.contains(QStringLiteral("(Ctrl+N)")))
        QCOMPARE(m_window->action(QStringLiteral("actionNewProject"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+N")));
}

int main(int argc, char **argv)
{
    ShortcutTestApplication app(argc, argv);
    zvApp = &app;
    TestRundivoGettingStarted test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rundivogettingstarted.moc"
