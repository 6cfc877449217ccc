// What the start screen shows before any project: the title on its banner, and words in place of
// an empty recent list. Offscreen, news off.

#include "support/windowtesting.h"

#include "shell/dialogobjectwelcome.h"
#include "system/zvgeneralsettings.h"

#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestWelcomeBanner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void titleOnTheBanner();
    void recentProjects_data();
    void recentProjects();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
};

namespace {

// Pixels of the picture that are near white: the title's text or drawing of that colour.
int whitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += QColor(image.pixel(x, y)).lightness() > 200 ? 1 : 0;
    return count;
}

} // namespace

void TestWelcomeBanner::initTestCase() { m_scope = std::make_unique<TestSettingsScope>(); }

void TestWelcomeBanner::init() { QSettings().clear(); }

// The title is drawn as text where the picture leaves room for it, and the picture itself holds
// nothing there that could pass for a title.
void TestWelcomeBanner::titleOnTheBanner()
{
    DialogObjectWelcome dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *header = dialog.findChild<QLabel *>(QStringLiteral("welcomeHeader"));
    auto *title = dialog.findChild<QLabel *>(QStringLiteral("welcomeTitle"));
    QVERIFY(header && title);
    QCOMPARE(title->text(), QStringLiteral("Welcome to Rundivo"));
    QVERIFY(title->isVisible());
    QVERIFY(header->rect().contains(title->geometry()));
    // The whole title fits its place on one or two lines.
    QVERIFY2(title->heightForWidth(title->width()) <= title->height(), qPrintable(QString::number(title->height())));

    const QRect area = title->geometry();
    const QImage shown = header->grab().toImage();
    title->hide();
    const QImage bare = header->grab().toImage();
    const int withTitle = whitePixels(shown, area);
    QVERIFY2(withTitle > 300, qPrintable(QString::number(withTitle)));
    QCOMPARE(whitePixels(bare, area), 0);
}

void TestWelcomeBanner::recentProjects_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<bool>("stale"); // a stored project that is gone
    QTest::newRow("first start") << 0 << false;
    QTest::newRow("only a project that is gone") << 0 << true;
    QTest::newRow("one project") << 1 << true;
}

void TestWelcomeBanner::recentProjects()
{
    QFETCH(int, existing);
    QFETCH(bool, stale);
    QTemporaryDir dir;
    QStringList stored;
    for (int n = 0; n < existing; ++n) {
        stored << dir.filePath(QStringLiteral("p%1.rdvx").arg(n));
        QVERIFY(writeTestFile(stored.last(), "x"));
    }
    if (stale)
        stored << dir.filePath(QStringLiteral("gone.rdvx"));
    if (!stored.isEmpty())
        zvSetGeneralSetting(QStringLiteral("recentfiles"), stored);
    DialogObjectWelcome dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *none = dialog.findChild<QLabel *>(QStringLiteral("noRecentProjects"));
    QVERIFY(none);
    QCOMPARE(dialog.recentList()->count(), existing);
    QCOMPARE(dialog.recentList()->isVisible(), existing > 0);
    QCOMPARE(none->isVisible(), existing == 0);
    QCOMPARE(none->text(), QStringLiteral("No recent projects yet."));
}

int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    TestWelcomeBanner test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_welcomebanner.moc"
