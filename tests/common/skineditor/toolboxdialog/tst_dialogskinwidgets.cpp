/*
 * Exercises the components toolbox dialog against a small library written to a temporary folder
 * before each test. init() writes packages, pictures, an animation and an empty category there and
 * points the "skin/componentsdir" setting at it. Many tests then take a dialog from
 * scannedToolbox(), which starts the scan, waits for it to end and connects the insert signals to
 * a recording window. The tests change the dialog through its methods, signals or synthetic
 * events, then compare its lists and fields, the files on disk, the recorded calls and the texts
 * of message boxes. Helpers that answer boxes or menus must be alive before the action that opens
 * one.
 */
#include "app/core/zvcopydirectory.h"
#include "app/gui/zvapplication.h"
#include "skin/elements/skinelementimage.h"
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"
#include "skineditor/toolboxdialog/dialogskinwidgets.h"
#include "skineditor/toolboxdialog/itemsthumbnailview.h"
#include "skineditor/toolboxdialog/previewwidget.h"
#include "skineditor/toolboxdialog/widgetscategoriesview.h"
#include "support/skincontrollertestutil.h"
#include "support/skineditorwindowtesting.h"
#include "support/testsettings.h"
#include "support/widgetstesting.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/builtin/zvbuiltincomponents.h"
#include "toolbox/library/componentlibrary.h"
#include "toolboxtesting.h"
#include "widgets/zvtagswidget.h"
#include "widgets/zvtextedit.h"

#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The parent folders are made first because QFile::open() does not create them. QVERIFY returns
// from this helper alone, so a failed open marks the test as failed while the caller carries on.
// An existing file is overwritten.
void writeFile(const QString &path, const QByteArray &data = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The picture is 40 by 40 pixels and its format follows the suffix of the path. The color matters
// where a test has to tell two files of the same name apart, as droppedFiles() does with
// taken.png.
void writePng(const QString &path, QColor color = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(componentTestPicture(40, 40, color).save(path));
}

// The view box is square, in keeping with the 500 by 500 preview that
// iconStripArrivesForTheActiveIcon() expects for shape.svg.
const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' "
                       "fill='red'/></svg>";

// Answers message boxes with Yes (or OK) and keeps their texts.
struct Boxes
{
    // The lambda keeps a pointer to this object, so a Boxes has to stay where it was built: a copy
    // would go on writing to the first one's texts.
    Boxes()
        : answerer([this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // A dialog that is not a message box is logged as an empty string, so it still shows
            // up in the count of boxes.
            texts << (box ? box->text() : QString());
            return int(box && (box->standardButtons() & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
        })
    {
    }
    // Declared before the answerer, so the list is built before the lambda can write to it and
    // destroyed after the answerer has gone.
    QStringList texts;
    DialogAnswerer answerer;
};

// sendEvent() delivers the press straight to the widget, whatever has the focus, and returns after
// it was handled, so the result can be checked on the next line. No release follows.
void key(QWidget *widget, int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Keeps the order of the list, so a comparison with the result also checks the order in which the
// components were scanned.
QStringList names(const QList<SkinWidget *> &widgets)
{
    QStringList out;
    for (const SkinWidget *w : widgets)
        out << w->title;
    return out;
}

} // namespace

// Qt Test runs the private slots as test functions, with init() and cleanup() around each one and
// around each row of a _data table. Every row therefore starts from a freshly written library.
class TstDialogSkinWidgets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartAndSettings();
    void thumbSize();
    void busyWhileScanningAndCancel();
    void opensOnACategoryWithComponents();
    void hiddenTabsMakeOnlyTheirShownRows();
    void informationFields();
    void availableTagsAndFilter();
    void informationEditsWriteThePackage();
    void insertRequests();
    void pickMode();
    void keys();
    void droppedFiles_data();
    void droppedFiles();
    void categoryDescriptionIsTextAndWebLinks();
    void refusedRenameKeepsTheRow();
    void libraryQuestionsAskedHere_data();
    void libraryQuestionsAskedHere();
    void iconStripArrivesForTheActiveIcon();
    void screenshots_data();
    void screenshots();

private:
    // Needs the temporary folder, so it can be called from the point in init() where m_root is set
    // until cleanup() resets it.
    QString root() const { return m_root->filePath(QStringLiteral("components")); }
    QString user(const QString &name) const { return root() + QStringLiteral("/User Defined/") + name; }
    // Components under this folder are treated as built-in: their fields are read-only, and
    // neither their icons nor their category can be deleted.
    QString material(const QString &name) const
    {
        return root() + QStringLiteral("/Built-in_Rundivo4/Material/") + name;
    }
    // A toolbox over the fixture library, scanned, wired to a recording window.
    std::unique_ptr<DialogSkinWidgets> scannedToolbox();

    // Owns the library on disk: resetting it deletes the folder with everything the test wrote.
    std::unique_ptr<QTemporaryDir> m_root;
    // Toolboxes get this as a raw pointer. They are locals of the tests and so are gone before
    // cleanup() deletes the window.
    std::unique_ptr<FakeSkinEditorWindow> m_window;
    // Not reset in cleanup(); the next init() replaces it, so elements added by one test do not
    // reach the next.
    QSharedPointer<SkinModel2> m_model;
};

void TstDialogSkinWidgets::init()
{
    // Stored settings would otherwise carry over between tests, and the thumbnail size and active
    // categories would not start at the defaults that firstStartAndSettings() expects.
    QSettings().clear();
    m_root = std::make_unique<QTemporaryDir>();
    // Has to follow the creation of m_root, which root() reads, and to come before a toolbox
    // scans.
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), root());
    // After a scan the component list is Built One, Alpha, Beta, so tests address them as
    // widgets.at(0), at(1) and at(2).
    writeComponentTestPackage(material("m1.zvskc"), QStringLiteral("Built One"));
    writePng(material("dot.png"));
    writeFile(material("star.svg"), svg);
    writeFile(material("info.json"), R"({"description": "Material icons"})");
    // Tags are separated by '|'. Both user packages carry t2, so the distinct tags of the library
    // are t1, t2 and t3.
    writeComponentTestPackage(user("a.zvskc"), QStringLiteral("Alpha"),
                              QStringLiteral("<tags>t1|t2</tags><author>Ann</author>"));
    writeComponentTestPackage(user("b.zvskc"), QStringLiteral("Beta"), QStringLiteral("<tags>t2|t3</tags>"));
    writePng(user("btn.png"));
    // btn_o.png and btn_active.png are state pictures of btn.png: the three files make up one
    // icon, not three.
    writePng(user("btn_o.png"), Qt::green);
    writePng(user("btn_active.png"), Qt::blue);
    writeFile(user("shape.svg"), svg);
    writeFile(user("anim.json"), "{}");
    // An empty folder counts as a category too. Tests use "Mine" as a target for drops, renames
    // and deletions.
    QDir().mkpath(root() + QStringLiteral("/Mine"));
    m_model = newModel();
    m_window = std::make_unique<FakeSkinEditorWindow>();
}

void TstDialogSkinWidgets::cleanup()
{
    // The window goes first, while the library folder still exists.
    m_window.reset();
    m_root.reset();
}

// Returns a hidden dialog whose lists are filled. A test that needs tile geometry or visibility
// has to show it itself.
std::unique_ptr<DialogSkinWidgets> TstDialogSkinWidgets::scannedToolbox()
{
    auto toolbox = std::make_unique<DialogSkinWidgets>(m_window.get(), QSharedPointer<ZvProject>(), m_model);
    FakeSkinEditorWindow *w = m_window.get();
    QObject::connect(toolbox.get(), &DialogSkinWidgets::signalInsertWidgetIntoSkin, w,
                     &ZvSkinEditorWindowBase::slotAddDragDropWidget);
    QObject::connect(toolbox.get(), &DialogSkinWidgets::signalInsertIconIntoSkin, w,
                     &ZvSkinEditorWindowBase::slotAddDragDropIcon);
    QObject::connect(toolbox.get(), &DialogSkinWidgets::signalInsertLottieIntoSkin, w,
                     &ZvSkinEditorWindowBase::slotAddDragDropLottie);
    // Only starts the scan; the lists fill while the event loop runs inside the wait below.
    toolbox->updateItemsLists();
    // On failure QTRY_VERIFY executes a plain return, which does not compile in a function that
    // returns a value, so it sits in a lambda. After a timeout the test is marked as failed, but
    // the toolbox is still returned.
    [&] { QTRY_VERIFY(toolbox->library()->isScanned()); }();
    return toolbox;
}

// The first dialog lives in its own block so that it is destroyed before the settings are read
// back and a second dialog starts from them.
void TstDialogSkinWidgets::firstStartAndSettings()
{
    {
        DialogSkinWidgets toolbox(nullptr, {}, m_model);
        QCOMPARE(toolbox.size(), QSize(1200, 900));
        QCOMPARE(toolbox.thumbSizeSlider->value(), 120);
        // Before a scan the active categories are one empty name, not an empty list.
        QCOMPARE(toolbox.activeCategories, QStringList{ QString() });
        QCOMPARE(toolbox.windowTitle(), QStringLiteral("Components Toolbox"));
        toolbox.thumbSizeSlider->setValue(150);
        toolbox.setActiveCategories({ "Mine" });
        toolbox.show();
        toolbox.closeButton->click();
        QVERIFY(!toolbox.isVisible());
    }
    QSettings settings;
    QCOMPARE(settings.value("skinwidgets/thumbsize").toInt(), 150);
    QCOMPARE(settings.value("skinwidgets/activecategories").toStringList(), QStringList{ "Mine" });
    // Only the presence of the splitter entries is checked, since their values depend on the
    // layout of the machine.
    QVERIFY(settings.contains("skinwidgets/hsplittervalue") && settings.contains("skinwidgets/vsplittervalue"));

    DialogSkinWidgets again(nullptr, {}, m_model);
    QCOMPARE(again.thumbSizeSlider->value(), 150);
    QCOMPARE(again.activeCategories, QStringList{ "Mine" });
    // The stored size must reach the views as well as the slider, without the slider being moved.
    QCOMPARE(again.widgetsView->cellWidth, 150);
}

void TstDialogSkinWidgets::thumbSize()
{
    DialogSkinWidgets toolbox(nullptr, {}, m_model);
    // An odd value shows the rounding: icon cells are half as wide as component cells, rounded
    // down, so 121 gives 60.
    toolbox.thumbSizeSlider->setValue(121);
    QCOMPARE(toolbox.widgetsView->cellWidth, 121);
    QCOMPARE(toolbox.lottiesView->cellWidth, 121);
    QCOMPARE(toolbox.iconsView->cellWidth, 60);
    QCOMPARE(toolbox.thumbSizeSlider->minimum(), 80);
    QCOMPARE(toolbox.thumbSizeSlider->maximum(), 250);
}

void TstDialogSkinWidgets::busyWhileScanningAndCancel()
{
    {
        DialogSkinWidgets toolbox(nullptr, {}, m_model);
        toolbox.show();
        // A scan makes each tile once: the tiles the lists were built with are still there (icon
        // tiles shown later for the active category join them).
        QList<quintptr> made; // addresses only: a replaced tile is gone
        // Takes a snapshot of the component and icon tiles at the moment this signal arrives
        // during the scan. If the lists were rebuilt afterwards, the addresses noted here would be
        // missing from the final lists.
        connect(toolbox.library(), &ComponentLibrary::lottiesChanged, &toolbox, [&] {
            for (QObject *tile : toolbox.widgetsView->thumbnails)
                made.append(quintptr(tile));
            for (QObject *tile : toolbox.iconsView->thumbnails)
                made.append(quintptr(tile));
        });
        toolbox.updateItemsLists();
        // The panel is expected as soon as the call returns, so the scan may not run to its end
        // inside updateItemsLists().
        QVERIFY(toolbox.busyPanel->isVisible());
        QTRY_VERIFY(toolbox.library()->isScanned());
        QVERIFY(!toolbox.busyPanel->isVisible());
        QList<quintptr> left;
        for (QObject *tile : toolbox.widgetsView->thumbnails)
            left.append(quintptr(tile));
        for (QObject *tile : toolbox.iconsView->thumbnails)
            left.append(quintptr(tile));
        // Without this the loop below would pass with nothing to compare, for instance if the
        // signal never came.
        QVERIFY(!made.isEmpty());
        for (quintptr tile : made)
            QVERIFY(left.contains(tile));
        // The scan replaces the empty starting category with the first one that holds components.
        QCOMPARE(toolbox.activeCategories, QStringList{ "Material" });
        QCOMPARE(names(toolbox.widgets), (QStringList{ "Built One", "Alpha", "Beta" }));
        // Three components were found, but the view filters by the active category and just Built
        // One is in Material.
        QCOMPARE(toolbox.widgetsView->getFilteredWidgets().size(), 1);
        // The built-in category comes first, then User Defined, then the user's own. This is not
        // alphabetical, or Mine would come before User Defined.
        QCOMPARE(QStringList(toolbox.categoriesView->categoryNames),
                 (QStringList{ "Material", "User Defined", "Mine" }));
    }
    DialogSkinWidgets toolbox(nullptr, {}, m_model);
    toolbox.show();
    toolbox.updateItemsLists();
    // The cancel part runs only while the scan is still going; if it is already over, the checks
    // after the block still hold.
    if (toolbox.isScanning()) {
        toolbox.busyCancelButton->click();
        QTRY_VERIFY(!toolbox.isScanning());
        QVERIFY(!toolbox.busyPanel->isVisible());
        // A cancelled scan ends without counting as scanned and leaves no partial list behind, so
        // the next updateItemsLists() starts over.
        QVERIFY(!toolbox.library()->isScanned());
        QVERIFY(toolbox.widgets.isEmpty());
        toolbox.updateItemsLists(); // scans again
    }
    QTRY_VERIFY(toolbox.library()->isScanned());
    QCOMPARE(toolbox.widgets.size(), 3);
}

// A built-in category of icons alone comes first by name; the toolbox still opens on components.
void TstDialogSkinWidgets::opensOnACategoryWithComponents()
{
    // Arrows sorts before Material but holds no package, so the first category by name and the one
    // to open on differ.
    writeFile(root() + QStringLiteral("/Built-in_Rundivo4/Arrows/left.svg"), svg);
    auto toolbox = scannedToolbox();
    QCOMPARE(toolbox->builtInCategories.first(), QStringLiteral("Arrows"));
    QCOMPARE(toolbox->activeCategories, QStringList{ "Material" });
    QCOMPARE(toolbox->widgetsView->getFilteredWidgets().size(), 1);
}

// A tab that was never current is laid out at the size it will show at, so the icons behind it
// get tiles for their shown rows only, not one per icon.
void TstDialogSkinWidgets::hiddenTabsMakeOnlyTheirShownRows()
{
    // Far more icons than fit the view, so a tile per icon would clearly break the limits below.
    for (int i = 0; i < 400; ++i)
        writeFile(user(QStringLiteral("many%1.svg").arg(i)), svg);
    DialogSkinWidgets toolbox(nullptr, {}, m_model);
    // The size is set and the window exposed before the scan, so the tiles are laid out against
    // real dimensions.
    toolbox.resize(900, 700);
    toolbox.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toolbox));
    toolbox.updateItemsLists();
    QTRY_VERIFY(toolbox.library()->isScanned());
    toolbox.setActiveCategories({ "User Defined" });
    IconsThumbnailView *icons = toolbox.iconsView;
    // Counts tiles of this category alone, as the list can also hold icon tiles made for the
    // category that was active before. Each comparison adds 0 or 1.
    const auto made = [icons] {
        int n = 0;
        for (IconThumbnail *tile : icons->thumbnails)
            n += tile->icon->category == QStringLiteral("User Defined");
        return n;
    };
    QVERIFY(!icons->isVisible());
    // The component view is on the current tab, so its size is the one the icon view will have
    // when its own tab is shown.
    const QSize shownSize = toolbox.widgetsView->size();
    // Integer division counts whole cells: a view 500 high with cells 60 high gives 8 rows, and
    // one 610 wide with cells 60 wide gives 10 columns.
    const int rows = shownSize.height() / icons->cellHeight;
    const int columns = shownSize.width() / icons->cellWidth;
    QVERIFY(rows > 0);
    // Counts the icons that match, with or without a tile. More than two screenfuls are required,
    // so that staying within one screenful proves something.
    QVERIFY(icons->filteredIconRecords().size() > 2 * rows * columns);
    QVERIFY2(made() <= rows * columns, qPrintable(QString::number(made())));
    QCOMPARE(icons->size(), shownSize);
    // Shown, its tiles fill the view; the scroll bar now shown takes a column, so a few more are made.
    toolbox.tabWidget->setCurrentIndex(1);
    QCOMPARE(icons->size(), toolbox.widgetsView->size());
    // With 8 rows and 10 columns, at most 80 tiles may exist while the tab is hidden and at most
    // 88 once it is shown.
    QVERIFY2(made() <= rows * (columns + 1), qPrintable(QString::number(made())));
    int shown = 0;
    for (IconThumbnail *tile : icons->thumbnails)
        shown += tile->isVisible();
    // The lower limit leaves out one row: with 8 rows and 10 columns at least 70 tiles must be
    // visible.
    QVERIFY(shown >= (rows - 1) * columns);
}

void TstDialogSkinWidgets::informationFields()
{
    auto toolbox = scannedToolbox();
    const QList<QWidget *> fields{ toolbox->titleEdit, toolbox->authorEdit, toolbox->copyrightEdit,
                                   toolbox->descriptionEdit, toolbox->infoTagsWidget };
    // The result is 5 when the whole information pane is usable and 0 when it is off; a number in
    // between would mean the fields are out of step.
    const auto enabled = [&] {
        int n = 0;
        for (QWidget *f : fields)
            n += f->isEnabled();
        return n;
    };
    toolbox->setActiveWidget(toolbox->widgets.at(0)); // built-in: read-only
    // The fields of a built-in component are enabled but read-only, which differs from the
    // disabled state used when there is no component to show.
    QCOMPARE(enabled(), 5);
    QVERIFY(toolbox->titleEdit->isReadOnly() && toolbox->descriptionEdit->isReadOnly());
    QCOMPARE(toolbox->titleEdit->text(), QStringLiteral("Built One"));

    toolbox->setActiveWidget(toolbox->widgets.at(1));
    QCOMPARE(enabled(), 5);
    QVERIFY(!toolbox->titleEdit->isReadOnly() && !toolbox->authorEdit->isReadOnly());
    QCOMPARE(toolbox->authorEdit->text(), QStringLiteral("Ann"));
    QCOMPARE(toolbox->infoTagsWidget->tags, (QStringList{ "t1", "t2" }));
    // The dialog is never shown in this test, so the preview may have no area to draw into; a
    // missing pixmap is accepted only in that case.
    QVERIFY(!toolbox->previewWidget->pixmap().isNull() || toolbox->previewWidget->size().isEmpty());

    toolbox->setActiveIcon(toolbox->icons.first());
    QCOMPARE(enabled(), 0);
    QVERIFY(toolbox->titleEdit->text().isEmpty());
    // Components and icons share one selection: making an icon active clears the active component.
    QVERIFY(!toolbox->activeWidget);

    toolbox->setActiveWidget(toolbox->widgets.at(1));
    toolbox->tabWidget->setCurrentIndex(1);
    // On the icon tab the pane is blank and disabled and the view drops its highlight, while the
    // dialog itself keeps the active component.
    QCOMPARE(enabled(), 0);
    QVERIFY(toolbox->titleEdit->text().isEmpty());
    QVERIFY(!toolbox->filterTagsWidget->isEnabled());
    QVERIFY(!toolbox->widgetsView->activeWidget);
    QCOMPARE(toolbox->activeWidget, toolbox->widgets.at(1)); // remembered
    toolbox->tabWidget->setCurrentIndex(0);
    QVERIFY(toolbox->filterTagsWidget->isEnabled());
    // Coming back to the component tab enables the tag filter again but does not fill the
    // information pane.
    QCOMPARE(enabled(), 0);
}

void TstDialogSkinWidgets::availableTagsAndFilter()
{
    auto toolbox = scannedToolbox();
    QCOMPARE(toolbox->availableTags, (QStringList{ "t1", "t2", "t3" }));
    toolbox->setActiveCategories({ "User Defined" });
    // The text matches the author "Ann" whatever the case, so only Alpha remains.
    toolbox->filterTextEdit->setText(QStringLiteral("ANN"));
    toolbox->filterEdited();
    QCOMPARE(toolbox->widgetsView->getFilteredWidgets().size(), 1);
    toolbox->resetFilter();
    QVERIFY(toolbox->filterTextEdit->text().isEmpty());
    // The reset clears the text filter but keeps the active category: Alpha and Beta are shown,
    // Built One is not.
    QCOMPARE(toolbox->widgetsView->getFilteredWidgets().size(), 2);
    // Icons and animations match on their path.
    toolbox->filterTextEdit->setText(QStringLiteral("SHAPE"));
    toolbox->filterEdited();
    QCOMPARE(toolbox->iconsView->getFilteredIcons().size(), 1);
}

void TstDialogSkinWidgets::informationEditsWriteThePackage()
{
    auto toolbox = scannedToolbox();
    SkinWidget *alpha = toolbox->widgets.at(1);
    toolbox->setActiveWidget(alpha);
    // Must be in place before the edits below, as the refused title opens a message box.
    Boxes boxes;
    toolbox->authorEdit->setText(QStringLiteral("Bo"));
    // Setting the text from code does not emit this signal, so it is emitted by hand, as when the
    // user leaves the field.
    emit toolbox->authorEdit->editingFinished();
    QCOMPARE(alpha->author, QStringLiteral("Bo"));
    // The package is read again from disk, which shows that the edit was written and not just kept
    // in the record.
    QCOMPARE(readComponentPackage(user("a.zvskc")).author, QStringLiteral("Bo"));

    // A title the category already has is refused and the field shows the record's title again.
    toolbox->titleEdit->setText(QStringLiteral("Beta"));
    emit toolbox->titleEdit->editingFinished();
    // A count of one also shows that the author edit above raised no box.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().startsWith("This title is already used by another component."));
    QCOMPARE(toolbox->titleEdit->text(), QStringLiteral("Alpha"));
    QCOMPARE(readComponentPackage(user("a.zvskc")).title, QStringLiteral("Alpha"));

    toolbox->infoTagsWidget->setTags({ "t1", "t9" });
    toolbox->informationEdited();
    QCOMPARE(alpha->tags, (QStringList{ "t1", "t9" }));
    // The list keeps the order of first appearance instead of sorting: Alpha gives t1 and t9, then
    // Beta adds t2 and t3.
    QCOMPARE(toolbox->availableTags, (QStringList{ "t1", "t9", "t2", "t3" }));
    // Taking every tag away leaves none, not one empty tag.
    toolbox->infoTagsWidget->setTags({});
    toolbox->informationEdited();
    QCOMPARE(alpha->tags, QStringList());
    // Alpha no longer has any tags, so what is left comes from Beta.
    QCOMPARE(toolbox->availableTags, (QStringList{ "t2", "t3" }));

    // A new preview from the pane reaches the package and the pane.
    QTemporaryDir dir;
    const QString picture = dir.filePath("p.png");
    QVERIFY(componentTestPicture(300, 100, Qt::green).save(picture));
    emit toolbox->previewWidget->imageChanged(picture);
    // The picture must arrive at its full 300 by 100 in the record, in the pane and in the package
    // read back from disk.
    QCOMPARE(alpha->fullPreview().size(), QSize(300, 100));
    QCOMPARE(toolbox->previewWidget->previewImage.size(), QSize(300, 100));
    QCOMPARE(decodeComponentPicture(readComponentPackage(user("a.zvskc")).previewPng).size(), QSize(300, 100));
}

void TstDialogSkinWidgets::insertRequests()
{
    auto toolbox = scannedToolbox();
    toolbox->setActiveCategories({ "User Defined" });
    toolbox->show();
    // The tiles need their geometry before mouse events and menu positions make sense.
    QVERIFY(QTest::qWaitForWindowExposed(toolbox.get()));
    WidgetThumbnail *tile = toolbox->widgetsView->getFilteredWidgets().first();
    sendMouse(tile, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(30, 30));
    // The recorded call reads: slot, parent element, file, x, y. A double click gives no parent,
    // written as "-", and the position 0 0.
    QCOMPARE(m_window->calls, QStringList{ QStringLiteral("slotAddDragDropWidget - %1 0 0").arg(user("a.zvskc")) });

    QSharedPointer<SkinElement> element = add<SkinElementImage>(m_model, m_model->root, QStringLiteral("img"));
    element->setX(12);
    element->setY(7);
    // The menu entry chosen below works on the model's active element, so that has to be set
    // before the menu opens.
    m_model->activeElement = element;
    // Recorded calls add up, so they are cleared before each new request.
    m_window->calls.clear();
    // Has to exist before showContextMenu(), since it picks the entry with this text from the menu
    // that opens.
    MenuAnswerer menu(QStringLiteral("Add Component as Child of Active Element"));
    toolbox->widgetsView->showContextMenu(tile->geometry().topLeft() + QPoint(20, 20));
    // The component is placed at the element's own coordinates: with x 12 and y 7 the call names
    // img, the file, 12 and 7.
    QCOMPARE(m_window->calls, QStringList{ QStringLiteral("slotAddDragDropWidget img %1 %2 %3")
                                               .arg(user("a.zvskc"))
                                               .arg(int(element->x()))
                                               .arg(int(element->y())) });

    m_window->calls.clear();
    toolbox->tabWidget->setCurrentIndex(2);
    QVERIFY(QTest::qWaitForWindowExposed(toolbox->lottiesView));
    sendMouse(toolbox->lottiesView->getFilteredLotties().first(), QEvent::MouseButtonDblClick, Qt::LeftButton,
              QPoint(30, 30));
    // The element is still active here, yet a double click again inserts without a parent and at 0
    // 0.
    QCOMPARE(m_window->calls, QStringList{ QStringLiteral("slotAddDragDropLottie - %1 0 0").arg(user("anim.json")) });
}

void TstDialogSkinWidgets::pickMode()
{
    auto toolbox = scannedToolbox();
    toolbox->setActiveCategories({ "User Defined" });
    toolbox->show();
    QSignalSpy picked(toolbox.get(), &DialogSkinWidgets::signalGraphicPicked);
    toolbox->pickGraphic(ZvSkinEditorWindowBase::PickSvg);
    // The tabs are components, icons and animations, in that order. Picking an SVG leaves the icon
    // tab alone.
    QVERIFY(!toolbox->tabWidget->isTabVisible(0));
    QVERIFY(toolbox->tabWidget->isTabVisible(1));
    QVERIFY(!toolbox->tabWidget->isTabVisible(2));
    QCOMPARE(toolbox->tabWidget->currentIndex(), 1);
    QVERIFY(toolbox->informationBox->isHidden());
    QVERIFY(!toolbox->cancelButton->isHidden());
    QCOMPARE(toolbox->cancelButton->text(), QStringLiteral("Cancel"));
    // In pick mode the close button takes the role of Ok, and the cancel button appears beside it.
    QCOMPARE(toolbox->closeButton->text(), QStringLiteral("Ok"));
    const QList<IconThumbnail *> shown = toolbox->iconsView->getFilteredIcons();
    // btn.png is in the same category but is a bitmap, so the SVG pick leaves it out.
    QCOMPARE(shown.size(), 1);
    SkinIcon *shape = shown.first()->icon;
    QCOMPARE(QFileInfo(shape->filename).fileName(), QStringLiteral("shape.svg"));

    toolbox->setActiveIcon(shape);
    toolbox->closeButton->click();
    QCOMPARE(picked.count(), 1);
    // An icon is reported as three entries. shape.svg has no state pictures, so the last two are
    // empty.
    QCOMPARE(picked.first().first().toStringList(), (QStringList{ shape->filename, QString(), QString() }));
    QVERIFY(!toolbox->isVisible());
    // Confirming the pick ends the mode: tabs, buttons and information box must be back as they
    // were, or the next normal use would open with parts hidden.
    for (int i = 0; i < 3; ++i)
        QVERIFY(toolbox->tabWidget->isTabVisible(i));
    QCOMPARE(toolbox->tabWidget->currentIndex(), 0);
    QCOMPARE(toolbox->closeButton->text(), QStringLiteral("Close"));
    QVERIFY(toolbox->cancelButton->isHidden());
    QVERIFY(!toolbox->informationBox->isHidden());
    QVERIFY(!toolbox->iconsView->pickGraphicMode);

    // Without an active icon of the picked kind, Ok picks nothing.
    toolbox->show();
    toolbox->pickGraphic(ZvSkinEditorWindowBase::PickSvg);
    toolbox->setActiveIcon(nullptr);
    toolbox->closeButton->click();
    toolbox->show();
    toolbox->pickGraphic(ZvSkinEditorWindowBase::PickSvg);
    SkinIcon *bitmap = nullptr;
    for (SkinIcon *icon : qAsConst(toolbox->icons)) {
        // The category is checked as well, because Material has a bitmap of its own, dot.png.
        if (icon->fileType == SkinIcon::IconPng && icon->category == QLatin1String("User Defined"))
            bitmap = icon;
    }
    toolbox->setActiveIcon(bitmap);
    toolbox->closeButton->click();
    // Neither the missing icon nor the bitmap, which is the wrong kind for an SVG pick, added a
    // signal.
    QCOMPARE(picked.count(), 1);

    // A double click in pick mode picks, and a Lottie pick gives the one file.
    toolbox->show();
    toolbox->pickGraphic(ZvSkinEditorWindowBase::PickLottie);
    QCOMPARE(toolbox->tabWidget->currentIndex(), 2);
    toolbox->setActiveLottie(toolbox->lotties.first());
    // Calls the method directly rather than through a double click. In pick mode it reports the
    // file through the signal, and the window records no insertion.
    toolbox->insertLottieIntoSkin({}, toolbox->lotties.first(), 0, 0);
    QCOMPARE(picked.count(), 2);
    QCOMPARE(picked.last().first().toStringList(), QStringList{ user("anim.json") });
    QVERIFY(m_window->calls.isEmpty());
}

void TstDialogSkinWidgets::keys()
{
    auto toolbox = scannedToolbox();
    toolbox->setActiveCategories({ "User Defined" });
    toolbox->show();
    QVERIFY(QTest::qWaitForWindowExposed(toolbox.get()));
    toolbox->setActiveWidget(toolbox->widgets.at(1));
    key(toolbox.get(), Qt::Key_Right);
    // Only Alpha and Beta are in the active category, at 1 and 2 of the full list. The keys move
    // among those two, so the step after Beta skips Built One and lands on Alpha.
    QCOMPARE(toolbox->activeWidget, toolbox->widgets.at(2));
    key(toolbox.get(), Qt::Key_Right);
    QCOMPARE(toolbox->activeWidget, toolbox->widgets.at(1)); // wraps
    key(toolbox.get(), Qt::Key_Left);
    QCOMPARE(toolbox->activeWidget, toolbox->widgets.at(2));

    QSignalSpy finished(toolbox.get(), &QDialog::finished);
    // A plain QDialog rejects itself on Escape and may click its default button on Return. The
    // toolbox must stay open for both.
    key(toolbox.get(), Qt::Key_Escape);
    key(toolbox.get(), Qt::Key_Return);
    QVERIFY(toolbox->isVisible());
    QCOMPARE(finished.count(), 0);

    Boxes boxes;
    SkinIcon *builtIn = nullptr;
    SkinIcon *own = nullptr;
    for (SkinIcon *icon : qAsConst(toolbox->icons)) {
        // Keeps the first built-in icon found; which one it is does not matter.
        if (icon->builtIn && !builtIn)
            builtIn = icon;
        if (QFileInfo(icon->filename).fileName() == QLatin1String("btn.png"))
            own = icon;
    }
    QVERIFY(builtIn && own);
    const int count = toolbox->icons.size();
    toolbox->setActiveIcon(builtIn);
    key(toolbox.get(), Qt::Key_Delete);
    // Delete on a built-in icon does nothing at all: no question, no change to the list, and the
    // file stays.
    QCOMPARE(toolbox->icons.size(), count);
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(QFile::exists(builtIn->filename));

    toolbox->setActiveIcon(own);
    key(toolbox.get(), Qt::Key_Backspace);
    QCOMPARE(boxes.texts, QStringList{ "Do you really want to delete the icon 'btn.png'?" });
    // The icon counts as one entry, so the list shrinks by one although its state picture is
    // deleted with it.
    QCOMPARE(toolbox->icons.size(), count - 1);
    QVERIFY(!toolbox->activeIcon);
    QVERIFY(!QFile::exists(user("btn.png")) && !QFile::exists(user("btn_o.png")));
}

void TstDialogSkinWidgets::droppedFiles_data()
{
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("dropped"); // names in the incoming folder
    QTest::addColumn<QStringList>("copied");  // names that appear in "Mine"
    QTest::addColumn<int>("newIcons");
    QTest::addColumn<int>("newWidgets");
    QTest::addColumn<QStringList>("warnings");
    // With two active categories there is no single target, so nothing is copied and no box
    // appears.
    QTest::newRow("two active categories") << QStringList{ "Mine", "User Defined" } << QStringList{ "btn.png" }
                                           << QStringList() << 0 << 0 << QStringList();
    // One dropped file brings its state files along from the same folder: three files are copied,
    // but they make one icon.
    QTest::newRow("icon with its states")
        << QStringList{ "Mine" } << QStringList{ "btn.png" } << QStringList{ "btn.png", "btn_active.png", "btn_o.png" }
        << 1 << 0 << QStringList();
    // A state picture without its main picture is not an icon, so the drop is ignored.
    QTest::newRow("a state file alone") << QStringList{ "Mine" } << QStringList{ "btn_o.png" } << QStringList() << 0
                                        << 0 << QStringList();
    QTest::newRow("a long-named state file alone")
        << QStringList{ "Mine" } << QStringList{ "btn_active.png" } << QStringList() << 0 << 0 << QStringList();
    // taken.png is listed because it is in "Mine" before the drop; no new icon is expected.
    QTest::newRow("name already there") << QStringList{ "Mine" } << QStringList{ "taken.png" }
                                        << QStringList{ "taken.png" } << 0 << 0 << QStringList();
    // The animation has no column of its own. It shows in the copied names, while the package
    // gives the one new component.
    QTest::newRow("package and animation") << QStringList{ "Mine" } << QStringList{ "c.zvskc", "walk.json" }
                                           << QStringList{ "c.zvskc", "walk.json" } << 0 << 1 << QStringList();
    // The unreadable package comes first, to show that the good one after it is still added.
    QTest::newRow("refused package") << QStringList{ "Mine" } << QStringList{ "bad.zvskc", "c.zvskc" }
                                     << QStringList{ "c.zvskc" } << 0 << 1
                                     << QStringList{ "These files could not be read as components and were not "
                                                     "added:\nbad.zvskc" };
}

void TstDialogSkinWidgets::droppedFiles()
{
    QFETCH(QStringList, categories);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, copied);
    QFETCH(int, newIcons);
    QFETCH(int, newWidgets);
    QFETCH(QStringList, warnings);
    QTemporaryDir incoming;
    writePng(incoming.filePath("btn.png"));
    writePng(incoming.filePath("btn_o.png"));
    writePng(incoming.filePath("btn_active.png"));
    // Green in the incoming folder and blue in "Mine", so an overwritten file would show by its
    // color.
    writePng(incoming.filePath("taken.png"), Qt::green);
    writePng(root() + "/Mine/taken.png", Qt::blue);
    writeComponentTestPackage(incoming.filePath("c.zvskc"), QStringLiteral("Gamma"));
    writeFile(incoming.filePath("bad.zvskc"), "not a package");
    writeFile(incoming.filePath("walk.json"), "{}");

    auto toolbox = scannedToolbox();
    // Taken after the fixture is complete and before the drop, so it lists what the drop must
    // leave alone.
    const QStringList before = QDir(root() + "/Mine").entryList(QDir::Files);
    const int icons = toolbox->icons.size();
    const int widgets = toolbox->widgets.size();
    toolbox->setActiveCategories(categories);
    Boxes boxes;
    QStringList files;
    for (const QString &name : dropped)
        files << incoming.filePath(name);
    toolbox->addWidgets(files);
    QStringList now = QDir(root() + "/Mine").entryList(QDir::Files);
    // The folder must hold the copied names plus what was there. Dropping btn.png gives its three
    // files and taken.png; a name that is in both lists counts once.
    QStringList expected = copied;
    for (const QString &name : before) {
        if (!expected.contains(name))
            expected << name;
    }
    expected.sort();
    now.sort();
    QCOMPARE(now, expected);
    QCOMPARE(toolbox->icons.size() - icons, newIcons);
    QCOMPARE(toolbox->widgets.size() - widgets, newWidgets);
    QCOMPARE(boxes.texts, warnings);
    // What was there stays as it was.
    QCOMPARE(QImage(root() + "/Mine/taken.png").pixelColor(20, 20), QColor(Qt::blue));
    if (newIcons) {
        // A newly added icon is appended, so it is the last one in the list.
        SkinIcon *icon = toolbox->icons.last();
        QCOMPARE(icon->overFilename, root() + "/Mine/btn_o.png");
        QCOMPARE(icon->activeFilename, root() + "/Mine/btn_active.png");
        QCOMPARE(toolbox->iconsView->getFilteredIcons().size(), 2); // with taken.png
    }
}

void TstDialogSkinWidgets::categoryDescriptionIsTextAndWebLinks()
{
    // Mixes what may stay, such as text, entities and https and mailto links, with an image, file
    // and script links and other markup.
    const QString description = QStringLiteral(
        "<p>See <a href=\"https://example.com/x?a=1&amp;b=2\">the site</a> &amp; <img src=\"file:///etc/passwd\"> "
        "<a href='file:///etc'>local</a> <a href=\"mailto:me@example.com\">mail</a> <b>bold</b> "
        "<a href=\"javascript:alert(1)\">js</a> 1 &lt; 2</p>");
    const QString html = DialogSkinWidgets::categoryDescriptionHtml(description);
    // Markup outside the accepted links disappears, including the addresses of the refused ones.
    QVERIFY2(!html.contains("<img") && !html.contains("<b>") && !html.contains("file:") && !html.contains("javascript"),
             qPrintable(html));
    QVERIFY(html.contains("<a href=\"https://example.com/x?a=1&amp;b=2\">the site</a>"));
    QVERIFY(html.contains("<a href=\"mailto:me@example.com\">mail</a>"));
    // The entity stays escaped, so the text is not turned into markup when the label shows it.
    QVERIFY(html.contains("1 &lt; 2"));
    // The tags go but the text between them stays, which leaves the single x.
    QCOMPARE(DialogSkinWidgets::categoryDescriptionHtml("<script>x</script><img src=x onerror=y>"),
             QStringLiteral("x"));

    // Written before the toolbox is made, as the description comes in with the scan.
    writeFile(user("info.json"), QJsonDocument(QJsonObject{ { "description", description } }).toJson());
    auto toolbox = scannedToolbox();
    // Must be alive before the links are activated; it collects the addresses that the dialog
    // opens.
    DesktopRecorder desktop;
    toolbox->setActiveCategories({ "User Defined" });
    QCOMPARE(toolbox->categoryDescriptionLabel->text(), html);
    emit toolbox->categoryDescriptionLabel->linkActivated(QStringLiteral("https://example.com/x?a=1&b=2"));
    emit toolbox->categoryDescriptionLabel->linkActivated(QStringLiteral("file:///etc"));
    // The file link is ignored at this point too, even though the signal was sent without going
    // through the filtered text.
    QCOMPARE(desktop.opened, QList<QUrl>{ QUrl("https://example.com/x?a=1&b=2") });
    toolbox->setActiveCategories({ "User Defined", "Material" });
    // A description belongs to one category, so with two active the label is empty.
    QVERIFY(toolbox->categoryDescriptionLabel->text().isEmpty());
    toolbox->setActiveCategories({ "Material" });
    QCOMPARE(toolbox->categoryDescriptionLabel->text(), QStringLiteral("Material icons"));
}

void TstDialogSkinWidgets::refusedRenameKeepsTheRow()
{
    auto toolbox = scannedToolbox();
    Boxes boxes;
    // The two refusals have different grounds: the first name is taken and the second contains a
    // slash. Each one raises a box.
    emit toolbox->categoriesView->categoryRenamed(QStringLiteral("Mine"), QStringLiteral("User Defined"));
    emit toolbox->categoriesView->categoryRenamed(QStringLiteral("Mine"), QStringLiteral("a/b"));
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.first(), QStringLiteral("This category title is already used!"));
    // After a refusal the row has to show the name of the folder that still exists on disk.
    QCOMPARE(toolbox->categoriesView->row("Mine")->nameLabel->text(), QStringLiteral("Mine"));
    QVERIFY(QFileInfo(root() + "/Mine").isDir());

    emit toolbox->categoriesView->categoryRenamed(QStringLiteral("Mine"), QStringLiteral("Ours"));
    // An accepted rename changes the row and the folder together.
    QCOMPARE(toolbox->categoriesView->row("Ours")->nameLabel->text(), QStringLiteral("Ours"));
    QVERIFY(QFileInfo(root() + "/Ours").isDir());
}

void TstDialogSkinWidgets::libraryQuestionsAskedHere_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("texts"); // of the boxes shown, in order
    QTest::addColumn<bool>("gone");
    const QString component = "Do you really want to delete the component 'Alpha'?";
    const QString lottie = "Do you really want to delete the lottie file 'anim.json'?";
    const QString category = "This will also delete all components inside this category.\nDelete category anyway?";
    QTest::newRow("component, yes") << "component" << true << QStringList{ component } << true;
    QTest::newRow("component, no") << "component" << false << QStringList{ component } << false;
    QTest::newRow("animation, yes") << "lottie" << true << QStringList{ lottie } << true;
    QTest::newRow("animation, no") << "lottie" << false << QStringList{ lottie } << false;
    QTest::newRow("category, yes") << "category" << true << QStringList{ category } << true;
    QTest::newRow("category, no") << "category" << false << QStringList{ category } << false;
    // The only box is a plain notice, so the answer given in the row has no effect.
    QTest::newRow("built-in category: refused, nothing asked")
        << "built-in" << true << QStringList{ "You cannot delete any of the built-in categories!" } << false;
    // Two boxes are expected in turn: the question, then the failure. "gone" is true because the
    // test deleted the file itself.
    QTest::newRow("component whose file went: the failure is shown")
        << "vanished" << true << QStringList{ component, "Error deleting the component 'Alpha'!" } << true;
}

// The library asks nothing itself: the toolbox puts its questions, removes on Yes only, and
// shows what failed.
void TstDialogSkinWidgets::libraryQuestionsAskedHere()
{
    QFETCH(QString, what);
    QFETCH(bool, yes);
    QFETCH(QStringList, texts);
    QFETCH(bool, gone);
    // Gives "Mine" a component, so that deleting the category would lose something and the
    // question has cause to be asked.
    writeComponentTestPackage(root() + "/Mine/c.zvskc", QStringLiteral("Gamma"));
    auto toolbox = scannedToolbox();
    ComponentLibrary *library = toolbox->library();
    QStringList shown;
    // Boxes always agrees when Yes is offered; here the answer has to follow the row.
    DialogAnswerer answerer([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        shown << (box ? box->text() : QString());
        if (box && (box->standardButtons() & QMessageBox::Yes))
            return int(yes ? QMessageBox::Yes : QMessageBox::No);
        return int(QMessageBox::Ok);
    });
    QString file;
    if (what == "component" || what == "vanished") {
        SkinWidget *alpha = library->findWidget(user("a.zvskc"));
        QVERIFY(alpha);
        // The path is copied before the removal, as the record may no longer exist when the file
        // is checked.
        file = alpha->filename;
        if (what == "vanished")
            QVERIFY(QFile::remove(file));
        toolbox->removeWidget(alpha);
        // For a vanished file the deletion fails and the record stays in the library, so the
        // search must still find it although the file is gone.
        QCOMPARE(library->findWidget(file) == nullptr, gone && what != "vanished");
    } else if (what == "lottie") {
        SkinLottie *anim = nullptr;
        // Keeps the match once found, since later entries that differ leave the variable as it is.
        for (SkinLottie *lottie : library->lotties())
            anim = lottie->filename == user("anim.json") ? lottie : anim;
        QVERIFY(anim);
        file = anim->filename;
        toolbox->removeLottie(anim);
        // After a removal the pointer is only compared with the entries of the list, not followed.
        QCOMPARE(library->lotties().contains(anim), !gone);
    } else {
        const QString category = what == "built-in" ? "Material" : "Mine";
        // For the built-in category a package inside it is checked; for "Mine" it is the folder
        // itself.
        file = what == "built-in" ? material("m1.zvskc") : root() + "/Mine";
        toolbox->setActiveCategories({ category });
        // Works on the active categories, hence the selection just before.
        toolbox->removeCategories();
        QCOMPARE(library->categories().contains(category), !gone);
    }
    QCOMPARE(shown, texts);
    QCOMPARE(QFileInfo::exists(file), !gone);
}

void TstDialogSkinWidgets::iconStripArrivesForTheActiveIcon()
{
    auto toolbox = scannedToolbox();
    toolbox->show();
    QVERIFY(QTest::qWaitForWindowExposed(toolbox.get()));
    SkinIcon *btn = nullptr;
    SkinIcon *shape = nullptr;
    for (SkinIcon *icon : qAsConst(toolbox->icons)) {
        const QString name = QFileInfo(icon->filename).fileName();
        if (name == QLatin1String("btn.png"))
            btn = icon;
        else if (name == QLatin1String("shape.svg"))
            shape = icon;
    }
    PreviewWidget *preview = toolbox->previewWidget;
    toolbox->setActiveIcon(btn);
    QVERIFY(preview->pixmap().isNull()); // made off the GUI thread
    QTRY_VERIFY(!preview->pixmap().isNull());
    // The strip puts the states side by side at 500 pixels each: normal, over and active give 1500
    // by 500. shape.svg has one state and gives 500 by 500.
    QCOMPARE(preview->previewImage.size(), QSize(1500, 500));

    // Only the strip of the icon that is still active shows.
    toolbox->setActiveIcon(btn);
    toolbox->setActiveIcon(shape);
    QTRY_COMPARE(preview->previewImage.size(), QSize(500, 500));
    // Gives a late strip of btn.png time to arrive; it must not replace the one being shown.
    QTest::qWait(100);
    QCOMPARE(preview->previewImage.size(), QSize(500, 500));
    toolbox->setActiveWidget(nullptr);
    QTest::qWait(50);
    // With nothing active the preview stays empty, even after a wait for late results.
    QVERIFY(preview->pixmap().isNull());
}

void TstDialogSkinWidgets::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("pick");
    // The row names also become part of the names of the saved pictures.
    QTest::newRow("dark") << true << false;
    QTest::newRow("light") << false << false;
    QTest::newRow("dark, picking an SVG") << true << true;
}

// Over the built-in families as the application installs them: the Venis components, or the
// Material icons in pick mode.
void TstDialogSkinWidgets::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(bool, pick);
    QTemporaryDir installed;
    const QString builtIn = installed.filePath(ComponentLibrary::builtInFolderName());
    // Called before the copy, which reads the built-in families from the ":/resources" tree.
    zvBuiltInComponentsInitResources();
    QVERIFY(QDir().mkpath(builtIn));
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.app.core.debug=false")); // a line per file
    copyDirectory(QDir(QStringLiteral(":/resources/skincomponents")), QDir(builtIn));
    QLoggingCategory::setFilterRules(QString());
    // The installed copies are read-only; the folder goes when the test ends.
    const auto writable = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("chmod"), { QStringLiteral("-R"), QStringLiteral("u+w"), installed.path() });
    });
    // Replaces the small fixture library set in init(), so it has to come before the toolbox
    // scans.
    zvSetGeneralSetting(QStringLiteral("skin/componentsdir"), installed.path());
    zvSetGeneralSetting(QStringLiteral("darktheme"), dark);
    // The application's palette for the theme, as it sets it up at start.
    const QPalette before = QApplication::palette();
    // The palette belongs to the whole application; the guard puts it back however the test ends,
    // so later tests do not inherit the theme.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QPalette themed = before;
    if (dark)
        ZvApplication::setupDarkTheme(themed);
    else
        ZvApplication::setupLightTheme(themed);
    QApplication::setPalette(themed);
    auto toolbox = scannedToolbox();
    const QString family = pick ? QStringLiteral("Material") : QStringLiteral("Venis");
    QVERIFY(toolbox->builtInCategories.contains(family));
    toolbox->resize(1200, 900);
    toolbox->show();
    QVERIFY(QTest::qWaitForWindowExposed(toolbox.get()));
    if (pick)
        toolbox->pickGraphic(ZvSkinEditorWindowBase::PickSvg);
    // The first tile of the family is made active below, which is why tiles.at(0) is later
    // compared with the active color and the others with the idle one.
    toolbox->setActiveCategories({ family });
    if (pick)
        toolbox->setActiveIcon(toolbox->iconsView->getFilteredIcons().first()->icon);
    else
        toolbox->setActiveWidget(toolbox->widgetsView->getFilteredWidgets().first()->widget);
    // Every shown tile has its picture before the shot.
    QList<QWidget *> tiles;
    if (pick) {
        for (IconThumbnail *tile : toolbox->iconsView->getFilteredIcons()) {
            // A family of icons can be larger than the view, so only the visible tiles are waited
            // for and checked.
            if (tile->isVisible()) {
                QTRY_VERIFY(!tile->normalPixmap.isNull());
                tiles << tile;
            }
        }
    } else {
        for (WidgetThumbnail *tile : toolbox->widgetsView->getFilteredWidgets()) {
            QTRY_VERIFY(tile->hasPicture());
            tiles << tile;
        }
    }
    QTRY_VERIFY(!toolbox->previewWidget->pixmap().isNull());
    // Lets pending repaints run, so the shot shows the pictures that have just arrived.
    QCoreApplication::processEvents();
    const QImage shot = toolbox->grab().toImage();
    // The picture is saved only when this variable is set. The checks below work on the image in
    // memory and run either way.
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(qEnvironmentVariable("ZV_SCREENSHOT_DIR") +
                  QStringLiteral("/toolbox-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));

    // What the shot shows, read from the window: the tabs, the buttons, the family's description
    // and the tiles' backgrounds and pictures.
    QStringList tabs;
    for (int i = 0; i < toolbox->tabWidget->count(); ++i) {
        if (toolbox->tabWidget->isTabVisible(i))
            tabs << toolbox->tabWidget->tabText(i);
    }
    QCOMPARE(tabs, pick ? QStringList{ "Icons" } : (QStringList{ "Components", "Icons", "Lottie Animations" }));
    QCOMPARE(toolbox->closeButton->text(), pick ? QStringLiteral("Ok") : QStringLiteral("Close"));
    QCOMPARE(toolbox->cancelButton->isVisible(), pick);
    QCOMPARE(toolbox->informationBox->isVisible(), !pick);
    const QString description = toolbox->categoryDescriptions.value(family);
    QVERIFY(!description.isEmpty());
    QCOMPARE(toolbox->categoryDescriptionLabel->text(), DialogSkinWidgets::categoryDescriptionHtml(description));
    // Also makes sure that the accesses to tiles 0 and 1 below are within the list.
    QVERIFY(tiles.size() >= (pick ? 20 : 4));
    const QPalette::ColorRole activeRole = dark ? QPalette::Mid : QPalette::Window;
    const QPalette::ColorRole idleRole = dark ? QPalette::Base : QPalette::Dark;
    // A point 2 pixels inside the tile's corner shows plain background. It is mapped to the dialog
    // because the shot covers the whole window.
    QCOMPARE(shot.pixel(tiles.at(0)->mapTo(toolbox.get(), QPoint(2, 2))),
             tiles.at(0)->palette().color(activeRole).rgb());
    QCOMPARE(shot.pixel(tiles.at(1)->mapTo(toolbox.get(), QPoint(2, 2))), tiles.at(1)->palette().color(idleRole).rgb());
    // If both roles had the same color in this theme, the two comparisons above could not tell an
    // active tile from an idle one.
    QVERIFY(tiles.at(0)->palette().color(activeRole) != tiles.at(1)->palette().color(idleRole));
    // Each tile's picture area holds more than its background.
    for (QWidget *tile : qAsConst(tiles)) {
        const QColor background = tile->palette().color(tile == tiles.at(0) ? activeRole : idleRole);
        // The margin is 12 pixels at the left, top and right and 20 at the bottom: a tile of 120
        // by 140 leaves an area of 96 by 108.
        const QRect area(tile->mapTo(toolbox.get(), QPoint(12, 12)), tile->size() - QSize(24, 32));
        bool drawn = false;
        // Samples every second pixel in both directions and stops at the first that differs from
        // the background.
        for (int y = area.top(); y <= area.bottom() && !drawn; y += 2) {
            for (int x = area.left(); x <= area.right() && !drawn; x += 2)
                drawn = shot.pixel(x, y) != background.rgb();
        }
        QVERIFY2(drawn, qPrintable(tile->objectName()));
    }
    // In pick mode the information box is hidden and no component is active, so there is no title
    // to compare.
    if (!pick) {
        QCOMPARE(toolbox->titleEdit->text(), toolbox->widgetsView->getFilteredWidgets().first()->widget->title);
        QVERIFY(toolbox->titleEdit->isReadOnly()); // built-in components cannot be edited
    }
}

// Supplies main() with a QApplication, which the widgets need. The test class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(TstDialogSkinWidgets)
#include "tst_dialogskinwidgets.moc"
