// The hotspot link editor in a grid of the test: rows per hotspot kind and link type, the
// edits it reports (and those it must not), the custom image size and video titles.
#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigmaps.h"
#include "hotspot/zvcommonhspropswidget.h"
#include "media/video/zvvideofile.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "support/apptesting.h"
#include "support/loopbackstandin.h"
#include "system/zvoutsideaddresses.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvvideoidedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// What the editor must never change: the hotspot's fields as text.
QString snapshot(const ZvObjectElementHotspot &hotspot)
{
    QStringList parts{ hotspot.id,
                       hotspot.skinId,
                       hotspot.title,
                       hotspot.description,
                       hotspot.url,
                       hotspot.target,
                       QString::number(hotspot.linkType),
                       QString::number(hotspot.linkSubType) };
    if (auto *point = dynamic_cast<const ZvObjectElementPointHotspot *>(&hotspot))
        parts << point->customImageFile << QString::number(point->width) << QString::number(point->height);
    if (auto *poly = dynamic_cast<const ZvObjectElementPolyHotspot *>(&hotspot))
        parts << QString::number(poly->useDefaultColor) << poly->backgroundColor.name(QColor::HexArgb)
              << poly->borderColor.name(QColor::HexArgb);
    return parts.join(QLatin1Char('|'));
}

QString shownField(ZvCommonHsPropsWidget &editor)
{
    QStringList shown;
    if (!editor.urlCombo->isHidden())
        shown << "urlCombo";
    if (!editor.fileEdit->isHidden())
        shown << "fileEdit";
    if (!editor.videoIdEdit->isHidden())
        shown << "videoIdEdit";
    if (!editor.videoUrlEdit->isHidden())
        shown << "videoUrlEdit";
    return shown.join(',');
}

QString tip(const char *keyword) { return QStringLiteral("Placeholder: $(%1)").arg(QLatin1String(keyword)); }

} // namespace

class TestZvCommonHsPropsWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rows();
    void hotspotKinds();
    void fieldsPerLinkType_data();
    void fieldsPerLinkType();
    void sourceSwitching();
    void switchToVideoWithUnknownSource();
    void tooltips();
    void edits_data();
    void edits();
    void descriptionTyping();
    void updateValuesIsSilent();
    void customImage();
    void customImageSizes_data();
    void customImageSizes();
    void projectGone();
    void videoTitle_data();
    void videoTitle();

private:
    void makeEditor(QSharedPointer<ZvObjectElementHotspot> hotspot);
    QScopedPointer<TestSettingsScope> m_settings;
    QTemporaryDir m_base;
    QSharedPointer<ZvObjectProject> m_project;
    QSharedPointer<ZvObjectElementPointHotspot> m_point;
    QSharedPointer<ZvObjectElementPolyHotspot> m_poly;
    QScopedPointer<QWidget> m_panel;
    QScopedPointer<ZvCommonHsPropsWidget> m_editor;
    int m_rowAfterConstruction = 0;
    int m_rowAfterImage = 0;
};

void TestZvCommonHsPropsWidget::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    initConfigMaps();
    initObjectConfigMaps();
    QVERIFY(m_base.isValid());
}

void TestZvCommonHsPropsWidget::init()
{
    m_project.reset(new ZvObjectProject);
    m_project->setBasePath(m_base.path());
    m_point.reset(new ZvObjectElementPointHotspot);
    m_point->id = "Point01";
    m_point->skinId = "ht_node";
    m_point->title = "Handle";
    m_point->description = "The handle";
    m_point->url = "https://example.org/";
    m_point->target = "_blank";
    m_point->linkType = HotspotLinkUrl;
    m_poly.reset(new ZvObjectElementPolyHotspot);
    m_poly->id = "Poly01";
    m_poly->title = "Lid";
    m_poly->url = "https://example.org/lid";
    m_poly->target = "_self";
    m_poly->useDefaultColor = false;
    m_poly->backgroundColor = QColor(10, 20, 30, 40);
    m_poly->borderColor = QColor(200, 0, 0);
}

void TestZvCommonHsPropsWidget::cleanup()
{
    ZvModalSeam::setHandler({});
    m_editor.reset();
    m_panel.reset();
}

void TestZvCommonHsPropsWidget::makeEditor(QSharedPointer<ZvObjectElementHotspot> hotspot)
{
    m_editor.reset();
    m_panel.reset(new QWidget);
    auto *grid = new QGridLayout(m_panel.data());
    int row = 3; // rows of the panel above
    m_editor.reset(new ZvCommonHsPropsWidget(m_project, grid, row, m_panel.data()));
    m_rowAfterConstruction = row;
    m_editor->addCustomImageEdits(row);
    m_rowAfterImage = row;
    m_editor->setActiveHotspotElement(hotspot);
    m_editor->updateValues();
    m_panel->show();
}

void TestZvCommonHsPropsWidget::rows()
{
    makeEditor(m_point);
    QCOMPARE(m_rowAfterConstruction, 3 + 8);
    QCOMPARE(m_rowAfterImage, 3 + 10);
    auto *grid = static_cast<QGridLayout *>(m_panel->layout());
    QStringList labels;
    for (int row = 3; row < m_rowAfterImage; ++row) {
        QLayoutItem *item = grid->itemAtPosition(row, 0);
        auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
        labels << (label ? label->text() : QString("-"));
    }
    QCOMPARE(labels, (QStringList{ "ID:", "Type:", "Skin-ID:", "Title:", "Description:", "Link Target URL:", "Target:",
                                   "Color:", "Custom Image:", "-" }));
    QCOMPARE(m_editor->parent(), nullptr);
    QCOMPARE(m_editor->idEdit->maximumWidth(), 200);
    QCOMPARE(m_editor->widthSpin->minimum(), 0);
    QCOMPARE(m_editor->widthSpin->maximum(), 10000);
    QCOMPARE(m_editor->heightSpin->maximum(), 10000);
    QStringList targets;
    for (int i = 0; i < m_editor->targetCombo->count(); ++i)
        targets << m_editor->targetCombo->itemText(i);
    QCOMPARE(targets, (QStringList{ "_blank", "_parent", "_self", "_top" }));
    QCOMPARE(m_editor->customImageEdit->filter, QString("Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff *.svg)"));
    QCOMPARE(m_editor->customImageEdit->dialogCaption, QString("Image File"));
    QVERIFY(!QImage(":/images/fileopen.png").isNull());
    QVERIFY(m_editor->fileEdit->browseButton->text().isEmpty());
    // The widgets go with the panel; the editor goes with its owner.
    QPointer<QLineEdit> id = m_editor->idEdit;
    m_panel.reset();
    QVERIFY(id.isNull());
    m_editor.reset();
}

void TestZvCommonHsPropsWidget::hotspotKinds()
{
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    QStringList types;
    for (int i = 0; i < editor.typeCombo->count(); ++i)
        types << editor.typeCombo->itemText(i) + "=" + editor.typeCombo->itemData(i).toString();
    QCOMPARE(types, (QStringList{ "URL=1", "Image=2", "Video=4", "Info=3", "PDF=5" }));
    QVERIFY(editor.skinIdCombo->isVisible());
    QVERIFY(editor.customImageEdit->isVisible());
    QVERIFY(editor.customImageEdit->browseButton->isVisible());
    QVERIFY(!editor.colorLabel->isVisible());
    QVERIFY(!editor.backgroundColorButton->isVisible());
    QVERIFY(!editor.widthSpin->isVisible()); // no custom image yet
    QCOMPARE(editor.skinIdCombo->currentText(), QString("ht_node"));
    QCOMPARE(editor.targetCombo->currentText(), QString("_blank"));
    QCOMPARE(editor.titleEdit->text(), QString("Handle"));
    QCOMPARE(editor.descriptionEdit->text(), QString("The handle"));

    editor.setActiveHotspotElement(m_poly);
    editor.updateValues();
    QCOMPARE(editor.typeCombo->count(), 1);
    QCOMPARE(editor.typeCombo->currentText(), QString("URL"));
    QVERIFY(!editor.skinIdCombo->isVisible());
    QVERIFY(!editor.skinIdLabel->isVisible());
    QVERIFY(!editor.customImageEdit->isVisible());
    QVERIFY(!editor.customImageLabel->isVisible());
    QVERIFY(!editor.widthSpin->isVisible());
    QVERIFY(!editor.resetSizeButton->isVisible());
    QVERIFY(editor.colorLabel->isVisible());
    QVERIFY(editor.borderColorButton->isVisible());
    QVERIFY(!editor.useDefaultColorCheck->isChecked());
    QVERIFY(editor.backgroundColorButton->isEnabled());
    QCOMPARE(editor.backgroundColorButton->color(), QColor(10, 20, 30, 40));
    QCOMPARE(editor.borderColorButton->color(), QColor(200, 0, 0));
    QCOMPARE(editor.targetCombo->currentText(), QString("_self"));

    // "Use Default" takes the colour fields away.
    editor.useDefaultColorCheck->setChecked(true);
    QVERIFY(!editor.backgroundColorButton->isEnabled());
    QVERIFY(!editor.borderLabel->isEnabled());
}

void TestZvCommonHsPropsWidget::fieldsPerLinkType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("urlLabel");
    QTest::addColumn<QString>("targetLabel");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("skinIdPlaceholder");

    const QString image = "Image Files (*.jpg *.jpeg *.png)";
    const QString video = ZvVideoFile::webVideoFilterPlusAll();
    QTest::newRow("url") << 1 << 0 << "Link Target URL:"
                         << "Target:"
                         << "urlCombo"
                         << "Image File" << image << "ht_url";
    QTest::newRow("info") << 3 << 0 << "Link Target URL:"
                          << "Target:"
                          << "urlCombo"
                          << "Image File" << image << "ht_info";
    QTest::newRow("image") << 2 << 0 << "Image File:"
                           << "Target:"
                           << "fileEdit"
                           << "Image File" << image << "ht_image";
    QTest::newRow("pdf") << 5 << 0 << "PDF File:"
                         << "Target / Start Page:"
                         << "fileEdit"
                         << "PDF File"
                         << "PDF Files (*.pdf)"
                         << "ht_pdf";
    QTest::newRow("video file") << 4 << 1 << "Video File:"
                                << "Target:"
                                << "fileEdit"
                                << "Video File" << video << "ht_video_file";
    QTest::newRow("video url") << 4 << 2 << "Video URL:"
                               << "Target:"
                               << "videoUrlEdit"
                               << "Video File" << video << "ht_video_url";
    QTest::newRow("youtube") << 4 << 4 << "YouTube ID:"
                             << "Target:"
                             << "videoIdEdit"
                             << "Video File" << video << "ht_video_youtube";
    QTest::newRow("vimeo") << 4 << 3 << "Vimeo ID:"
                           << "Target:"
                           << "videoIdEdit"
                           << "Video File" << video << "ht_video_vimeo";
    QTest::newRow("unknown") << 0 << 0 << ""
                             << ""
                             << "urlCombo"
                             << "Image File" << image << "";
}

void TestZvCommonHsPropsWidget::fieldsPerLinkType()
{
    QFETCH(int, type);
    QFETCH(int, subType);
    QFETCH(QString, urlLabel);
    QFETCH(QString, targetLabel);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QString, skinIdPlaceholder);

    QVERIFY(ZvVideoFile::webVideoFilterPlusAll().endsWith(";; All Files(*.*)"));
    m_point->linkType = HotspotLinkType(type);
    m_point->linkSubType = HotspotLinkSubType(subType);
    m_point->url = type == 4 && subType >= 3 ? QStringLiteral("76979871") : QStringLiteral("media/thing.bin");
    m_panel.reset();
    QSignalSpy *spy = nullptr;
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    spy = new QSignalSpy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);
    QCOMPARE(editor.urlLabel->text(), urlLabel);
    QCOMPARE(editor.targetLabel->text(), targetLabel);
    QCOMPARE(shownField(editor), field);
    QCOMPARE(!editor.fileEdit->browseButton->isHidden(), field == "fileEdit");
    QCOMPARE(editor.fileEdit->dialogCaption, caption);
    QCOMPARE(editor.fileEdit->filter, filter);
    QCOMPARE(editor.skinIdCombo->lineEdit()->placeholderText(), skinIdPlaceholder);
    QCOMPARE(editor.sourceCombo->isVisible(), type == 4);
    QCOMPARE(editor.sourceLabel->isVisible(), type == 4);
    if (field == "urlCombo") {
        QCOMPARE(editor.urlCombo->currentText(), type == 0 ? QString() : m_point->url);
        QCOMPARE(editor.urlCombo->isEnabled(), type != 0);
    } else if (field == "fileEdit") {
        QCOMPARE(editor.fileEdit->text(), m_point->url);
    } else if (field == "videoIdEdit") {
        QCOMPARE(editor.videoIdEdit->getVideoId(), m_point->url);
        QCOMPARE(int(editor.videoIdEdit->videoType),
                 subType == 3 ? int(ElementVideoTypeVimeo) : int(ElementVideoTypeYoutube));
    } else {
        QCOMPARE(editor.videoUrlEdit->text(), m_point->url);
    }
    QCOMPARE(editor.typeCombo->currentData().toInt(), type == 0 ? 0 : type);
    if (type == 0)
        QCOMPARE(editor.typeCombo->currentIndex(), -1);
    QCOMPARE(spy->count(), 0);
    delete spy;
}

void TestZvCommonHsPropsWidget::sourceSwitching()
{
    m_point->linkType = HotspotLinkVideo;
    m_point->linkSubType = HotspotLinkSubVideoYoutube;
    m_point->url = "dQw4w9WgXcQ";
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);
    QCOMPARE(editor.fileEdit->text(), QString("dQw4w9WgXcQ"));

    // "File" keeps what the file field holds.
    editor.sourceCombo->setCurrentIndex(0);
    QCOMPARE(editor.fileEdit->text(), QString("dQw4w9WgXcQ"));
    QCOMPARE(editor.urlLabel->text(), QString("Video File:"));
    QCOMPARE(shownField(editor), QString("fileEdit"));
    QCOMPARE(editor.skinIdCombo->lineEdit()->placeholderText(), QString("ht_video_file"));
    QCOMPARE(spy.count(), 1);

    // The others empty all three fields.
    for (int index : { 1, 2, 3 }) {
        editor.fileEdit->setFile("x.mp4");
        editor.videoUrlEdit->setText("https://example.org/x.mp4");
        editor.videoIdEdit->setVideoId("abc");
        editor.sourceCombo->setCurrentIndex(index);
        QCOMPARE(editor.fileEdit->text(), QString());
        QCOMPARE(editor.videoUrlEdit->text(), QString());
        QCOMPARE(editor.videoIdEdit->getVideoId(), QString());
    }
    QCOMPARE(spy.count(), 4);
    QCOMPARE(snapshot(*m_point), snapshot(*m_point)); // (sanity)
}

void TestZvCommonHsPropsWidget::switchToVideoWithUnknownSource()
{
    m_point->url = "media/clip.mp4";
    makeEditor(m_point);
    const QString before = snapshot(*m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    editor.sourceCombo->blockSignals(true);
    editor.sourceCombo->setCurrentIndex(2);
    editor.sourceCombo->blockSignals(false);
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);
    editor.typeCombo->setCurrentIndex(editor.typeCombo->findData(int(HotspotLinkVideo)));
    QCOMPARE(editor.sourceCombo->currentText(), QString("File"));
    QCOMPARE(editor.fileEdit->text(), QString());
    QCOMPARE(editor.urlLabel->text(), QString("Video File:"));
    QCOMPARE(editor.skinIdCombo->lineEdit()->placeholderText(), QString("ht_video_file"));
    QVERIFY(editor.sourceCombo->isVisible());
    // One change of the user, one report.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(snapshot(*m_point), before);

    editor.typeCombo->setCurrentIndex(editor.typeCombo->findData(int(HotspotLinkPdf)));
    QCOMPARE(editor.targetLabel->text(), QString("Target / Start Page:"));
    QVERIFY(!editor.sourceCombo->isVisible());
    QCOMPARE(spy.count(), 2);
}

void TestZvCommonHsPropsWidget::tooltips()
{
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    QCOMPARE(editor.idEdit->toolTip(), tip("hid"));
    QCOMPARE(editor.skinIdCombo->toolTip(), tip("hSid"));
    QCOMPARE(editor.titleEdit->lineEdit->toolTip(), tip("hs"));
    QCOMPARE(editor.urlCombo->toolTip(), tip("hu"));
    QCOMPARE(editor.fileEdit->toolTip(), tip("hu"));
    QCOMPARE(editor.videoIdEdit->toolTip(), tip("hu"));
    QCOMPARE(editor.videoUrlEdit->toolTip(), tip("hu"));
    QCOMPARE(editor.targetCombo->toolTip(), tip("ht"));
    QCOMPARE(editor.customImageEdit->toolTip(), tip("hc"));
    QCOMPARE(editor.descriptionEdit->toolTip(), QString());
    QCOMPARE(editor.descriptionEdit->plainTextEdit->toolTip(), QString());
}

void TestZvCommonHsPropsWidget::edits_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("emitted");
    QTest::newRow("id unchanged") << "id same" << 0;
    QTest::newRow("id changed") << "id new" << 1;
    QTest::newRow("skin id unchanged") << "skinid same" << 0;
    QTest::newRow("skin id changed") << "skinid new" << 1;
    QTest::newRow("title unchanged") << "title same" << 0;
    QTest::newRow("title changed") << "title new" << 1;
    QTest::newRow("url list's line edit unchanged") << "urledit same" << 1;
    QTest::newRow("url list unchanged") << "urlcombo same" << 0;
    QTest::newRow("target picked") << "target pick" << 1;
    QTest::newRow("target's line edit unchanged") << "targetedit same" << 1;
    QTest::newRow("target list unchanged") << "targetcombo same" << 0;
    QTest::newRow("file unchanged") << "file same" << 0;
    QTest::newRow("file changed") << "file new" << 1;
    QTest::newRow("video id unchanged") << "videoid same" << 0;
    QTest::newRow("video id changed") << "videoid new" << 1;
    QTest::newRow("video url unchanged") << "videourl same" << 0;
    QTest::newRow("video url changed") << "videourl new" << 1;
    QTest::newRow("type") << "type" << 1;
    QTest::newRow("width") << "width" << 1;
    QTest::newRow("reset") << "reset" << 1;
    QTest::newRow("direct call") << "direct" << 1;
}

void TestZvCommonHsPropsWidget::edits()
{
    QFETCH(QString, action);
    QFETCH(int, emitted);
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    const QString before = snapshot(*m_point);
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);
    const bool changed = action.endsWith(" new");

    auto retype = [changed](QLineEdit *edit) {
        edit->setFocus();
        if (changed) {
            edit->selectAll();
            QTest::keyClicks(edit, "Other");
        }
        QTest::keyClick(edit, Qt::Key_Return);
    };
    if (action.startsWith("id"))
        retype(editor.idEdit);
    else if (action.startsWith("skinid"))
        retype(editor.skinIdCombo->lineEdit());
    else if (action.startsWith("title"))
        retype(editor.titleEdit->lineEdit);
    else if (action == "urledit same")
        retype(editor.urlCombo->lineEdit());
    else if (action == "urlcombo same")
        QMetaObject::invokeMethod(editor.urlCombo, "currentIndexChanged", Q_ARG(int, 0));
    else if (action == "target pick")
        editor.targetCombo->setCurrentIndex(3);
    else if (action == "targetedit same")
        retype(editor.targetCombo->lineEdit());
    else if (action == "targetcombo same")
        QMetaObject::invokeMethod(editor.targetCombo, "currentIndexChanged", Q_ARG(int, 0));
    else if (action.startsWith("file")) {
        m_point->linkType = HotspotLinkImage;
        m_point->url = "pic.png";
        editor.updateValues();
        if (changed)
            editor.fileEdit->setFile("other.png");
        emit editor.fileEdit->editingFinished();
    } else if (action.startsWith("videoid")) {
        m_point->linkType = HotspotLinkVideo;
        m_point->linkSubType = HotspotLinkSubVideoYoutube;
        m_point->url = "dQw4w9WgXcQ";
        editor.updateValues();
        if (changed)
            editor.videoIdEdit->setVideoId("abcdefghijk");
        emit editor.videoIdEdit->editingFinished();
    } else if (action.startsWith("videourl")) {
        m_point->linkType = HotspotLinkVideo;
        m_point->linkSubType = HotspotLinkSubVideoUrl;
        m_point->url = "https://example.org/v.mp4";
        editor.updateValues();
        retype(editor.videoUrlEdit);
    } else if (action == "type")
        editor.typeCombo->setCurrentIndex(editor.typeCombo->findData(int(HotspotLinkInfo)));
    else if (action == "width") {
        editor.widthSpin->setValue(12);
    } else if (action == "reset")
        editor.resetSizeButton->click();
    else if (action == "direct")
        editor.slotPropertyEdited();
    QCOMPARE(spy.count(), emitted);
    // The editor never writes the hotspot.
    if (!action.startsWith("file") && !action.startsWith("video"))
        QCOMPARE(snapshot(*m_point), before);

    // Without an active hotspot nothing is reported.
    editor.setActiveHotspotElement({});
    editor.slotPropertyEdited();
    QCOMPARE(spy.count(), emitted);
}

void TestZvCommonHsPropsWidget::descriptionTyping()
{
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    const QString before = snapshot(*m_point);
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);
    editor.descriptionEdit->plainTextEdit->setFocus();
    editor.descriptionEdit->plainTextEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.descriptionEdit->plainTextEdit, "!?.");
    QCOMPARE(spy.count(), 3);
    QCOMPARE(editor.descriptionEdit->text(), QString("The handle!?."));
    QCOMPARE(snapshot(*m_point), before);

    // Back to the stored text with the cursor inside: updateValues leaves the field alone.
    QTest::keyClick(editor.descriptionEdit->plainTextEdit, Qt::Key_Backspace);
    QTest::keyClick(editor.descriptionEdit->plainTextEdit, Qt::Key_Backspace);
    QTest::keyClick(editor.descriptionEdit->plainTextEdit, Qt::Key_Backspace);
    QCOMPARE(spy.count(), 5); // the last one brought it back to the stored text
    QTextCursor cursor = editor.descriptionEdit->plainTextEdit->textCursor();
    cursor.setPosition(4);
    editor.descriptionEdit->plainTextEdit->setTextCursor(cursor);
    editor.updateValues();
    QCOMPARE(editor.descriptionEdit->plainTextEdit->textCursor().position(), 4);
    QCOMPARE(spy.count(), 5);
}

void TestZvCommonHsPropsWidget::updateValuesIsSilent()
{
    m_point->linkType = HotspotLinkVideo;
    m_point->linkSubType = HotspotLinkSubVideoVimeo;
    m_point->url = "76979871";
    m_point->customImageFile = "marker.png";
    m_point->width = 30;
    m_point->height = 20;
    m_point->description = "<!-- /md -->**marked**";
    makeEditor(m_poly);
    ZvCommonHsPropsWidget &editor = *m_editor;
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);
    const QString pointBefore = snapshot(*m_point);
    const QString polyBefore = snapshot(*m_poly);
    for (int round = 0; round < 2; ++round) {
        editor.setActiveHotspotElement(m_point);
        editor.updateValues();
        QCOMPARE(editor.widthSpin->value(), 30);
        QVERIFY(editor.widthSpin->isVisible());
        QCOMPARE(editor.customImageEdit->baseFolder, m_project->basePath(true));
        QCOMPARE(editor.descriptionEdit->text(), m_point->description);
        editor.setActiveHotspotElement(m_poly);
        editor.updateValues();
        QVERIFY(!editor.widthSpin->isVisible());
    }
    QCOMPARE(spy.count(), 0);
    QCOMPARE(snapshot(*m_point), pointBefore);
    QCOMPARE(snapshot(*m_poly), polyBefore);
}

void TestZvCommonHsPropsWidget::customImage()
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    const QString path = m_base.filePath("marker.png");
    QVERIFY(picture.save(path));
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    const QString before = snapshot(*m_point);
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);

    QStringList dialogs;
    ZvModalSeam::setHandler([&](QDialog *shown) {
        auto *chooser = qobject_cast<QFileDialog *>(shown);
        dialogs << chooser->windowTitle() + "|" + chooser->nameFilters().join(";;");
        chooser->selectFile(path);
        return int(QDialog::Accepted);
    });
    editor.customImageEdit->browseButton->click();
    QCOMPARE(dialogs, QStringList{ "Image File|Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff *.svg)" });
    QCOMPARE(editor.customImageEdit->text(), QString("marker.png"));
    QCOMPARE(editor.widthSpin->value(), 300);
    QCOMPARE(editor.heightSpin->value(), 200);
    QCOMPARE(spy.count(), 1);

    // A manual change, then Reset.
    editor.widthSpin->setValue(17);
    QCOMPARE(spy.count(), 2);
    editor.resetSizeButton->click();
    QCOMPARE(editor.widthSpin->value(), 300);
    QCOMPARE(editor.heightSpin->value(), 200);
    QCOMPARE(spy.count(), 3);

    // Dropped.
    editor.widthSpin->setValue(1);
    editor.heightSpin->setValue(1);
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.customImageEdit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.customImageEdit, &drop);
    QCOMPARE(editor.widthSpin->value(), 300);
    QCOMPARE(editor.heightSpin->value(), 200);
    QCOMPARE(spy.count(), 6);
    QCOMPARE(snapshot(*m_point), before);
}

void TestZvCommonHsPropsWidget::customImageSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("fields");
    QTest::newRow("svg view box") << "shape.svg"
                                  << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 80\" "
                                                "width=\"12\" height=\"8\"><rect width=\"5\" height=\"5\"/></svg>")
                                  << QSize(120, 80) << QSize(120, 80);
    QTest::newRow("undecodable") << "broken.png" << QByteArray("not a picture") << QSize(0, 0) << QSize(0, 0);
    QTest::newRow("missing") << "missing.png" << QByteArray() << QSize(-1, -1) << QSize(7, 9);
    QTest::newRow("empty name") << "" << QByteArray() << QSize(-1, -1) << QSize(7, 9);
}

void TestZvCommonHsPropsWidget::customImageSizes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    QFETCH(QSize, fields);
    if (!content.isEmpty())
        QVERIFY(writeTestFile(m_base.filePath(name), content));
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    editor.widthSpin->setValue(7);
    editor.heightSpin->setValue(9);
    editor.customImageEdit->setText(name);
    QCOMPARE(editor.getCustomImageSize(), size);
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalPropertyEdited);
    editor.takeImageSize();
    QCOMPARE(QSize(editor.widthSpin->value(), editor.heightSpin->value()), fields);
    QCOMPARE(spy.count(), 1); // reported in every case
}

void TestZvCommonHsPropsWidget::projectGone()
{
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(m_base.filePath("small.png")));
    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    editor.customImageEdit->setText("small.png");
    QCOMPARE(editor.getCustomImageSize(), QSize(30, 20));
    m_project.reset();
    QCOMPARE(editor.getCustomImageSize(), QSize(-1, -1));
    editor.idEdit->setText("changed");
    editor.updateValues(); // does nothing
    QCOMPARE(editor.idEdit->text(), QString("changed"));
    int row = 20;
    ZvCommonHsPropsWidget late({}, static_cast<QGridLayout *>(m_panel->layout()), row, m_panel.data());
    QCOMPARE(row, 28);
    late.addCustomImageEdits(row);
    QCOMPARE(row, 28);
    QVERIFY(!late.customImageEdit);
}

void TestZvCommonHsPropsWidget::videoTitle_data()
{
    QTest::addColumn<bool>("youtube");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::newRow("vimeo") << false << "76979871" << 200 << "Demo";
    QTest::newRow("youtube") << true << "dQw4w9WgXcQ" << 200 << "Tube";
    QTest::newRow("failed") << false << "76979871" << 500 << "";
    QTest::newRow("id with a tail") << true << "abc123&t=42" << 200 << "";
}

void TestZvCommonHsPropsWidget::videoTitle()
{
    QFETCH(bool, youtube);
    QFETCH(QString, id);
    QFETCH(int, status);
    QFETCH(QString, title);
    StandIn standIn;
    QVERIFY(standIn.isListening());
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::YoutubeDataApi, standIn.base()));
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoDataApi, standIn.base()));
    QSettings().setValue("general/youtubeapikey", "AIzaTestKey_0123456789-abcdefghijklmnop");
    standIn.answers["/api/v2/video/76979871.json"] = { StandIn::Answer{ status, "[{\"id\":7,\"title\":\"Demo\"}]" } };
    standIn.answers["/youtube/v3/videos"] = { StandIn::Answer{
        status, "{\"items\":[{\"id\":\"x\",\"snippet\":{\"title\":\"Tube\"}}]}" } };

    makeEditor(m_point);
    ZvCommonHsPropsWidget &editor = *m_editor;
    QSignalSpy spy(&editor, &ZvCommonHsPropsWidget::signalTitleFromVideo);
    editor.requestDataFromVideo(id, youtube);
    QVERIFY(editor.dataFromVideo);
    if (title.isEmpty()) {
        QTest::qWait(300);
        QTRY_VERIFY_WITH_TIMEOUT(editor.dataFromVideo->findChildren<QNetworkReply *>().isEmpty(), 10000);
        QCOMPARE(spy.count(), 0);
        if (id.contains('&'))
            QCOMPARE(standIn.requests, QStringList());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
        QCOMPARE(spy.first().at(0).toString(), id);
        QCOMPARE(spy.first().at(1).toString(), title);
        // A second request reuses the fetcher.
        ZvDataFromVideo *fetcher = editor.dataFromVideo.get();
        editor.requestDataFromVideo(id, youtube);
        QCOMPARE(editor.dataFromVideo.get(), fetcher);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 10000);
    }
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::YoutubeDataApi, QUrl());
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoDataApi, QUrl());
}

QTEST_MAIN(TestZvCommonHsPropsWidget)
#include "tst_zvcommonhspropswidget.moc"
