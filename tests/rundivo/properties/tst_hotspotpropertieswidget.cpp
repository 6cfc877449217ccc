// The hotspot panel: which code each edit sends (the priority table), undo steps and merging,
// link type switches, the reuse boxes, custom-property values, video titles from the loopback
// stand-in of the video services, edits without an active hotspot and screenshots.
#include "support/propertiestesting.h"

#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigmaps.h"
#include "customprops/zvcustompropswidgets.h"
#include "hotspot/zvcommonhspropswidget.h"
#include "properties/hotspotpropertieswidget.h"
#include "support/loopbackstandin.h"
#include "system/zvoutsideaddresses.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvvideoidedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

class TestHotspotPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void priorityTable_data();
    void priorityTable();
    void titleAndDescriptionSteps();
    void linkTypeSwitch_data();
    void linkTypeSwitch();
    void videoSourceAlone();
    void reuseBoxes();
    void customPropertyValues();
    void customPropertyDefinitions();
    void videoTitle_data();
    void videoTitle();
    void noActiveHotspot();
    void goneController();
    void screenshots_data();
    void screenshots();

private:
    void make(bool polygon, int rows = 1);
    ZvCommonHsPropsWidget &fields() const { return *m_panel->linkEditor; }
    QSharedPointer<ZvObjectElementHotspot> hotspot(bool polygon) const
    {
        for (const ZvObjectElementSPtr &element : std::as_const(m_fixture->project->elements)) {
            if (polygon && element.objectCast<ZvObjectElementPolyHotspot>())
                return element.objectCast<ZvObjectElementHotspot>();
            if (!polygon && element.objectCast<ZvObjectElementPointHotspot>())
                return element.objectCast<ZvObjectElementHotspot>();
        }
        return {};
    }
    // Types a new text into a line edit as a user does.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<HotspotPropertiesWidget> m_panel;
    QSharedPointer<ZvObjectElementHotspot> m_hotspot;
    QString m_before;
};

void TestHotspotPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initConfigMaps();
    initObjectConfigMaps();
}

void TestHotspotPropertiesWidget::make(bool polygon, int rows)
{
    m_fixture.reset(new PropertiesFixture(8, rows, 6));
    m_panel.reset(new HotspotPropertiesWidget(m_fixture->controller, nullptr));
    // As the properties dock refreshes it.
    connect(m_fixture->project.data(), &ZvObjectProject::activeObjectElementEdited, m_panel.data(),
            &HotspotPropertiesWidget::updateValues);
    m_hotspot = hotspot(polygon);
    m_panel->setActiveHotspotElement(m_hotspot);
    m_panel->resize(420, 640);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    m_before = m_fixture->text();
}

void TestHotspotPropertiesWidget::cleanup()
{
    m_panel.reset();
    m_hotspot.reset();
    m_fixture.reset();
    QSettings().remove(QStringLiteral("general/darktheme"));
}

void TestHotspotPropertiesWidget::priorityTable_data()
{
    QTest::addColumn<bool>("polygon");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<int>("code");
    // One line per priority; where two fields change, the higher one wins.
    QTest::newRow("both image sizes") << false << QStringList({ "width", "height" }) << 15;
    QTest::newRow("image width") << false << QStringList({ "width" }) << 14;
    QTest::newRow("image file and width") << false << QStringList({ "image", "width" }) << 14;
    QTest::newRow("image file") << false << QStringList({ "image" }) << 13;
    QTest::newRow("states and rows") << false << QStringList({ "rows", "states" }) << 12;
    QTest::newRow("rows and title") << false << QStringList({ "rows", "title" }) << 11;
    QTest::newRow("columns") << false << QStringList({ "columns" }) << 10;
    QTest::newRow("target") << false << QStringList({ "target", "url" }) << 9;
    QTest::newRow("link type") << false << QStringList({ "type", "url", "description" }) << 7;
    QTest::newRow("link target") << false << QStringList({ "url", "description" }) << 8;
    QTest::newRow("description") << false << QStringList({ "description", "title" }) << 6;
    QTest::newRow("title") << false << QStringList({ "title", "skinid", "id" }) << 5;
    QTest::newRow("skin id") << false << QStringList({ "skinid", "id" }) << 4;
    QTest::newRow("id") << false << QStringList({ "id" }) << 3;
    QTest::newRow("nothing") << false << QStringList() << 0;
    QTest::newRow("polygon border and background") << true << QStringList({ "background", "border" }) << 22;
    QTest::newRow("polygon background") << true << QStringList({ "background", "columns" }) << 21;
    QTest::newRow("polygon use default") << true << QStringList({ "usedefault", "columns" }) << 20;
    QTest::newRow("polygon columns") << true << QStringList({ "columns", "id" }) << 10;
}

void TestHotspotPropertiesWidget::priorityTable()
{
    QFETCH(bool, polygon);
    QFETCH(QStringList, edits);
    QFETCH(int, code);
    make(polygon, 2);
    m_fixture->project->states = 2;
    m_panel->updateValues();
    ZvCommonHsPropsWidget &f = fields();
    // The fields change silently; then the panel is told once, as after the last of them.
    QList<QObject *> all = m_panel->findChildren<QObject *>();
    all << &f;
    // Guarded: an edit may replace a child (the link type rebuilds its fields), and unblocking a
    // deleted object crashed the test now and then.
    QList<QPair<QPointer<QObject>, bool>> blocked;
    for (QObject *object : all)
        blocked.append({ object, object->blockSignals(true) });
    for (const QString &edit : edits) {
        if (edit == "width")
            f.widthSpin->setValue(f.widthSpin->value() + 10);
        else if (edit == "height")
            f.heightSpin->setValue(f.heightSpin->value() + 10);
        else if (edit == "image")
            f.customImageEdit->setFile(QStringLiteral("marker.png"));
        else if (edit == "states")
            m_panel->reuseStateBox->setChecked(true);
        else if (edit == "rows")
            m_panel->reuseRowBox->setChecked(true);
        else if (edit == "columns")
            m_panel->reuseColumnBox->setChecked(true);
        else if (edit == "target")
            f.targetCombo->setEditText(QStringLiteral("_top"));
        else if (edit == "type")
            f.typeCombo->setCurrentIndex(f.typeCombo->findData(int(HotspotLinkInfo)));
        else if (edit == "url")
            f.urlCombo->setEditText(QStringLiteral("https://example.org/"));
        else if (edit == "description")
            f.descriptionEdit->setText(QStringLiteral("new description"));
        else if (edit == "title")
            f.titleEdit->setText(QStringLiteral("new title"));
        else if (edit == "skinid")
            f.skinIdCombo->lineEdit()->setText(QStringLiteral("ht_other"));
        else if (edit == "id")
            f.idEdit->setText(QStringLiteral("Renamed"));
        else if (edit == "background")
            f.backgroundColorButton->setColor(QColor(1, 2, 3), false);
        else if (edit == "border")
            f.borderColorButton->setColor(QColor(4, 5, 6), false);
        else if (edit == "usedefault")
            f.useDefaultColorCheck->setChecked(false);
    }
    for (const auto &[object, wasBlocked] : std::as_const(blocked))
        if (object)
            object->blockSignals(wasBlocked);
    m_panel->slotPropertyEdited();
    if (code == 0) {
        QCOMPARE(m_fixture->stack()->count(), 0);
        return;
    }
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Hotspot" });
    QCOMPARE(m_fixture->code(0), code);
    // Every field written went into the hotspot, and one undo takes all of it back.
    if (edits.contains("id"))
        QCOMPARE(m_hotspot->id, QStringLiteral("Renamed"));
    if (edits.contains("columns"))
        QVERIFY(m_hotspot->reuseColumn);
    m_fixture->project->states = 1;
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestHotspotPropertiesWidget::titleAndDescriptionSteps()
{
    make(false);
    retype(fields().titleEdit->lineEdit, QStringLiteral("First"));
    retype(fields().titleEdit->lineEdit, QStringLiteral("Second"));
    QCOMPARE(m_hotspot->title, QStringLiteral("Second"));
    QCOMPARE(m_fixture->steps(), QStringList({ "Modify Hotspot", "Modify Hotspot" }));
    QCOMPARE(m_fixture->code(0), 5);
    QCOMPARE(m_fixture->code(1), 5);
    // Every keystroke of the description is an edit; they merge into one step.
    QPlainTextEdit *description = fields().descriptionEdit->plainTextEdit;
    description->setFocus();
    description->moveCursor(QTextCursor::End);
    QTest::keyClicks(description, "abc");
    QCOMPARE(m_hotspot->description, QStringLiteral("dabc"));
    QCOMPARE(m_fixture->stack()->count(), 3);
    QCOMPARE(m_fixture->code(2), 6);
    // Return without a change pushes nothing.
    retype(fields().titleEdit->lineEdit, QStringLiteral("Second"));
    QCOMPARE(m_fixture->stack()->count(), 3);
    m_fixture->stack()->undo();
    QCOMPARE(m_hotspot->description, QStringLiteral("d"));
    QCOMPARE(fields().descriptionEdit->text(), QStringLiteral("d"));
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    QCOMPARE(fields().titleEdit->text(), QStringLiteral("point"));
}

void TestHotspotPropertiesWidget::linkTypeSwitch_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("kept");
    QTest::newRow("url to info") << int(HotspotLinkUrl) << int(HotspotLinkInfo) << true;
    QTest::newRow("info to url") << int(HotspotLinkInfo) << int(HotspotLinkUrl) << true;
    QTest::newRow("url to image") << int(HotspotLinkUrl) << int(HotspotLinkImage) << false;
    QTest::newRow("url to pdf") << int(HotspotLinkUrl) << int(HotspotLinkPdf) << false;
    QTest::newRow("info to video") << int(HotspotLinkInfo) << int(HotspotLinkVideo) << false;
}

void TestHotspotPropertiesWidget::linkTypeSwitch()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, kept);
    make(false);
    m_hotspot->linkType = HotspotLinkType(from);
    m_hotspot->url = QStringLiteral("https://example.org/page");
    m_panel->updateValues();
    m_fixture->controller->clearUndoStack();
    const QString before = m_fixture->text();
    fields().typeCombo->setCurrentIndex(fields().typeCombo->findData(to));
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Hotspot" });
    QCOMPARE(m_fixture->code(0), 7);
    QCOMPARE(int(m_hotspot->linkType), to);
    QCOMPARE(m_hotspot->url, kept ? QStringLiteral("https://example.org/page") : QString());
    QVERIFY(m_fixture->undoAllGivesBack(before));
    QCOMPARE(m_hotspot->url, QStringLiteral("https://example.org/page"));
}

void TestHotspotPropertiesWidget::videoSourceAlone()
{
    make(false);
    m_hotspot->linkType = HotspotLinkVideo;
    m_hotspot->linkSubType = HotspotLinkSubVideoFile;
    m_hotspot->url.clear();
    m_panel->updateValues();
    m_fixture->controller->clearUndoStack();
    const QString before = m_fixture->text();
    // Only the source changes: the target was empty and stays empty.
    fields().sourceCombo->setCurrentIndex(fields().sourceCombo->findData(int(HotspotLinkSubVideoUrl)));
    QCOMPARE(m_hotspot->linkSubType, HotspotLinkSubVideoUrl);
    QCOMPARE(m_hotspot->url, QString());
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Hotspot" });
    QCOMPARE(m_fixture->code(0), 8);
    QVERIFY(!m_fixture->controller->isClean());
    QVERIFY(m_fixture->undoAllGivesBack(before));
    QCOMPARE(m_hotspot->linkSubType, HotspotLinkSubVideoFile);
}

void TestHotspotPropertiesWidget::reuseBoxes()
{
    // One row and one state: only "in all columns".
    make(false, 1);
    QVERIFY(m_panel->reuseColumnBox->isVisible());
    QVERIFY(!m_panel->reuseRowBox->isVisible());
    QVERIFY(!m_panel->reuseStateBox->isVisible());
    QCOMPARE(m_panel->reuseColumnBox->text(), QStringLiteral("in all columns"));
    QCOMPARE(m_panel->reuseLabel->text(), QStringLiteral("Reuse Hotspot:"));

    make(false, 2);
    QVERIFY(m_panel->reuseRowBox->isVisible());
    QVERIFY(!m_panel->reuseStateBox->isVisible());
    m_fixture->project->states = 2;
    m_panel->updateValues();
    QVERIFY(m_panel->reuseStateBox->isVisible());
    QTest::mouseClick(m_panel->reuseStateBox, Qt::LeftButton, {}, QPoint(5, m_panel->reuseStateBox->height() / 2));
    QVERIFY(m_hotspot->reuseState);
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Hotspot" });
    QCOMPARE(m_fixture->code(0), 12);
    // The refresh after undo fills the box again and sends nothing.
    m_fixture->stack()->undo();
    QVERIFY(!m_hotspot->reuseState);
    QVERIFY(!m_panel->reuseStateBox->isChecked());
    QCOMPARE(m_fixture->stack()->count(), 1);
    QCOMPARE(m_fixture->stack()->index(), 0);
    m_fixture->stack()->redo();
    QVERIFY(m_panel->reuseStateBox->isChecked());
    QCOMPARE(m_fixture->stack()->count(), 1);
    m_fixture->project->states = 1;
}

void TestHotspotPropertiesWidget::customPropertyValues()
{
    make(false);
    // A value the hotspot never held is appended; undo removes it again.
    m_panel->slotCustomPropertyValueEdited(QStringLiteral("colour"), QStringLiteral("red"));
    QCOMPARE(m_hotspot->customProps.size(), 2);
    QCOMPARE(m_hotspot->customProps.last()->variableName, QStringLiteral("colour"));
    QCOMPARE(m_hotspot->customProps.last()->propValue, QStringLiteral("red"));
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Hotspot" });
    QCOMPARE(m_fixture->code(0), 23);
    // A held value changes in place.
    m_panel->slotCustomPropertyValueEdited(QStringLiteral("price"), QStringLiteral("13"));
    QCOMPARE(m_hotspot->customProps.first()->propValue, QStringLiteral("13"));
    QCOMPARE(m_fixture->stack()->count(), 2);
    // An unchanged value, or one reported while the panel fills, makes no step.
    m_panel->slotCustomPropertyValueEdited(QStringLiteral("price"), QStringLiteral("13"));
    m_panel->updating = true;
    m_panel->slotCustomPropertyValueEdited(QStringLiteral("price"), QStringLiteral("99"));
    m_panel->updating = false;
    QCOMPARE(m_fixture->stack()->count(), 2);
    QCOMPARE(m_hotspot->customProps.first()->propValue, QStringLiteral("13"));
    m_fixture->stack()->undo();
    QCOMPARE(m_hotspot->customProps.first()->propValue, QStringLiteral("12"));
    m_fixture->stack()->undo();
    QCOMPARE(m_hotspot->customProps.size(), 1);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    // The other hotspot is untouched throughout.
    QVERIFY(hotspot(true)->customProps.isEmpty());
}

void TestHotspotPropertiesWidget::customPropertyDefinitions()
{
    make(false);
    ZvCustomPropsWidgets *set = m_panel->editorSet.get();
    const int rows = int(set->edits().size());
    // A property made in this panel is a hotspot property: a row for every hotspot.
    emit set->signalPropertyCreated(QStringLiteral("size"), VariableTypeText, QStringLiteral("Size"),
                                    VariablePropertyTypeHotspot, QStringLiteral("M"));
    QCOMPARE(m_fixture->steps(), QStringList{ "Add Custom Property" });
    QCOMPARE(set->edits().size(), rows + 1);
    m_panel->setActiveHotspotElement(hotspot(true));
    QCOMPARE(set->edits().size(), rows + 1);
    m_panel->setActiveHotspotElement(m_hotspot);
    // Its value, then its description and default value, each a step of its own.
    emit set->signalPropertyValueEdited(QStringLiteral("size"), QStringLiteral("L"));
    QCOMPARE(m_hotspot->customProps.last()->propValue, QStringLiteral("L"));
    QCOMPARE(m_fixture->code(1), 23);
    emit set->signalPropertyDescriptionEdited(QStringLiteral("size"), QStringLiteral("Sizes"), QStringLiteral("M"));
    emit set->signalPropertyDefaultValueEdited(QStringLiteral("size"), QStringLiteral("Sizes"), QStringLiteral("S"));
    // Deleting the definition keeps the hotspot's value.
    emit set->signalPropertyDeleted(QStringLiteral("size"));
    QCOMPARE(m_fixture->steps(),
             QStringList({ "Add Custom Property", "Modify Hotspot", "Modify Custom Property Description",
                           "Modify Custom Property Default Value", "Delete Custom Property" }));
    QCOMPARE(set->edits().size(), rows);
    QCOMPARE(m_hotspot->getCustomPropIndex(QStringLiteral("size")), 1);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    QCOMPARE(set->edits().size(), rows);
}

void TestHotspotPropertiesWidget::videoTitle_data()
{
    QTest::addColumn<bool>("polygon");
    QTest::addColumn<QString>("title"); // the hotspot's title before
    QTest::addColumn<int>("status");    // of the stand-in's answer
    QTest::addColumn<QString>("expected");
    QTest::newRow("point without title") << false << QString() << 200 << "Tube";
    QTest::newRow("point with a title keeps it") << false << "Mine" << 200 << "Mine";
    QTest::newRow("failed lookup") << false << QString() << 500 << "";
}

void TestHotspotPropertiesWidget::videoTitle()
{
    QFETCH(bool, polygon);
    QFETCH(QString, title);
    QFETCH(int, status);
    QFETCH(QString, expected);
    StandIn standIn;
    QVERIFY(standIn.isListening());
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::YoutubeDataApi, standIn.base()));
    QSettings().setValue("general/youtubeapikey", "AIzaTestKey_0123456789-abcdefghijklmnop");
    standIn.answers["/youtube/v3/videos"] = { StandIn::Answer{
        status, "{\"items\":[{\"id\":\"x\",\"snippet\":{\"title\":\"Tube\"}}]}" } };

    make(polygon);
    m_hotspot->title = title;
    m_hotspot->linkType = HotspotLinkVideo;
    m_hotspot->linkSubType = HotspotLinkSubVideoYoutube;
    m_hotspot->url.clear();
    m_panel->updateValues();
    m_fixture->controller->clearUndoStack();
    const QString before = m_fixture->text();

    fields().videoIdEdit->setVideoId(QStringLiteral("dQw4w9WgXcQ"));
    emit fields().videoIdEdit->editingFinished();
    QCOMPARE(m_hotspot->url, QStringLiteral("dQw4w9WgXcQ"));
    QCOMPARE(m_fixture->steps(), QStringList{ "Modify Hotspot" });
    QCOMPARE(m_fixture->code(0), 8);
    if (expected == QLatin1String("Tube")) {
        QTRY_COMPARE_WITH_TIMEOUT(m_hotspot->title, expected, 10000);
        // The title is a step of its own that undo takes away.
        QCOMPARE(m_fixture->steps(), QStringList({ "Modify Hotspot", "Modify Hotspot" }));
        QCOMPARE(m_fixture->code(1), 5);
        QCOMPARE(fields().titleEdit->text(), expected);
        m_fixture->stack()->undo();
        QCOMPARE(m_hotspot->title, QString());
        QCOMPARE(m_hotspot->url, QStringLiteral("dQw4w9WgXcQ"));
    } else {
        if (title.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(standIn.requests.size(), 1, 10000);
        QTest::qWait(300);
        if (fields().dataFromVideo)
            QTRY_VERIFY_WITH_TIMEOUT(fields().dataFromVideo->findChildren<QNetworkReply *>().isEmpty(), 10000);
        QCOMPARE(m_hotspot->title, expected);
        QCOMPARE(m_fixture->stack()->count(), 1);
        if (!title.isEmpty())
            QCOMPARE(standIn.requests, QStringList());
    }
    // An answer for another id, or while another link type is set, changes nothing.
    m_panel->receiveTitleFromVideo(QStringLiteral("otherId"), QStringLiteral("Other"));
    QVERIFY(m_hotspot->title != QLatin1String("Other"));
    QVERIFY(m_fixture->undoAllGivesBack(before));
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::YoutubeDataApi, QUrl());
}

void TestHotspotPropertiesWidget::noActiveHotspot()
{
    make(false);
    // A polygon hotspot never gets a title from the video service, whatever arrives.
    auto poly = hotspot(true);
    poly->linkType = HotspotLinkVideo;
    poly->url = QStringLiteral("dQw4w9WgXcQ");
    m_panel->setActiveHotspotElement(poly);
    m_panel->receiveTitleFromVideo(QStringLiteral("dQw4w9WgXcQ"), QStringLiteral("Tube"));
    QVERIFY(poly->title.isEmpty());

    const QString before = m_fixture->text();
    m_panel->setActiveHotspotElement(m_hotspot);
    m_panel->setActiveHotspotElement({});
    // The fields keep their last contents, and edits of them change nothing.
    QCOMPARE(fields().idEdit->text(), QStringLiteral("Point1"));
    retype(fields().idEdit, QStringLiteral("Changed"));
    QTest::mouseClick(m_panel->reuseColumnBox, Qt::LeftButton, {}, QPoint(5, m_panel->reuseColumnBox->height() / 2));
    m_panel->slotPropertyEdited();
    m_panel->slotCustomPropertyValueEdited(QStringLiteral("price"), QStringLiteral("1"));
    m_panel->updateValues();
    QCOMPARE(m_fixture->stack()->count(), 0);
    QCOMPARE(m_hotspot->id, QStringLiteral("Point1"));
    QCOMPARE(m_fixture->text(), before);
}

void TestHotspotPropertiesWidget::goneController()
{
    make(false);
    ZvObjectProjectSPtr project = m_fixture->project;
    m_fixture->controller.reset();
    QVERIFY(!m_panel->project());
    m_panel->updateValues();
    m_panel->slotCustomPropertyValueEdited(QStringLiteral("price"), QStringLiteral("1"));
    QCOMPARE(m_hotspot->customProps.first()->propValue, QStringLiteral("12"));
}

void TestHotspotPropertiesWidget::screenshots_data()
{
    QTest::addColumn<bool>("polygon");
    QTest::addColumn<bool>("dark");
    for (bool polygon : { false, true })
        for (bool dark : { true, false })
            QTest::addRow("%s %s", polygon ? "polygon" : "point", dark ? "dark" : "light") << polygon << dark;
}

void TestHotspotPropertiesWidget::screenshots()
{
    QFETCH(bool, polygon);
    QFETCH(bool, dark);
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    const QPalette light = QApplication::palette();
    if (dark) {
        QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
        QApplication::setPalette(palette);
    }
    make(polygon, 2);
    m_hotspot->title = QStringLiteral("Laces");
    m_hotspot->url = QStringLiteral("https://example.org/shoe");
    m_hotspot->reuseColumn = true;
    m_panel->updateValues();
    QApplication::processEvents();
    const QImage shot = m_panel->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(QDir(qEnvironmentVariable("ZV_SCREENSHOT_DIR"))
                      .filePath(QStringLiteral("hotspotpanel-%1-%2.png")
                                    .arg(polygon ? "polygon" : "point", dark ? "dark" : "light")));
    QApplication::setPalette(light);

    const int lightness = shot.pixelColor(shot.width() - 3, shot.height() - 3).lightness();
    QVERIFY2(dark ? lightness < 100 : lightness > 150, qPrintable(QString::number(lightness)));
    // What the panel shows, read from its widgets.
    QCOMPARE(fields().idEdit->text(), polygon ? QStringLiteral("Poly1") : QStringLiteral("Point1"));
    QCOMPARE(fields().titleEdit->text(), QStringLiteral("Laces"));
    QCOMPARE(fields().urlCombo->currentText(), QStringLiteral("https://example.org/shoe"));
    QVERIFY(m_panel->reuseColumnBox->isChecked());
    QVERIFY(m_panel->reuseRowBox->isVisible());
    QVERIFY(!m_panel->reuseStateBox->isVisible());
    QCOMPARE(fields().customImageEdit->isVisible(), !polygon);
    QCOMPARE(fields().useDefaultColorCheck->isVisible(), polygon);
    QCOMPARE(m_panel->customPropertiesLabel->text(), QStringLiteral("Custom Properties:"));
    // The rows stand in order: the id field above the reuse boxes, those above the separator line.
    const int idY = fields().idEdit->mapTo(m_panel.data(), QPoint()).y();
    const int reuseY = m_panel->reuseColumnBox->mapTo(m_panel.data(), QPoint()).y();
    const int customY = m_panel->customPropertiesLabel->mapTo(m_panel.data(), QPoint()).y();
    QVERIFY(idY < reuseY);
    QVERIFY(reuseY < customY);
    // The checked box is drawn: its indicator differs from the unchecked row box's.
    const qreal ratio = shot.devicePixelRatio();
    auto indicator = [&](QCheckBox *box) {
        const QPoint at = box->mapTo(m_panel.data(), QPoint(0, 0));
        return shot.copy(QRect(at * ratio, QSize(16, box->height()) * ratio));
    };
    QVERIFY(indicator(m_panel->reuseColumnBox) != indicator(m_panel->reuseRowBox));
}

QTEST_MAIN(TestHotspotPropertiesWidget)
#include "tst_hotspotpropertieswidget.moc"
