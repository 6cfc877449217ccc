/*
 * Exercises the category list by sending mouse, menu and drag events straight to its rows. The
 * list does not act on a selection or a rename by itself: it emits what the user asked for, and
 * the tests take the toolbox's part by calling setActiveCategories or renameCategory in reply.
 * Selection therefore depends on each answer being applied before the next press. The tests share
 * a temporary components folder that is replaced before each run, and the drop and folder tests
 * build their paths below it.
 */
#include "skineditor/toolboxdialog/widgetscategoriesview.h"
#include "support/testsettings.h"
#include "support/widgetstesting.h"
#include "system/zvgeneralsettings.h"
#include "toolboxtesting.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <memory>

namespace {

using Pairs = QList<std::pair<QString, bool>>;

// Sends the press alone, with no release, since selection already happens on the press. The event
// goes directly to the row, so the view need not be shown.
void pressRow(CategoryWidget *row, Qt::KeyboardModifiers modifiers, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)), button, button,
                      modifiers);
    QApplication::sendEvent(row, &event);
}

// Presses rows one by one; after each, applies what the list asked for, as the toolbox does.
QList<QStringList> clicks(WidgetsCategoriesView &view, const QList<std::pair<QString, Qt::KeyboardModifiers>> &presses)
{
    // One entry per request, in the order the names were sent, so a test can check the order of a
    // range as well as its content.
    QList<QStringList> asked;
    QObject::connect(&view, &WidgetsCategoriesView::activeCategoriesChanged, &view, [&](QList<QString> names) {
        asked << names;
        view.setActiveCategories(names);
    });
    for (const auto &p : presses)
        pressRow(view.row(p.first), p.second);
    // The lambda writes to the local list, so it must be gone before this function returns; a
    // later press on the same view would otherwise reach a dead variable.
    QObject::disconnect(&view, &WidgetsCategoriesView::activeCategoriesChanged, &view, nullptr);
    return asked;
}

// Creates the parent folders too, because a path such as Alpha/a.zvskc names a folder that a new
// temporary root does not have.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class TstCategoryList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void order_data();
    void order();
    void selection_data();
    void selection();
    void anchorOutsideTheRowsUsesTheLastRow();
    void rightClickSelectsThenOpensTheMenu();
    void renameInPlace();
    void drops_data();
    void drops();
    void openCategoryFolder();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

void TstCategoryList::init()
{
    // QtTest calls init before each test function and each data row. Assigning the new folder
    // deletes the previous one with its files, so the setting must be pointed at the new path at
    // once.
    m_root = std::make_unique<QTemporaryDir>();
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), m_root->path());
}

void TstCategoryList::order_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QStringList>("shown");
    // Alpha is given ahead of User Defined but shown after it: built-in names come first, then
    // User Defined, then the others.
    QTest::newRow("built-in, User Defined, the rest")
        << Pairs{ { "B1", true }, { "B2", true }, { "Alpha", false }, { "User Defined", false }, { "Zeta", false } }
        << QStringList{ "B1", "B2", "User Defined", "Alpha", "Zeta" };
    // Names are not sorted, so Zeta stays in front of Alpha.
    QTest::newRow("user categories only, in the given order")
        << Pairs{ { "Zeta", false }, { "Alpha", false } } << QStringList{ "Zeta", "Alpha" };
}

void TstCategoryList::order()
{
    QFETCH(Pairs, pairs);
    QFETCH(QStringList, shown);
    WidgetsCategoriesView view(nullptr);
    view.setCategories(pairs);
    QCOMPARE(QStringList(view.categoryNames), shown);
    QStringList laidOut;
    // The widgets are checked as well as the name list, so the two cannot drift apart. Layout
    // items that are no category row, such as spacers, give a null cast and are skipped.
    for (int i = 0; i < view.listLayout->count(); ++i) {
        if (auto *row = qobject_cast<CategoryWidget *>(view.listLayout->itemAt(i)->widget()))
            laidOut << row->categoryName;
    }
    QCOMPARE(laidOut, shown);
}

void TstCategoryList::selection_data()
{
    using Press = std::pair<QString, Qt::KeyboardModifiers>;
    QTest::addColumn<QList<Press>>("presses");
    QTest::addColumn<QList<QStringList>>("asked");
    // The plain press on C sets the anchor. Shift on A walks from C to A, giving C, B, A. Shift on
    // D walks from C again and adds to what is active, so D joins at the end and B and A stay.
    QTest::newRow("plain, then shift ranges from the anchor")
        << QList<Press>{ { "C", Qt::NoModifier }, { "A", Qt::ShiftModifier }, { "D", Qt::ShiftModifier } }
        << QList<QStringList>{ { "C" }, { "C", "B", "A" }, { "C", "B", "A", "D" } };
    // With no anchor yet, the range starts at row A and runs down to C.
    QTest::newRow("shift before any plain press ranges from the first row")
        << QList<Press>{ { "C", Qt::ShiftModifier } } << QList<QStringList>{ { "A", "B", "C" } };
    // Control never takes away the last selected row; the list asks for B once more instead of for
    // nothing.
    QTest::newRow("control on the only selected row asks for it again")
        << QList<Press>{ { "B", Qt::NoModifier }, { "B", Qt::ControlModifier } }
        << QList<QStringList>{ { "B" }, { "B" } };
    // Control on D appends it to B; control on B then leaves D alone.
    QTest::newRow("control adds, and takes one of two away")
        << QList<Press>{ { "B", Qt::NoModifier }, { "D", Qt::ControlModifier }, { "B", Qt::ControlModifier } }
        << QList<QStringList>{ { "B" }, { "B", "D" }, { "D" } };
}

void TstCategoryList::selection()
{
    using Press = std::pair<QString, Qt::KeyboardModifiers>;
    // The alias is needed because a comma inside template arguments would split the argument of
    // this macro.
    QFETCH(QList<Press>, presses);
    QFETCH(QList<QStringList>, asked);
    WidgetsCategoriesView view(nullptr);
    view.setCategories({ { "A", false }, { "B", false }, { "C", false }, { "D", false } });
    QCOMPARE(clicks(view, presses), asked);
}

// Pressing D makes the fourth row the anchor, and removing it leaves three rows, so the anchor
// lies past the end. The next range has to start from the last row that exists, C, and gives C, B,
// A.
void TstCategoryList::anchorOutsideTheRowsUsesTheLastRow()
{
    WidgetsCategoriesView view(nullptr);
    view.setCategories({ { "A", false }, { "B", false }, { "C", false }, { "D", false } });
    clicks(view, { { "D", Qt::NoModifier } });
    // Removes D, because clicks() has made it the active category.
    view.removeActiveCategories();
    QCOMPARE(QStringList(view.categoryNames), (QStringList{ "A", "B", "C" }));
    // Emptied so that the next request holds the range alone, as shift adds to the active names.
    view.setActiveCategories({});
    QCOMPARE(clicks(view, { { "A", Qt::ShiftModifier } }), (QList<QStringList>{ { "C", "B", "A" } }));
}

void TstCategoryList::rightClickSelectsThenOpensTheMenu()
{
    WidgetsCategoriesView view(nullptr);
    view.setCategories({ { "A", false }, { "B", false } });
    view.setActiveCategories({ "A" });
    // Made after the first selection is set, so the single signal counted below comes from the
    // press.
    QSignalSpy asked(&view, &WidgetsCategoriesView::activeCategoriesChanged);
    MenuAnswerer menu;
    CategoryWidget *row = view.row("B");
    pressRow(row, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().value<QList<QString>>(), QList<QString>{ "B" });
    // The right press only selects; the menu waits for the context menu event sent next. That way
    // the menu opens on a row that is already chosen.
    QCOMPARE(menu.shown, 0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(row, &event);
    QCOMPARE(menu.shown, 1);
}

void TstCategoryList::renameInPlace()
{
    WidgetsCategoriesView view(nullptr);
    view.setCategories({ { "Material", true }, { "User Defined", false }, { "Mine", false } });
    view.resize(300, 300);
    // isVisible() is false for a child of a hidden window, so the view has to be on screen for the
    // checks on the edit field to mean anything.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy renamed(&view, &WidgetsCategoriesView::categoryRenamed);
    // Material is refused as a built-in category. User Defined is not flagged as built-in, so it
    // is its name that protects it.
    for (const char *name : { "Material", "User Defined" }) {
        CategoryWidget *row = view.row(QString::fromLatin1(name));
        sendMouse(row, QEvent::MouseButtonDblClick, Qt::LeftButton);
        QVERIFY(!row->nameEdit->isVisible());
    }
    CategoryWidget *row = view.row("Mine");
    // An empty text and the unchanged name both end the edit quietly: the field closes, shows Mine
    // again and no rename is asked for.
    for (const QString &text : { QString(), QStringLiteral("Mine") }) {
        sendMouse(row, QEvent::MouseButtonDblClick, Qt::LeftButton);
        QVERIFY(row->nameEdit->isVisible());
        row->nameEdit->setText(text);
        // Called directly to end the edit, with no key press or loss of focus.
        row->categoryEdited();
        QVERIFY(!row->nameEdit->isVisible() && row->nameLabel->isVisible());
        QCOMPARE(row->nameEdit->text(), QStringLiteral("Mine"));
    }
    QCOMPARE(renamed.count(), 0);
    sendMouse(row, QEvent::MouseButtonDblClick, Qt::LeftButton);
    row->nameEdit->setText(QStringLiteral("Ours"));
    row->categoryEdited();
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first(), (QVariantList{ "Mine", "Ours" }));
    // The row keeps its name until the toolbox has renamed the folder.
    QCOMPARE(row->nameLabel->text(), QStringLiteral("Mine"));
    QCOMPARE(row->nameEdit->text(), QStringLiteral("Mine"));
    // Stands for the toolbox's reply. Only now do the label and the name list change, and the row
    // keeps its place.
    view.renameCategory("Mine", "Ours");
    QCOMPARE(row->nameLabel->text(), QStringLiteral("Ours"));
    QCOMPARE(QStringList(view.categoryNames), (QStringList{ "Material", "User Defined", "Ours" }));
}

void TstCategoryList::drops_data()
{
    // The MIME type tells components, icons and lottie files apart; moved says whether widgetMoved
    // is expected. An empty warning means that no message box may appear.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file"); // below the components folder
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("moved");
    // Dropping a file on the category it is already in does nothing, and says nothing.
    QTest::newRow("own category") << "kalvero/skinwidget"
                                  << "Alpha/a.zvskc"
                                  << "Alpha" << QString() << false;
    // Refused at the drag enter, so no drop arrives.
    QTest::newRow("into a built-in row") << "kalvero/skinwidget"
                                         << "Alpha/a.zvskc"
                                         << "Material" << QString() << false;
    // The source category is read from the path: a file under the Built-in_Rundivo4 folder may not
    // leave it.
    QTest::newRow("icon from a built-in category")
        << "kalvero/skinicon"
        << "Built-in_Rundivo4/Material/btn.png"
        << "Alpha"
        << "You cannot move icons from any of the built-in categories!" << false;
    QTest::newRow("lottie from a built-in category")
        << "kalvero/skinlottie"
        << "Built-in_Rundivo4/Material/a.json"
        << "Alpha"
        << "You cannot move lottie animations from any of the built-in categories!" << false;
    // The category name contains the text Built-in, so a plain search of the path for that text
    // would wrongly refuse this move.
    QTest::newRow("a name holding Built-in is no built-in source") << "kalvero/skinicon"
                                                                   << "My Built-in Things/btn.png"
                                                                   << "Alpha" << QString() << true;
    QTest::newRow("a move") << "kalvero/skinwidget"
                            << "Zeta/z.zvskc"
                            << "Alpha" << QString() << true;
}

void TstCategoryList::drops()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(QString, row);
    QFETCH(QString, warning);
    QFETCH(bool, moved);
    const QString path = m_root->filePath(file);
    touch(path);
    WidgetsCategoriesView view(nullptr);
    view.setCategories(
        { { "Material", true }, { "Alpha", false }, { "My Built-in Things", false }, { "Zeta", false } });
    QSignalSpy moves(&view, &WidgetsCategoriesView::widgetMoved);
    QStringList warnings;
    DialogAnswerer boxes([&warnings](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A dialog that is no message box adds an empty string, so it too fails the comparison
        // with the expected warnings.
        warnings << (box ? box->windowTitle() + QLatin1Char('|') + box->text() : QString());
        return int(QMessageBox::Ok);
    });
    auto *data = new QMimeData;
    data->setData(type, path.toUtf8());
    // Drag and drop events do not own their data. This frees it on each way out, including the
    // early return of a failed check.
    std::unique_ptr<QMimeData> owner(data);
    CategoryWidget *target = view.row(row);
    // Must come before the drop: QApplication passes a drop on to the widget that accepted the
    // drag enter, so after a refusal the drop below goes nowhere.
    QCOMPARE(dragEnter(target, data), !target->builtIn);
    drop(target, data);
    QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{ QStringLiteral("Warning|") + warning });
    QCOMPARE(moves.count(), moved ? 1 : 0);
    // The signal carries the full source path and the name of the target category.
    if (moved)
        QCOMPARE(moves.first(), (QVariantList{ path, row }));
}

void TstCategoryList::openCategoryFolder()
{
    // Built-in categories live one level deeper than the user's own, so Material is made inside
    // this folder and not directly under the root.
    QDir(m_root->path()).mkpath(QStringLiteral("Built-in_Rundivo4/Material"));
    WidgetsCategoriesView view(nullptr);
    view.setCategories({ { "Material", true }, { "Alpha", false } });
    DesktopRecorder desktop;
    {
        // Picks the entry, which makes the row reveal its folder. The block ends this answerer
        // before the second menu is opened.
        MenuAnswerer menu(QStringLiteral("Open Category Folder in Finder"));
        view.row("Material")->showContextMenu(QPoint(5, 5));
        QCOMPARE(menu.entries, QStringList{ "Open Category Folder in Finder" });
    }
    QCOMPARE(desktop.revealed, QStringList{ m_root->filePath(QStringLiteral("Built-in_Rundivo4/Material")) });

    // Without a translator the menu shows its source text, which says Finder; the English
    // translation turns it into File Manager.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/translations/rundivo_en.qm")));
    QCoreApplication::installTranslator(&english);
    MenuAnswerer menu;
    view.row("Alpha")->showContextMenu(QPoint(5, 5));
    // Taken out before the check, which returns early on failure. The entries were recorded while
    // the menu was up, so they can still be compared afterwards.
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(menu.entries, QStringList{ "Open Category Folder in File Manager" });
}

QTEST_MAIN(TstCategoryList)
#include "tst_categorylist.moc"
