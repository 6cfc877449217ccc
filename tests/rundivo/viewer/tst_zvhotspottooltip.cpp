// The hotspot tool tip of the viewer and the hotspot list: its rows, its look and the picture
// of a picture link; none for mask polygons.
#include "support/projecttesting.h"

#include "config/zvconfigmaps.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "viewer/zvhotspottooltip.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

// Builds hotspot tool tips with getTooltipWidget and reads them back cell by cell from their grid
// layout, so row and column numbers are part of what is checked. initTestCase runs first and
// leaves the scope and config maps that the other slots work under. The slots share no hotspot or
// widget; the picture test also writes an image to the temporary folder and lets a project find it
// through its base path.
class TestZvHotspotTooltip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void maskPolygonHasNone();
    void tooltip();
    void tooltipPicture();

private:
    QScopedPointer<ProjectTestScope> m_scope;
    // Removed with its contents when the test object is destroyed, so the picture outlives the
    // project that refers to it.
    QTemporaryDir m_dir;
};

void TestZvHotspotTooltip::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initConfigMaps();
    initObjectConfigMaps();
}

void TestZvHotspotTooltip::maskPolygonHasNone()
{
    const ZvObjectElementMaskPoly mask;
    QVERIFY(!getTooltipWidget(&mask, {}));
}

void TestZvHotspotTooltip::tooltip()
{
    ZvObjectElementPolyHotspot hotspot;
    hotspot.title = "Lid";
    hotspot.id = "Poly01";
    hotspot.skinId = "ht_info";
    hotspot.linkType = HotspotLinkPdf;
    hotspot.url = "doc.pdf";
    // Thirty characters is the limit: 30 come back unchanged, while 31 are cut to the first 30 and
    // get three dots, 33 characters in all.
    const QString thirty(30, QLatin1Char('d'));
    for (const QString &description : { thirty, thirty + "e" }) {
        hotspot.description = description;
        QScopedPointer<QWidget> widget(getTooltipWidget(&hotspot, {}));
        auto *frame = qobject_cast<QFrame *>(widget.data());
        QVERIFY(frame);
        QCOMPARE(frame->windowType(), Qt::ToolTip);
        // frameStyle() joins shape and shadow in one number, so this comparison pins both.
        QCOMPARE(frame->frameStyle(), 2);
        auto *grid = qobject_cast<QGridLayout *>(frame->layout());
        QCOMPARE(grid->contentsMargins(), QMargins(5, 5, 5, 5));
        QCOMPARE(grid->spacing(), 5);
        // Title, description, ID, skin ID, link type and link target; without a picture the title
        // is row 0.
        QCOMPARE(grid->rowCount(), 6);
        // Dereferences the item unchecked, so ask only for cells that hold a QLabel.
        const auto cell = [grid](int row, int column) {
            return qobject_cast<QLabel *>(grid->itemAtPosition(row, column)->widget())->text();
        };
        QCOMPARE(cell(0, 0), QStringLiteral("Title:"));
        QCOMPARE(cell(0, 1), QStringLiteral("Lid"));
        QCOMPARE(cell(1, 1), description.size() > 30 ? thirty + "..." : thirty);
        QCOMPARE(cell(2, 0), QStringLiteral("ID:"));
        QCOMPARE(cell(3, 0), QStringLiteral("Skin-ID:"));
        QCOMPARE(cell(4, 0), QStringLiteral("Link Target Type:"));
        QCOMPARE(cell(4, 1), QStringLiteral("PDF"));
        QCOMPARE(cell(5, 1), QStringLiteral("doc.pdf"));
        const QPalette palette = frame->palette();
        QCOMPARE(palette.color(QPalette::Active, QPalette::Window).alpha(), 255);
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText),
                 QApplication::palette().color(QPalette::Inactive, QPalette::ToolTipText));
    }
}

void TestZvHotspotTooltip::tooltipPicture()
{
    // Twice as wide as high, so the 140 x 70 expected below also shows that scaling keeps the
    // proportions.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_dir.filePath("pic.png")));
    auto project = QSharedPointer<ZvObjectProject>::create();
    QVERIFY(project->initFromConfigString(
        QString::fromUtf8(projectXml(QStringLiteral("<basepath>%1</basepath>").arg(m_dir.path())))));
    // The path comes back with a slash at the end although the config text has none.
    QCOMPARE(project->basePath(true), m_dir.path() + "/");

    ZvObjectElementPointHotspot hotspot;
    hotspot.linkType = HotspotLinkImage;
    hotspot.url = "pic.png";
    QScopedPointer<QWidget> widget(getTooltipWidget(&hotspot, project));
    auto *grid = qobject_cast<QGridLayout *>(widget->layout());
    // The picture takes row 0 and pushes the six usual rows down by one.
    QCOMPARE(grid->rowCount(), 7);
    auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(0, 1)->widget());
    QCOMPARE(label->pixmap().size(), QSize(140, 70));
    QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(1, 0)->widget())->text(), QStringLiteral("Title:"));

    // A picture link whose file is missing, or another link type: no picture row.
    hotspot.url = "missing.png";
    // reset() deletes the previous widget and its layout with it, so the grid is fetched anew
    // instead of using the pointer above.
    widget.reset(getTooltipWidget(&hotspot, project));
    QCOMPARE(
        qobject_cast<QLabel *>(qobject_cast<QGridLayout *>(widget->layout())->itemAtPosition(0, 0)->widget())->text(),
        QStringLiteral("Title:"));
    // The file can be found again, so only the link type can keep the picture away.
    hotspot.url = "pic.png";
    hotspot.linkType = HotspotLinkUrl;
    widget.reset(getTooltipWidget(&hotspot, project));
    QCOMPARE(
        qobject_cast<QLabel *>(qobject_cast<QGridLayout *>(widget->layout())->itemAtPosition(0, 0)->widget())->text(),
        QStringLiteral("Title:"));
}

QTEST_MAIN(TestZvHotspotTooltip)
#include "tst_zvhotspottooltip.moc"
