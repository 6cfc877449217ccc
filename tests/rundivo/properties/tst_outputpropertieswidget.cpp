// The HTML5 output panel in the properties dock: construction, every field as one named step
// with its code, merging, window aspect, page format and templates, the tile-level and
// menu-link tables, and the speed of a refresh.
#include "outputtesting.h"

#include "commonwidgets/zvmodalseam.h"
#include "export/gui/htmltemplateform.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectoutputflash.h"
#include "project/config/rdvconfigobjectoutputleveltile.h"
#include "project/config/rdvconfigobjectoutputmenulink.h"
#include "project/config/rdvconfigobjectoutputplayerhotspottext.h"
#include "properties/levelsedittabel.h"
#include "properties/menulinksedittable.h"
#include "properties/propswidgets.h"
#include "widgets/assetsedittable.h"
#include "widgets/edittablelineedit.h"
#include "widgets/edittablespinbox.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilelabeledit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionGroupBox>

#include <algorithm>

// Each test gets a fresh fixture from init(), with the groups open, the undo stack empty and the
// project's text kept as the baseline. The tests change fields through edit() or the tables, then
// compare the names and codes of the undo steps and the stored item, and often undo everything to
// get the baseline back. Modal dialogs and menus don't wait for a user: the handlers set in
// initTestCase() answer them from the m_ members, so a test sets its answers before the action
// that opens the dialog.
class TestOutputPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void comboItems_data();
    void comboItems();
    void ranges_data();
    void ranges();
    void visibilityRules();
    void slotOrder();
    void groupsStartClosed();
    void colourAlpha();

    void fieldEdits_data();
    void fieldEdits();
    void merging();
    void keepAspectRatio_data();
    void keepAspectRatio();
    void pageFormat_data();
    void pageFormat();
    void templates();
    void editTemplate();
    void clampedValueStaysStored();
    void autoLevelsDeletes();
    void otherKindLeavesPanel();
    void jpegIsOne();
    void undoRedoShowsStandingItem();

    void levelRanges();
    void addAndEditLevels();
    void unknownImageSizeAddsNoLevel();
    void menuLinks();
    void menuLinkEditors();
    void doubleSpinBoxNewValue();

    void refreshSpeed();

private:
    // Finds a widget of the current fixture's panel by its object name. The pointer must not be
    // kept once m_fixture is reset, because the panel goes with it.
    template <typename T> T *field(const char *name) const { return m_fixture->field<T>(name); }
    // Ask again after an edit, an undo or a redo and don't keep the pointer: a step puts a copy of
    // the item in the project's list, so an older pointer may no longer be the item that stands
    // there.
    RdvConfigObjectOutputHtmlCss *item() const { return m_fixture->item(); }
    PropertiesFixture &props() const { return m_fixture->properties; }
    void clickGroupCheck(QGroupBox *box);
    void edit(QWidget *widget);

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<OutputFixture> m_fixture;
    // Belongs to the fixture. It dangles from cleanup() until the next init() sets it again.
    OutputPropertiesWidget *m_panel = nullptr;
    // What the dialogs answer.
    QColor m_colour = QColor(10, 200, 30);
    // Typed into input dialogs. Like m_colour and m_file it is not reset by init(), so a test that
    // depends on the value sets it first or goes through edit(), which sets it for folder
    // choosers.
    QString m_text;
    QString m_file;
    // The result given for dialogs other than message boxes. Rejected makes the code under test
    // take its cancel path.
    int m_dialogAnswer = QDialog::Accepted;
    // Runs after the standard answers are filled in, so it can change them or reach into the
    // dialog's own widgets.
    std::function<void(QDialog *)> m_dialogAction;
    // Titles in the order the dialogs came up. Message boxes are kept as "title|text", so a test
    // can check the start for the title and search the rest for the message.
    QStringList m_dialogs;
};

void TestOutputPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    // Stands in for running a dialog: it notes the dialog, fills it in and returns the result
    // code. It is set once and serves every test, and reads the members at the time of the call,
    // so changes made by a test take effect at once.
    ZvModalSeam::setHandler([this](QDialog *dialog) {
        // Message boxes are dialogs too, so they are handled first and leave early with Ok.
        // Neither m_dialogAction nor m_dialogAnswer applies to them.
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            m_dialogs << box->windowTitle() + QLatin1Char('|') + box->text();
            return int(QMessageBox::Ok);
        }
        m_dialogs << dialog->windowTitle();
        if (auto *colour = qobject_cast<QColorDialog *>(dialog))
            colour->setCurrentColor(m_colour);
        if (auto *input = qobject_cast<QInputDialog *>(dialog))
            input->setTextValue(m_text);
        if (auto *files = qobject_cast<QFileDialog *>(dialog))
            files->selectFile(m_file);
        // Calling an empty std::function throws, and init() leaves this one empty.
        if (m_dialogAction)
            m_dialogAction(dialog);
        return m_dialogAnswer;
    });
    // Picks the menu's second entry, as if the user had clicked it. A menu with fewer than two
    // entries gives null, which means no choice. edit() relies on this for the assets table.
    ZvModalSeam::setMenuHandler([](QMenu *menu) {
        const QList<QAction *> actions = menu->actions();
        return actions.size() > 1 ? actions.at(1) : nullptr; // "Add Folder"
    });
}

void TestOutputPropertiesWidget::init()
{
    // cleanup() has already emptied the pointer. Otherwise reset() would build the new fixture
    // while the old one still existed, and the old panel would write its settings after the new
    // one had read them.
    m_fixture.reset(new OutputFixture);
    m_panel = m_fixture->show();
    QVERIFY(m_panel);
    // Has to come before the loop, so that opening one group does not cost another. The tests
    // click and type into fields of different groups without opening them first.
    m_panel->setSoloMode(false);
    for (ZvCollapseHeader *header : m_panel->headers())
        m_panel->openPropertiesHeader(header);
    // Cleared only after the panel is shown, so dialogs that come up while it is built do not
    // count for the test.
    m_dialogs.clear();
    m_dialogAction = {};
    m_dialogAnswer = QDialog::Accepted;
    // The baseline is taken last: steps and changes from building the panel belong to it, and
    // undoing everything later has to lead back to exactly this text. Tests that change the item
    // directly afterwards must take it again.
    props().controller->clearUndoStack();
    m_fixture->before = props().text();
}

// Runs after each data row, also after a failed one. Deleting the panel here makes it write its
// open states before the next fixture is built.
void TestOutputPropertiesWidget::cleanup() { m_fixture.reset(); }

// The check box of a group box is no widget of its own, so its place has to be asked from the
// style. The option is filled by hand because the group box's own initStyleOption() is protected.
void TestOutputPropertiesWidget::clickGroupCheck(QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    // The style lays out check box and title together, so both flags and the title text are needed
    // for the right rectangle.
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.text = box->title();
    option.features = QStyleOptionFrame::None;
    const QRect check = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, check.center());
}

// Changes a field the way a user does.
void TestOutputPropertiesWidget::edit(QWidget *widget)
{
    // Picks the user action by widget type. A widget of a type not listed is left alone without a
    // message; fieldEdits() then fails because the expected step is missing.
    if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        clickGroupCheck(group);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        // Clicks near the left edge, on the indicator. A check box reacts only on its indicator
        // and text, so the middle of one stretched by the layout could miss. The radio buttons
        // below are clicked the same way.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    } else if (auto *slider = qobject_cast<QSlider *>(widget)) {
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
    } else if (qobject_cast<QAbstractSpinBox *>(widget)) {
        widget->setFocus();
        // One key press moves the value by one single step: 10 for the window width, 1 for the
        // sensitivity. A box that already stands at its maximum would not change.
        QTest::keyClick(widget, Qt::Key_Up);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // An editable box gets a typed text that is none of its listed entries, so the value
        // really changes and the free text path is used.
        if (combo->isEditable()) {
            typeAndEnter(combo->lineEdit(), QStringLiteral("tiles/%c/%x_%y.jpg"));
        } else {
            combo->setFocus();
            // Moves down, or up from the last entry, so the index changes wherever the box stands.
            // With a single entry there is nowhere to go and no change happens.
            QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        }
    } else if (auto *colour = qobject_cast<ZvColorButton *>(widget)) {
        // The click opens the colour dialog, which the handler fills with m_colour. Picking the
        // same colour twice in a row would change nothing.
        QTest::mouseClick(colour, Qt::LeftButton);
    } else if (auto *chooser = qobject_cast<ZvFileLabelEdit *>(widget)) {
        // A double click on a chooser asks for the name in an input dialog, answered with m_text.
        // The browse button opens a file dialog instead, answered with m_file.
        if (chooser->folderMode) {
            m_text = QStringLiteral("media/pictures");
            QTest::mouseDClick(chooser, Qt::LeftButton);
        } else {
            // The name lies under the chooser's base folder, so it can be stored relative to it.
            m_file = QDir(chooser->baseFolder).filePath(QStringLiteral("site/page.html"));
            QTest::mouseClick(chooser->browseButton, Qt::LeftButton);
        }
    } else if (auto *assets = qobject_cast<AssetsEditTable *>(widget)) {
        m_file = QDir(props().source.dir.path()).filePath(QStringLiteral("assets"));
        QDir().mkpath(m_file);
        // The row after the last entry is the add row, and its number equals rowCount. The table
        // is told that the mouse is over it, then opened there; the menu handler chooses the entry
        // and the file dialog gets the folder made above.
        assets->hoverRow = assets->rowCount;
        assets->openEditor(assets->rowCount);
    }
}

// Construction

void TestOutputPropertiesWidget::comboItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariantList>("data");
    QTest::newRow("autoPlayMode") << "autoPlayMode" << QStringList{ "Off", "Rotate", "Ping-Pong", "Rotate Once" }
                                  << QVariantList{ 0, 1, 2, 3 };
    // The data is the stored number and not the position: "Disabled" stands at index 4 but carries
    // -1. In the scaling box below, "None" comes last and carries 0. Reordering the entries must
    // keep each pair together.
    QTest::newRow("polygonViewMode") << "polygonViewMode"
                                     << QStringList{ "Always Hidden", "Always Visible", "Show Current", "Show All",
                                                     "Disabled" }
                                     << QVariantList{ 0, 1, 2, 3, -1 };
    QTest::newRow("imageScaling") << "imageScaling" << QStringList{ "Min", "Max", "Horizontal", "Vertical", "None" }
                                  << QVariantList{ 1, 2, 3, 4, 0 };
    // These entries carry no data; the text itself is the value. An invalid QVariant states that
    // in the comparison.
    QTest::newRow("levelTileFilename") << "levelTileFilename"
                                       << QStringList{ "tiles/c%c_l%r_%y_%x.jpg", "tiles/cf_%C/l%L/%00Y_%00X.jpg",
                                                       "tiles/cf_%c/l_%l/c_%x/tile_%y.jpg" }
                                       << QVariantList{ QVariant(), QVariant(), QVariant() };
}

void TestOutputPropertiesWidget::comboItems()
{
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    QFETCH(QVariantList, data);
    auto *box = field<QComboBox>(name.toLatin1().constData());
    QVERIFY(box);
    QCOMPARE(box->count(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(box->itemText(i), texts[i]);
        QCOMPARE(box->itemData(i), data[i]);
    }
}

void TestOutputPropertiesWidget::ranges_data()
{
    // The numbers are doubles so that one table serves both QSpinBox and QDoubleSpinBox fields;
    // ranges() converts the whole-number ones before it compares.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("autoPlaySpeed") << "autoPlaySpeed" << -100.0 << 100.0 << 1.0 << "";
    QTest::newRow("autoPlayDelay") << "autoPlayDelay" << 0.0 << 10000.0 << 1.0 << "";
    QTest::newRow("hotspotTextWidth") << "hotspotTextWidth" << 0.0 << 9999.0 << 10.0 << "";
    QTest::newRow("hotspotTextHeight") << "hotspotTextHeight" << 0.0 << 9999.0 << 10.0 << "";
    QTest::newRow("hotspotBorderRadius") << "hotspotBorderRadius" << 0.0 << 99.0 << 1.0 << "";
    QTest::newRow("htmlWindowWidth") << "htmlWindowWidth" << 0.0 << 9999.0 << 10.0 << "px";
    QTest::newRow("htmlWindowHeight") << "htmlWindowHeight" << 0.0 << 9999.0 << 10.0 << "px";
    QTest::newRow("controlSensitivity") << "controlSensitivity" << 1.0 << 20.0 << 1.0 << "";
    QTest::newRow("controlWheelSpeed") << "controlWheelSpeed" << 0.0 << 100.0 << 1.0 << "";
    QTest::newRow("imageWidth") << "imageWidth" << 1.0 << 100000.0 << 10.0 << "px";
    QTest::newRow("imageQuality") << "imageQuality" << 1.0 << 100.0 << 1.0 << "";
    QTest::newRow("levelTileSize") << "levelTileSize" << 32.0 << 9999.0 << 1.0 << "px";
}

void TestOutputPropertiesWidget::ranges()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(QString, suffix);
    QWidget *widget = field<QWidget>(name.toLatin1().constData());
    if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        QCOMPARE(double(spin->minimum()), minimum);
        QCOMPARE(double(spin->maximum()), maximum);
        QCOMPARE(double(spin->singleStep()), step);
        QCOMPARE(spin->suffix(), suffix);
    } else {
        auto *box = qobject_cast<QDoubleSpinBox *>(widget);
        // Also catches a wrong field name: a null widget fails both casts and ends up here.
        QVERIFY(box);
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->singleStep(), step);
        QCOMPARE(box->suffix(), suffix);
    }
}

void TestOutputPropertiesWidget::visibilityRules()
{
    // isVisibleTo() asks whether the widget would show if the panel did, so the answer depends on
    // the panel's own rules and not on the dock or window around it.
    const auto shown = [this](const char *name) { return field<QWidget>(name)->isVisibleTo(m_panel); };
    // Auto size disables the height and the "x", not the width.
    edit(field<QCheckBox>("hotspotTextAutoSize"));
    QVERIFY(!field<QSpinBox>("hotspotTextHeight")->isEnabled());
    QVERIFY(!field<QLabel>("hotspotTextSizeSeparator")->isEnabled());
    QVERIFY(field<QSpinBox>("hotspotTextWidth")->isEnabled());
    // Auto width disables the width.
    field<QCheckBox>("imageWidthAuto")->setChecked(true);
    // setChecked() sends the toggled signal just as a click does, so the rule runs here without a
    // mouse event.
    QVERIFY(!field<QSpinBox>("imageWidth")->isEnabled());
    field<QCheckBox>("imageWidthAuto")->setChecked(false);
    QVERIFY(field<QSpinBox>("imageWidth")->isEnabled());
    // An unchecked text box disables its fields.
    edit(field<QGroupBox>("hotspotTextBox"));
    // Qt itself disables the children of an unchecked group box. The width was enabled a few lines
    // above, so the change comes from the box alone.
    QVERIFY(!field<QSpinBox>("hotspotTextWidth")->isEnabled());

    // Multi Res with manual levels shows the table; Single Res hides it, the tile rows and the
    // Multiresolution box, and shows the image path.
    item()->addNewLevelTile()->setWidth(800);
    // The level was added straight to the item, without an undo step, so nothing told the panel.
    // The fixture's own following is switched off and the panel is refilled by hand; other tests
    // do the same and switch it on again afterwards.
    m_fixture->followItems = false;
    m_panel->updateOutput();
    QVERIFY(shown("levelsTable"));
    QVERIFY(shown("multiresolutionBox"));
    QVERIFY(!shown("imageOutputPath"));
    edit(field<QRadioButton>("imageSingleRes"));
    QVERIFY(!shown("levelsTable"));
    QVERIFY(!shown("levelTileSize"));
    QVERIFY(!shown("multiresolutionBox"));
    QVERIFY(shown("imageOutputPath"));
    QVERIFY(shown("imageOutputPathChoose"));

    // An item stored single-resolution with manual levels: the refill checks Manual after the
    // resolution buttons, and the table still stays hidden.
    RdvConfigObjectOutputHtmlCss *single = m_fixture->item(1);
    // The stored state is contradictory on purpose: single resolution, yet with a level. Manual is
    // checked because a level exists, and that must not bring the table back.
    single->setLevelTileEnabled(0);
    single->addNewLevelTile()->setWidth(900);
    m_panel->activeOutputChanged(single);
    QVERIFY(field<QRadioButton>("levelsManual")->isChecked());
    QVERIFY(!shown("levelsTable"));
}

void TestOutputPropertiesWidget::slotOrder()
{
    // Watch the order in which the slots run through the project's undo stack and the
    // template form: the template is replaced before the step is stored, and so on.
    m_fixture->writeTemplate("other.zvt", "<?zvf form.addOutputFormat(\"HTML (.html)\", \"html\"); ?>x");
    m_panel->updateOutput();
    auto *templates = field<QComboBox>("htmlTemplate");
    // A guarded pointer: the new form may be made where the deleted one was.
    QPointer<HtmlTemplateForm> formBefore = m_panel->templateForm();
    // indexChanged is sent once for a push, so the count shows how many steps the template change
    // made.
    QSignalSpy pushed(props().stack(), &QUndoStack::indexChanged);
    // The lambda refers to locals of this test and is meant for one step only, so it is
    // disconnected below. Giving m_panel as context lets disconnect() find it.
    QObject::connect(props().stack(), &QUndoStack::indexChanged, m_panel, [&] {
        // When the step arrives, the form of the new template is already there.
        QVERIFY(m_panel->templateForm());
        QVERIFY(formBefore.isNull() || m_panel->templateForm() != formBefore.data());
    });
    templates->setCurrentIndex(templates->findText(QStringLiteral("other.zvt")));
    QCOMPARE(pushed.count(), 1);
    // 51 means that only the template changed: its html format fits the page name, so no rename
    // joined the step. templates() shows the case with a rename, which has code 53.
    QCOMPARE(props().code(0), 51);
    QObject::disconnect(props().stack(), nullptr, m_panel, nullptr);

    // The format box reaches only its own slot: it stores the renamed page, code 53.
    props().controller->clearUndoStack();
    auto *format = field<QComboBox>("htmlOutputFormat");
    QCOMPARE(format->count(), 1);

    // A width change is stored before the aspect slot adjusts the height (49, then 50).
    props().controller->clearUndoStack();
    item()->setKeepWindowAspectRatio(true);
    m_panel->updateOutput();
    // One key press makes two steps. Were the height adjusted first, the codes would come in the
    // other order.
    edit(field<QSpinBox>("htmlWindowWidth"));
    QCOMPARE(props().steps().size(), 2);
    QCOMPARE(props().code(0), 49);
    QCOMPARE(props().code(1), 50);

    // The page file is matched to a format before it is stored.
    props().controller->clearUndoStack();
    m_fixture->writeTemplate("both.zvt", "<?zvf form.addOutputFormat(\"A\", \"htm\"); "
                                         "form.addOutputFormat(\"B\", \"html\"); ?>x");
    m_panel->updateOutput();
    templates->setCurrentIndex(templates->findText(QStringLiteral("both.zvt")));
    props().controller->clearUndoStack();
    // The new suffix belongs to the first of the two formats. The format box has to move to "htm"
    // before the page is stored; a box left at "html" would stand for another suffix than the
    // stored name.
    m_text = QStringLiteral("site/index.htm");
    QTest::mouseDClick(field<ZvFileLabelEdit>("htmlOutputFile"), Qt::LeftButton);
    QCOMPARE(format->currentData().toString(), QStringLiteral("htm"));
    QCOMPARE(props().steps().size(), 1);
    QCOMPARE(props().code(0), 53);
    QCOMPARE(item()->html->filename(), QStringLiteral("site/index.htm"));
}

void TestOutputPropertiesWidget::groupsStartClosed()
{
    // The old panel writes its open states when it is deleted, and init() had opened every group.
    // So it goes first, then the settings are removed, then the new fixture is built. In any other
    // order the groups would come up open.
    m_fixture.reset();
    // Removing a group name also removes the keys below it, here the saved state of each header.
    QSettings().remove(QStringLiteral("mainwindow"));
    m_fixture.reset(new OutputFixture);
    m_panel = m_fixture->show();
    const QList<ZvCollapseHeader *> headers = m_panel->headers();
    QCOMPARE(headers.size(), 6);
    for (ZvCollapseHeader *header : headers)
        QVERIFY(!header->isOpen());
    m_panel->openPropertiesHeader(headers.first());
    m_fixture.reset(); // the open states are written when the panel goes
    // The key is made from the group's title, with the space turned into an underscore: "Auto
    // Play" gives "Auto_Play".
    QCOMPARE(ZvPropsPanel::openStateKey(QStringLiteral("Auto Play")),
             QStringLiteral("mainwindow/savedPropsPanelOpen/Auto_Play"));
    QVERIFY(QSettings().value(QStringLiteral("mainwindow/savedPropsPanelOpen/Auto_Play")).toBool());
}

void TestOutputPropertiesWidget::colourAlpha()
{
    // Only the two polygon colours can be see-through. The name goes into the message because a
    // failure inside a loop would not tell which button it was.
    for (const char *name :
         { "hotspotTextColor", "hotspotBackgroundColor", "hotspotBorderColor", "imageBackgroundColor" })
        QVERIFY2(!field<ZvColorButton>(name)->useAlpha(), name);
    for (const char *name : { "polygonBackgroundColor", "polygonBorderColor" })
        QVERIFY2(field<ZvColorButton>(name)->useAlpha(), name);
}

// Data exchange

void TestOutputPropertiesWidget::fieldEdits_data()
{
    // The code tells which field a step changed. Two widgets for one value share it: quality box
    // and slider both give 2, sensitivity box and slider both 38. Some codes have no row here and
    // are covered elsewhere, such as 6 in merging(), 12 for levels, 19 for links and 51 and 52 for
    // templates.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("outputFile") << "outputFile" << 1;
    QTest::newRow("imageQuality") << "imageQuality" << 2;
    QTest::newRow("imageQualitySlider") << "imageQualitySlider" << 2;
    QTest::newRow("imageWidth") << "imageWidth" << 3;
    QTest::newRow("imageWidthAuto") << "imageWidthAuto" << 4;
    QTest::newRow("imageFormatJpeg") << "imageFormatJpeg" << 5;
    QTest::newRow("imagePreload") << "imagePreload" << 7;
    QTest::newRow("imageSingleRes") << "imageSingleRes" << 13;
    QTest::newRow("levelTileSize") << "levelTileSize" << 14;
    QTest::newRow("levelTileFilename") << "levelTileFilename" << 15;
    QTest::newRow("autoPlayMode") << "autoPlayMode" << 21;
    QTest::newRow("autoPlaySpeed") << "autoPlaySpeed" << 22;
    QTest::newRow("autoPlayDelay") << "autoPlayDelay" << 23;
    QTest::newRow("hotspotTextBox") << "hotspotTextBox" << 24;
    QTest::newRow("hotspotTextWidth") << "hotspotTextWidth" << 25;
    QTest::newRow("hotspotTextHeight") << "hotspotTextHeight" << 26;
    QTest::newRow("hotspotTextAutoSize") << "hotspotTextAutoSize" << 27;
    QTest::newRow("hotspotTextColor") << "hotspotTextColor" << 28;
    QTest::newRow("hotspotTextWordWrap") << "hotspotTextWordWrap" << 29;
    QTest::newRow("hotspotBackgroundVisible") << "hotspotBackgroundVisible" << 30;
    QTest::newRow("hotspotBackgroundColor") << "hotspotBackgroundColor" << 31;
    QTest::newRow("hotspotBorderVisible") << "hotspotBorderVisible" << 32;
    QTest::newRow("hotspotBorderColor") << "hotspotBorderColor" << 33;
    QTest::newRow("hotspotBorderRadius") << "hotspotBorderRadius" << 34;
    QTest::newRow("polygonViewMode") << "polygonViewMode" << 35;
    QTest::newRow("polygonBackgroundColor") << "polygonBackgroundColor" << 36;
    QTest::newRow("polygonBorderColor") << "polygonBorderColor" << 37;
    QTest::newRow("controlSensitivity") << "controlSensitivity" << 38;
    QTest::newRow("controlSensitivitySlider") << "controlSensitivitySlider" << 38;
    QTest::newRow("controlInertia") << "controlInertia" << 39;
    QTest::newRow("controlMouseDisabled") << "controlMouseDisabled" << 40;
    QTest::newRow("controlDoubleClickFullscreen") << "controlDoubleClickFullscreen" << 41;
    QTest::newRow("controlWheelDisabled") << "controlWheelDisabled" << 42;
    QTest::newRow("controlWheelInvert") << "controlWheelInvert" << 43;
    QTest::newRow("controlWheelSpeed") << "controlWheelSpeed" << 44;
    QTest::newRow("controlKeyboardDisabled") << "controlKeyboardDisabled" << 45;
    QTest::newRow("menuHideCreatedWith") << "menuHideCreatedWith" << 46;
    QTest::newRow("menuFullscreenItem") << "menuFullscreenItem" << 47;
    QTest::newRow("htmlFileBox") << "htmlFileBox" << 48;
    QTest::newRow("htmlWindowWidth") << "htmlWindowWidth" << 49;
    QTest::newRow("htmlWindowHeight") << "htmlWindowHeight" << 50;
    QTest::newRow("htmlKeepAspectRatio") << "htmlKeepAspectRatio" << 73;
    QTest::newRow("htmlOutputFile") << "htmlOutputFile" << 53;
    QTest::newRow("imageBackgroundVisible") << "imageBackgroundVisible" << 74;
    QTest::newRow("imageBackgroundColor") << "imageBackgroundColor" << 75;
    QTest::newRow("imageScaling") << "imageScaling" << 76;
    QTest::newRow("skinConvertSvgToPng") << "skinConvertSvgToPng" << 54;
    QTest::newRow("skinImageOutputPath") << "skinImageOutputPath" << 55;
    QTest::newRow("tileOverlap") << "tileOverlap" << 57;
    QTest::newRow("assetsTable") << "assetsTable" << 56;
}

void TestOutputPropertiesWidget::fieldEdits()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    // Keep aspect ratio off, so the window size changes one field; the image path row shows
    // only in single resolution, and is tested below.
    item()->setKeepWindowAspectRatio(false);
    // Automatic width disables the width box, and a disabled box takes no keys. It is therefore
    // off for the imageWidth row and on for the others, so in the imageWidthAuto row the click
    // turns it off.
    item()->setTileWidthAuto(name != QLatin1String("imageWidth"));
    m_panel->updateOutput();
    props().controller->clearUndoStack();
    // Taken again because the setters above changed the item without a step. The text kept by
    // init() could not be reached by undoing.
    m_fixture->before = props().text();

    QWidget *widget = field<QWidget>(name.toLatin1().constData());
    QVERIFY(widget);
    edit(widget);
    // Comparing the whole list also checks the number: an edit that pushes a second step, or none,
    // fails here.
    QCOMPARE(props().steps(), QStringList{ QStringLiteral("Modify HTML5 Output") });
    QCOMPARE(props().code(0), code);
    QVERIFY(props().text() != m_fixture->before);
    QVERIFY(props().undoAllGivesBack(m_fixture->before));
}

void TestOutputPropertiesWidget::merging()
{
    auto *sensitivity = field<QSpinBox>("controlSensitivity");
    // The value goes from 10 to 11 to 12, and the second step joins the first. One undo therefore
    // takes back a whole run of key presses.
    edit(sensitivity);
    edit(sensitivity);
    QCOMPARE(props().steps().size(), 1);
    QCOMPARE(item()->sensitivity(), 12);

    props().controller->clearUndoStack();
    edit(field<ZvColorButton>("hotspotTextColor"));
    // A different colour, since picking the same one again would push no step. Unlike the
    // sensitivity, two picks stay two steps.
    m_colour = QColor(1, 2, 3);
    edit(field<ZvColorButton>("hotspotTextColor"));
    QCOMPARE(props().steps().size(), 2);

    props().controller->clearUndoStack();
    // Switching on and off again ends where it began, yet both clicks stay as steps of their own.
    // An equal code alone does not make steps merge.
    edit(field<QCheckBox>("controlInertia"));
    edit(field<QCheckBox>("controlInertia"));
    QCOMPARE(props().steps().size(), 2);
    QCOMPARE(props().code(0), 39);
    QCOMPARE(props().code(1), 39);

    // The image path shows in single resolution; a typed folder is one step with code 6.
    edit(field<QRadioButton>("imageSingleRes"));
    // Switching to single resolution pushed a step of its own, which must not count for the folder
    // edit.
    props().controller->clearUndoStack();
    edit(field<ZvFileLabelEdit>("imageOutputPath"));
    QCOMPARE(props().steps().size(), 1);
    QCOMPARE(props().code(0), 6);
    QCOMPARE(item()->imagePath(), QStringLiteral("media/pictures"));
}

void TestOutputPropertiesWidget::keepAspectRatio_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("height");
    // The new width is 900, so the height becomes 900 * 800 / 1200 = 600. The square 10 x 10
    // picture does not lead to 900: its height stays at the stored 480, just as with an unknown
    // size.
    QTest::newRow("1200 x 800") << QSize(1200, 800) << 600;
    QTest::newRow("10 x 10") << QSize(10, 10) << 480;
    QTest::newRow("unknown") << QSize() << 480;
}

void TestOutputPropertiesWidget::keepAspectRatio()
{
    QFETCH(QSize, image);
    QFETCH(int, height);
    RdvConfigObjectCrop *crop = props().project->config->imageProcessing->crop;
    // The crop supplies the picture size when it is on. For the unknown row it is off, and the
    // loop below also takes size and file name from the project's images, so no size is left to
    // find.
    crop->setEnable(image.isValid());
    crop->setWidth(image.width());
    crop->setHeight(image.height());
    if (!image.isValid()) {
        // std::as_const keeps the loop from detaching the shared list. The images themselves are
        // changed through their pointers.
        for (const ZvObjectImageSPtr &cell : std::as_const(props().project->images)) {
            cell->imageSize = QSize();
            cell->fileName.clear();
        }
    }
    item()->setKeepWindowAspectRatio(true);
    item()->setWindowWidth(640);
    item()->setWindowHeight(480);
    m_panel->updateOutput();
    props().controller->clearUndoStack();

    // Typed and committed at once, so the width goes from 640 to 900 as one value. Stepping there
    // would send many values in between.
    typeAndEnter(field<QSpinBox>("htmlWindowWidth"), QStringLiteral("900"));
    QCOMPARE(item()->windowWidth(), 900);
    QCOMPARE(item()->windowHeight(), height);
    QCOMPARE(field<QSpinBox>("htmlWindowHeight")->value(), height);
    // An unchanged height pushes no step, so the rows that keep 480 have the width step alone.
    const int expectedSteps = height == 480 ? 1 : 2;
    QCOMPARE(props().steps().size(), expectedSteps);
    QCOMPARE(props().code(0), 49);
    if (expectedSteps == 2)
        QCOMPARE(props().code(1), 50);
}

void TestOutputPropertiesWidget::pageFormat_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("htm to html") << "output/index.htm"
                                 << "html"
                                 << "output/index.html";
    QTest::newRow("no suffix") << "output/index"
                               << "html"
                               << "output/index.html";
    // Only a dot in the last part of the path starts a suffix. If the name were cut at its last
    // dot, "my.site/index" would become "my.html".
    QTest::newRow("dot in the folder") << "my.site/index"
                                       << "html"
                                       << "my.site/index.html";
    QTest::newRow("any keeps the name") << "output/index.htm"
                                        << "*"
                                        << "output/index.htm";
}

void TestOutputPropertiesWidget::pageFormat()
{
    QFETCH(QString, page);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    // A template with two formats, or for "*" one that declares none.
    if (format == QLatin1String("*"))
        m_fixture->writeTemplate("normal.zvt", "<?zvf form.addCheckBox(\"a\", \"A\", false); ?>x");
    else
        m_fixture->writeTemplate("normal.zvt", "<?zvf form.addOutputFormat(\"HTML (.htm)\", \"htm\"); "
                                               "form.addOutputFormat(\"HTML (.html)\", \"html\"); ?>x");
    // Stored directly, so the panel has to be refilled before the format is chosen.
    item()->html->setFilename(page);
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    props().controller->clearUndoStack();
    auto *box = field<QComboBox>("htmlOutputFormat");
    // The refill may already have chosen the wanted entry, and a combo box sends no signal when
    // its index stays the same. Going through -1 makes the next call a real change.
    box->setCurrentIndex(-1);
    box->setCurrentIndex(box->findData(format));
    QCOMPARE(field<ZvFileLabelEdit>("htmlOutputFile")->text(), expected);
    const QString filter = field<ZvFileLabelEdit>("htmlOutputFile")->filter;
    // The file filter lists the suffixes the template declares. Without any, only the entry for
    // all files remains.
    QCOMPARE(filter, format == QLatin1String("*") ? QStringLiteral("Any (*.*)")
                                                  : QStringLiteral("Files (*.htm *.html);;Any (*.*)"));
    QCOMPARE(item()->html->filename(), expected);
    // Choosing a format that leaves the page name as it is must not push a step.
    QCOMPARE(props().steps().size(), expected == page ? 0 : 1);
}

void TestOutputPropertiesWidget::templates()
{
    m_fixture->writeTemplate("alpha.zvt", "<?zvf form.addCheckBox(\"shared\", \"Shared\", false);\n"
                                          "form.addCheckBox(\"own\", \"Own\", false);\n"
                                          "form.addOutputFormat(\"HTML (.htm)\", \"htm\");\n"
                                          "form.addOutputFormat(\"HTML (.html)\", \"html\"); ?>x");
    m_fixture->writeTemplate("beta.zvt", "<?zvf form.addCheckBox(\"shared\", \"Shared\", false);\n"
                                         "form.addOutputFormat(\"PHP\", \"php\"); ?>x");
    m_fixture->writeTemplate("gamma.zvt", "<?zvf form.addCheckBox(\"shared\", \"Shared\", true); ?>x");
    m_fixture->writeTemplate("broken.zvt", "<?zvf throw new Error(\"form broke\"); ?>x");
    // The value "true" differs from the default false of both alpha and beta. Finding it in beta's
    // form can therefore only mean that it was carried over.
    item()->html->setHtmlTemplate(QStringLiteral("alpha.zvt"));
    item()->html->setTemplateValues({ { QStringLiteral("shared"), QStringLiteral("true") } });
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    props().controller->clearUndoStack();
    const QString before = props().text();
    auto *templates = field<QComboBox>("htmlTemplate");
    QCOMPARE(templates->count(), 5); // sorted by name; the missing one is not listed
    QCOMPARE(templates->itemText(0), QStringLiteral("alpha.zvt"));
    QVERIFY(m_panel->templateForm());
    QVERIFY(field<QPushButton>("htmlEditTemplateButton")->isEnabled());

    // Switching carries the shared value over and corrects the page suffix in one step.
    templates->setCurrentIndex(templates->findText(QStringLiteral("beta.zvt")));
    QCOMPARE(props().steps(), QStringList{ QStringLiteral("Modify HTML5 Output") });
    // The page had to change to "php" along with the template, so the one step carries the page's
    // code 53.
    QCOMPARE(props().code(0), 53);
    QCOMPARE(item()->html->htmlTemplate(), QStringLiteral("beta.zvt"));
    QCOMPARE(item()->html->filename(), QStringLiteral("index0.php"));
    QCOMPARE(m_panel->templateForm()->formValues().value(QStringLiteral("shared")).toBool(), true);

    // No format declared: "Any" and the name stays.
    templates->setCurrentIndex(templates->findText(QStringLiteral("gamma.zvt")));
    QCOMPARE(field<QComboBox>("htmlOutputFormat")->count(), 1);
    QCOMPARE(field<QComboBox>("htmlOutputFormat")->itemData(0).toString(), QStringLiteral("*"));
    QCOMPARE(item()->html->filename(), QStringLiteral("index0.php"));
    QCOMPARE(props().steps().size(), 2);
    // gamma declares no format and the name stays, so the step has the template's own code 51.
    QCOMPARE(props().code(1), 51);

    // A throwing form script: a message, no form, the button off with its reason, and a later
    // format change builds only "Any".
    m_dialogs.clear();
    // The error happens while the form is being built. The switch itself still goes through,
    // leaving the panel with a template but no form, so code that uses templateForm() has to allow
    // for null.
    templates->setCurrentIndex(templates->findText(QStringLiteral("broken.zvt")));
    QCOMPARE(m_dialogs.size(), 1);
    QVERIFY2(m_dialogs.first().startsWith(QStringLiteral("Template Error|")), qPrintable(m_dialogs.first()));
    QVERIFY(m_dialogs.first().contains(QStringLiteral("form broke")));
    QVERIFY(!m_panel->templateForm());
    QVERIFY(!field<QPushButton>("htmlEditTemplateButton")->isEnabled());
    QVERIFY(field<QPushButton>("htmlEditTemplateButton")->toolTip().contains(QStringLiteral("no settings")));
    // Called directly to run the slot while there is no form. It has to cope with the null pointer
    // and fall back to the filter for all files.
    m_panel->htmlOutputFormatChanged(0);
    QCOMPARE(field<ZvFileLabelEdit>("htmlOutputFile")->filter, QStringLiteral("Any (*.*)"));

    // A missing template file: no form, nothing lost.
    QFile::remove(m_fixture->templatePath("gamma.zvt"));
    // The file was deleted just before, and nothing refilled the box in between, so the entry can
    // still be found and chosen.
    templates->setCurrentIndex(templates->findText(QStringLiteral("gamma.zvt")));
    QVERIFY(!m_panel->templateForm());

    QVERIFY(props().undoAllGivesBack(before));
}

void TestOutputPropertiesWidget::editTemplate()
{
    m_fixture->writeTemplate("normal.zvt", "<?zvf form.addCheckBox(\"flag\", \"Flag\", false);\n"
                                           "form.addSpinBox(\"count\", \"Count\", 3, 0, 10);\n"
                                           "form.addColorButton(\"tint\", \"Tint\", \"#102030\");\n"
                                           "form.addOutputFormat(\"HTML (.html)\", \"html\"); ?>x");
    item()->html->setTemplateValues({ { QStringLiteral("count"), QStringLiteral("3") } });
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    props().controller->clearUndoStack();
    const QString before = props().text();

    // Typed values (true, 3, a colour) against stored texts: an unrelated edit adds no 52.
    edit(field<QCheckBox>("controlInertia"));
    QCOMPARE(props().code(0), 39);
    // The form also holds flag and tint with their default values. They must not slip into the
    // stored values with an edit of another field.
    QCOMPARE(item()->html->templateValues().size(), 1);

    // OK stores the edited parameters.
    m_dialogAction = [](QDialog *dialog) {
        // A failed QVERIFY here leaves only the lambda. The failure is recorded, but the dialog is
        // still answered and the test goes on.
        auto *flag = dialog->findChild<QCheckBox *>();
        QVERIFY(flag);
        flag->setChecked(true);
    };
    QTest::mouseClick(field<QPushButton>("htmlEditTemplateButton"), Qt::LeftButton);
    QVERIFY(m_dialogs.contains(QStringLiteral("HTML Template")));
    // The first step is the inertia edit from above, the second the dialog's.
    QCOMPARE(props().steps().size(), 2);
    QCOMPARE(props().code(1), 52);
    // Form values are stored as text, so the checked box becomes "true".
    QCOMPARE(item()->html->templateValues().value(QStringLiteral("flag")).toString(), QStringLiteral("true"));
    QVERIFY(m_panel->templateForm()->widget()); // the dialog did not take the form along

    // Cancel puts the stored values back.
    m_dialogAnswer = QDialog::Rejected;
    m_dialogAction = [](QDialog *dialog) {
        auto *count = dialog->findChild<QSpinBox *>();
        QVERIFY(count);
        count->setValue(9);
    };
    QTest::mouseClick(field<QPushButton>("htmlEditTemplateButton"), Qt::LeftButton);
    // Cancel pushes nothing, so the count stays at 2. The form outlives the dialog and would
    // otherwise keep the 9, which the next edit could then store.
    QCOMPARE(props().stack()->count(), 2);
    QCOMPARE(m_panel->templateForm()->formValues().value(QStringLiteral("count")).toInt(), 3);
    QVERIFY(props().undoAllGivesBack(before));
}

void TestOutputPropertiesWidget::clampedValueStaysStored()
{
    // A tile size of 0 shows 32; an edit of another field keeps the stored 0.
    item()->setLevelTileSize(0);
    // Three decimals on purpose: a QDoubleSpinBox shows two unless told otherwise. The stored
    // value has to survive even when the field shows a rounded one.
    item()->setAutoPlaySpeed(1.234);
    // A stored absolute name inside the project's folder shows relative and stays as stored.
    const QString absolute = QDir(props().project->basePath(true)).filePath(QStringLiteral("abs/out"));
    item()->setFilename(absolute);
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    props().controller->clearUndoStack();
    QCOMPARE(field<QSpinBox>("levelTileSize")->value(), 32);
    edit(field<QCheckBox>("controlInertia"));
    QCOMPARE(props().code(0), 39);
    // The box cannot show less than 32. If an edit wrote back every field and not just the changed
    // one, this 0 would become 32.
    QCOMPARE(item()->levelTileSize(), 0);
    QCOMPARE(item()->autoPlaySpeed(), 1.234);
    QCOMPARE(item()->filename(), absolute);
    // Stepping the shown value stores it.
    edit(field<QSpinBox>("levelTileSize"));
    // The step starts from the shown 32 and not from the stored 0, hence 33.
    QCOMPARE(item()->levelTileSize(), 33);
}

void TestOutputPropertiesWidget::autoLevelsDeletes()
{
    // Levels put in directly make the refill choose Manual, so the test starts with something to
    // delete.
    for (int width : { 2000, 1000, 500 })
        item()->addNewLevelTile()->setWidth(width);
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    props().controller->clearUndoStack();
    const QString before = props().text();
    QVERIFY(field<QRadioButton>("levelsManual")->isChecked());
    edit(field<QRadioButton>("levelsAuto"));
    // The three levels go in one step, so a single undo brings them all back.
    QCOMPARE(props().steps(), QStringList{ QStringLiteral("Delete Multi Res Levels") });
    QCOMPARE(props().code(0), 12);
    QVERIFY(item()->levelTiles.isEmpty());
    edit(field<QRadioButton>("levelsManual"));
    QCOMPARE(field<LevelsEditTabel>("levelsTable")->rowCount, 0);
    QVERIFY(field<LevelsEditTabel>("levelsTable")->isVisibleTo(m_panel));
    // Returning to Manual shows an empty table but stores nothing. The choice follows from whether
    // levels exist, so there is no step for it until one is added.
    QCOMPARE(props().steps().size(), 1);
    QVERIFY(props().undoAllGivesBack(before));
    QCOMPARE(field<LevelsEditTabel>("levelsTable")->rowCount, 3);
}

void TestOutputPropertiesWidget::otherKindLeavesPanel()
{
    RdvConfigObjectOutputHtmlCss *shown = item();
    // A deep copy of the node gives the other output its own data. The panel must keep the item it
    // shows, both for another kind of output and for null. It does not take the object over, so
    // the test deletes it.
    auto *flash = new RdvConfigObjectOutputFlash(shown->node.cloneNode(true));
    m_panel->activeOutputChanged(flash);
    QCOMPARE(m_panel->activeOutput(), shown);
    m_panel->activeOutputChanged(nullptr);
    QCOMPARE(m_panel->activeOutput(), shown);
    delete flash;
}

void TestOutputPropertiesWidget::jpegIsOne()
{
    // In the stored number 1 is JPEG and 0 is PNG. The test reads a stored 1 and then writes both
    // values, so swapped numbers would show in either direction.
    item()->setImageFormat(1);
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    QVERIFY(field<QRadioButton>("imageFormatJpeg")->isChecked());
    edit(field<QRadioButton>("imageFormatPng"));
    QCOMPARE(item()->imageFormat(), 0);
    edit(field<QRadioButton>("imageFormatJpeg"));
    QCOMPARE(item()->imageFormat(), 1);
}

void TestOutputPropertiesWidget::undoRedoShowsStandingItem()
{
    auto *sensitivity = field<QSpinBox>("controlSensitivity");
    edit(field<QCheckBox>("controlInertia"));
    edit(sensitivity);
    // Two things must hold after each step: the panel points at the item that now stands in the
    // project, and its fields show that item's values. item() is therefore called anew each time.
    QCOMPARE(m_panel->activeOutput(), item());
    props().stack()->undo();
    QCOMPARE(m_panel->activeOutput(), item());
    QCOMPARE(sensitivity->value(), item()->sensitivity());
    props().stack()->undo();
    QCOMPARE(m_panel->activeOutput(), item());
    QCOMPARE(field<QCheckBox>("controlInertia")->isChecked(), item()->massSimulation());
    props().stack()->redo();
    QCOMPARE(m_panel->activeOutput(), item());
    QCOMPARE(field<QCheckBox>("controlInertia")->isChecked(), item()->massSimulation());
    // A file name changed elsewhere (the Output dock's folder) refreshes the choosers.
    item()->setFilename(QStringLiteral("elsewhere/out"));
    // The pointer is the one the panel already has. It still has to refill, because the item's
    // content may have changed.
    m_panel->activeOutputChanged(item());
    QCOMPARE(field<ZvFileLabelEdit>("outputFile")->text(), QStringLiteral("elsewhere/out"));
}

// Tables

void TestOutputPropertiesWidget::levelRanges()
{
    for (int width : { 2000, 1000, 500 })
        item()->addNewLevelTile()->setWidth(width);
    m_fixture->followItems = false;
    m_panel->updateOutput();
    auto *table = field<LevelsEditTabel>("levelsTable");
    // Each width must stay between its neighbours, so the levels keep falling: the 1000 may go
    // from 500 + 1 to 2000 - 1. The first row is bounded above only by 100000, the last one below
    // only by 1.
    const int expected[3][2] = { { 1001, 100000 }, { 501, 1999 }, { 1, 999 } };
    for (int row = 0; row < 3; ++row) {
        table->editCell(row);
        QCOMPARE(table->editor()->minimum(), expected[row][0]);
        QCOMPARE(table->editor()->maximum(), expected[row][1]);
        // The header takes the first row height, so row 0 starts one row height down.
        QCOMPARE(table->editor()->geometry(),
                 QRect(table->leftMargin, table->rowHeight * (row + 1), table->columns[0]->width, table->rowHeight));
    }
    // The editor follows a resize.
    table->resize(table->width() + 40, table->height());
    // The columns get new widths on a resize, and an open editor has to move along with its cell.
    QCOMPARE(table->editor()->width(), table->columns[0]->width);
    // The order of levels follows from their widths, so a move is ignored and no row handles are
    // offered.
    table->rearrangeElement(0, 2);
    QCOMPARE(props().stack()->count(), 0);
    QVERIFY(!table->showRowHandles);
}

void TestOutputPropertiesWidget::addAndEditLevels()
{
    auto *table = field<LevelsEditTabel>("levelsTable");
    field<QRadioButton>("levelsManual")->setChecked(true);
    // The first level takes the image width: the project's crop of 1000 x 500.
    QTest::mouseDClick(table, Qt::LeftButton, {}, QPoint(table->width() / 2, table->rowHeight + table->rowHeight / 2));
    // The only step is the added level, so checking Manual before it pushed none.
    QCOMPARE(props().steps(), QStringList{ QStringLiteral("Add Multi Res Level") });
    QCOMPARE(props().code(0), 12);
    QCOMPARE(item()->levelTiles.size(), 1);
    QCOMPARE(item()->levelTiles[0]->width(), 1000);

    // Type 1001 into the first row; leaving the editor commits.
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(table->width() / 2, table->rowHeight + table->rowHeight / 2));
    // The same spot that was the add row in the empty table now holds the first level, so a single
    // click opens its editor.
    QVERIFY(table->editor()->isVisible());
    table->editor()->selectAll();
    QTest::keyClicks(table->editor(), QStringLiteral("1001"));
    field<QCheckBox>("controlInertia")->setFocus();
    QCOMPARE(props().steps().last(), QStringLiteral("Modify Multi Res Level"));
    QCOMPARE(item()->levelTiles[0]->width(), 1001);

    // The next level is half the last; an unchanged width pushes nothing.
    table->hoverRow = table->rowCount;
    // This is the add row below the one level. Half of 1001 is cut to 500, which also keeps the
    // new level narrower than the last.
    table->openEditor(table->rowCount);
    QCOMPARE(item()->levelTiles.size(), 2);
    QCOMPARE(item()->levelTiles[1]->width(), 500);
    const int steps = props().stack()->count();
    table->editCell(1);
    // Commits the editor with the width it opened with, as a loss of focus would.
    table->levelEdited();
    QCOMPARE(props().stack()->count(), steps);

    // Delete.
    table->deleteElement(0);
    QCOMPARE(props().steps().last(), QStringLiteral("Delete Multi Res Level"));
    // The remaining level moves up to the first place.
    QCOMPARE(item()->levelTiles.size(), 1);
    QCOMPARE(item()->levelTiles[0]->width(), 500);
    QVERIFY(props().undoAllGivesBack(m_fixture->before));
}

void TestOutputPropertiesWidget::unknownImageSizeAddsNoLevel()
{
    // A new first level takes its width from the picture. With the crop off and the images without
    // size or file name there is none, so a message has to come up in place of a level with a
    // made-up width.
    props().project->config->imageProcessing->crop->setEnable(false);
    for (const ZvObjectImageSPtr &cell : std::as_const(props().project->images)) {
        cell->imageSize = QSize();
        cell->fileName.clear();
    }
    auto *table = field<LevelsEditTabel>("levelsTable");
    m_dialogs.clear();
    // In an empty table row 0 is the add row.
    table->openEditor(0);
    QCOMPARE(m_dialogs.size(), 1);
    QVERIFY(m_dialogs.first().startsWith(QStringLiteral("Add Multi Res Level|")));
    QCOMPARE(props().stack()->count(), 0);
    QVERIFY(item()->levelTiles.isEmpty());
}

void TestOutputPropertiesWidget::menuLinks()
{
    // 99 lies past the end of the list, and the link is then appended, which gives the order a, b,
    // c.
    for (const char *name : { "a", "b", "c" })
        item()->insertMenuLink(99, QLatin1String(name), QStringLiteral("https://example.org/") + QLatin1String(name));
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    props().controller->clearUndoStack();
    const QString before = props().text();
    auto *table = field<MenuLinksEditTable>("menuLinksTable");
    QCOMPARE(table->rowCount, 3);
    QCOMPARE(table->getValueForRowColumn(1, 0), QStringLiteral("b"));
    QCOMPARE(table->getValueForRowColumn(1, 1), QStringLiteral("https://example.org/b"));
    // Calls item() on each use, because the moves below put a new item in the project.
    const auto texts = [this] {
        QStringList list;
        for (const RdvConfigObjectOutputMenuLink *link : std::as_const(item()->menuLinks))
            list << link->text();
        return list;
    };

    // The second number is the gap the link drops into, counted before it is taken out. Gap 3 is
    // the end of a, b, c, so a goes last and the order is b, c, a.
    table->rearrangeElement(0, 3);
    QCOMPARE(texts(), (QStringList{ "b", "c", "a" }));
    QCOMPARE(props().steps().last(), QStringLiteral("Rearrange Menu Link"));
    QCOMPARE(props().code(0), 19);
    // A gap past the end counts as the end: from b, c, a the b moves last. The next call moves the
    // last link to the front.
    table->rearrangeElement(0, 4);
    QCOMPARE(texts(), (QStringList{ "c", "a", "b" }));
    table->rearrangeElement(2, 0);
    QCOMPARE(texts(), (QStringList{ "b", "c", "a" }));
    const int steps = props().stack()->count();
    table->rearrangeElement(0, 1); // where it stands: nothing
    QCOMPARE(props().stack()->count(), steps);
    // The address has to travel with its text, so link a still has its own.
    QCOMPARE(item()->menuLinks[2]->url(), QStringLiteral("https://example.org/a"));

    // A double click on a link adds nothing, on the add row it adds.
    table->setFocus();
    const int middle = table->width() / 2;
    QTest::mouseDClick(table, Qt::LeftButton, {}, QPoint(middle, table->rowHeight + 5));
    QCOMPARE(props().stack()->count(), steps);
    // Below the header and three links comes the add row, which starts at four row heights.
    QTest::mouseDClick(table, Qt::LeftButton, {}, QPoint(middle, table->rowHeight * 4 + 5));
    QCOMPARE(props().steps().last(), QStringLiteral("Add Menu Link"));
    QCOMPARE(item()->menuLinks.size(), 4);
    table->deleteElement(3);
    QCOMPARE(props().steps().last(), QStringLiteral("Delete Menu Link"));
    QCOMPARE(item()->menuLinks.size(), 3);
    QVERIFY(props().undoAllGivesBack(before));

    // Without an output both tables have to be empty, and asking for a cell gives an empty text
    // instead of reaching into a list.
    table->setOutput(nullptr);
    QCOMPARE(table->rowCount, 0);
    QCOMPARE(table->getValueForRowColumn(0, 0), QString());
    field<LevelsEditTabel>("levelsTable")->setOutput(nullptr);
    QCOMPARE(field<LevelsEditTabel>("levelsTable")->rowCount, 0);
}

void TestOutputPropertiesWidget::menuLinkEditors()
{
    item()->insertMenuLink(0, QStringLiteral("Shop"), QStringLiteral("https://example.org"));
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    props().controller->clearUndoStack();
    auto *table = field<MenuLinksEditTable>("menuLinksTable");
    const int y = table->rowHeight + table->rowHeight / 2;
    // Ten pixels into the second column, in the middle of the first link's row, so the address
    // editor opens and not the one for the text.
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(table->leftMargin + table->columns[0]->width + 10, y));
    EditTableLineEdit *url = table->urlEditor();
    QVERIFY(url->isVisible());
    QCOMPARE(url->geometry(), QRect(table->leftMargin + table->columns[0]->width, table->rowHeight,
                                    table->columns[1]->width, table->rowHeight));
    table->resize(table->width() + 60, table->height());
    // The second column starts where the first ends, so the resize can change its position as well
    // as its width.
    QCOMPARE(url->x(), table->leftMargin + table->columns[0]->width);
    QCOMPARE(url->width(), table->columns[1]->width);
    url->selectAll();
    QTest::keyClicks(url, QStringLiteral("https://example.com/shop"));
    QTest::keyClick(url, Qt::Key_Return);
    QCOMPARE(props().steps(), QStringList{ QStringLiteral("Modify Menu Link") });
    QCOMPARE(item()->menuLinks[0]->url(), QStringLiteral("https://example.com/shop"));
    // Editing the address must leave the other column of the same link alone.
    QCOMPARE(item()->menuLinks[0]->text(), QStringLiteral("Shop"));
    // The focus loss after Return sends nothing more.
    field<QCheckBox>("controlInertia")->setFocus();
    QCOMPARE(props().stack()->count(), 1);
}

void TestOutputPropertiesWidget::doubleSpinBoxNewValue()
{
    QDoubleSpinBox box;
    box.setValue(0.1);
    // Created after the starting value is set, so that change is not counted.
    QSignalSpy changed(&box, &QDoubleSpinBox::valueChanged);
    setDoubleSpinBoxNewValue(&box, 0.1);
    // The result differs from 0.1 only by floating-point rounding. It has to count as the same
    // value, or a plain refresh could send a change and push a step.
    setDoubleSpinBoxNewValue(&box, 0.3 - 0.2); // 0.09999999999999998
    QCOMPARE(changed.count(), 0);
    setDoubleSpinBoxNewValue(&box, 0.5);
    QCOMPARE(changed.count(), 1);
}

// Holding Up on the sensitivity box: every step is copy, push, refresh and template form.
void TestOutputPropertiesWidget::refreshSpeed()
{
    auto *sensitivity = field<QSpinBox>("controlSensitivity");
    // From 1, nineteen key presses reach 20, the top of the range. One press more would change
    // nothing and its time would mean little.
    item()->setSensitivity(1);
    m_fixture->followItems = false;
    m_panel->updateOutput();
    m_fixture->followItems = true;
    sensitivity->setFocus();
    QList<qint64> times;
    for (int i = 0; i < 19; ++i) {
        // Each step ends with the refresh the Output dock asks for.
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(sensitivity, Qt::Key_Up);
        m_panel->updateOutput();
        times << timer.nsecsElapsed();
    }
    QCOMPARE(item()->sensitivity(), 20);
    // The steps have to merge although the panel is refilled after each one.
    QCOMPARE(props().stack()->count(), 1);
    std::sort(times.begin(), times.end());
    // Index 9 of the 19 sorted times is the middle one, turned from nanoseconds into milliseconds.
    // A single slow step hardly moves it.
    const double median = double(times[times.size() / 2]) / 1e6;
    qInfo("median step %.2f ms, slowest %.2f ms", median, double(times.last()) / 1e6);
    // The figure is reported; the bound only catches a refresh that does far more than it should
    // (it holds on a machine busy with parallel builds and tests).
    QVERIFY2(median < 250, qPrintable(QStringLiteral("median %1 ms").arg(median)));
}

QTEST_MAIN(TestOutputPropertiesWidget)
#include "tst_outputpropertieswidget.moc"
