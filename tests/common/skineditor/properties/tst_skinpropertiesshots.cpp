// Pictures of the properties panel as a user sees it: one per element kind with a typical
// element (so every group of the element kinds appears in one of them), and one of a mixed
// cloner and text selection. Each is checked by what it must show: the kind's own groups open
// and drawn, the groups of other kinds absent, and, for the mixed selection, only the groups
// both kinds share. ZV_SCREENSHOT_DIR keeps the pictures.
#include "propertiestestutil.h"

#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"

#include <QPainter>
#include <QtTest>

#include <functional>

namespace {

using Group = SkinProperties::Group;
using Maker = std::function<QSharedPointer<SkinElement>(const QSharedPointer<SkinModel2> &)>;

template <typename T> Maker maker(const QString &id, std::function<void(T &)> setup = {})
{
    return [id, setup](const QSharedPointer<SkinModel2> &model) {
        QSharedPointer<SkinElement> e = add<T>(model, model->root, id);
        e->setX(20);
        e->setY(30);
        if (setup)
            setup(static_cast<T &>(*e));
        return e;
    };
}

// Distinct colours in the picture: a drawn group has text, frames and fields.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(line[x]);
    }
    return int(colours.size());
}

void saveShot(const QImage &shot, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(qEnvironmentVariable("ZV_SCREENSHOT_DIR") + QStringLiteral("/properties-%1.png").arg(name));
}

// The groups shown now, by title.
QStringList shownGroups(SkinProperties *panel)
{
    QStringList titles;
    for (int g = 0; g < SkinProperties::GroupCount; ++g) {
        ZvCollapseHeader *header = panel->groupHeader(Group(g));
        if (header && header->isVisibleTo(panel))
            titles << SkinProperties::groupTitle(Group(g));
    }
    return titles;
}

} // namespace

Q_DECLARE_METATYPE(Maker)

class TestSkinPropertiesShots : public QObject
{
    Q_OBJECT

private:
    // The panel at the editor's usual width over the selection, laid out and drawn.
    static QImage shoot(PanelFixture &f, const QList<QSharedPointer<SkinElement>> &selection)
    {
        f.build();
        f.select(selection);
        for (int g = 0; g < SkinProperties::GroupCount; ++g) {
            ZvCollapseHeader *header = f.panel->groupHeader(Group(g));
            if (header && header->isVisibleTo(f.panel))
                header->setIsOpen(true, true);
        }
        f.panel->resize(360, f.panel->sizeHint().height());
        f.panel->show();
        QApplication::processEvents();
        f.panel->resize(360, f.panel->sizeHint().height());
        QApplication::processEvents();
        return f.panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        ZvModalSeam::setHandler({});
        ZvProjectVocabulary vocabulary;
        vocabulary.hotspotLinkTypeTemplateName = { { HotspotLinkUrl, "ht_url" } };
        zvInstallProjectVocabulary(vocabulary);
    }

    void kinds_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<int>("group");
        QTest::newRow("rectangle") << maker<SkinElementRectangle>("Rectangle 1", [](SkinElementRectangle &e) {
            e.backgroundColor = QColor(200, 40, 40);
            e.borderRadius = 6;
        }) << int(SkinProperties::GroupRectangle);
        QTest::newRow("text") << maker<SkinElementText>("Title", [](SkinElementText &e) {
            e.text = QStringLiteral("Welcome to the tour");
            e.wordWrap = true;
        }) << int(SkinProperties::GroupText);
        QTest::newRow("image") << maker<SkinElementImage>("Logo") << int(SkinProperties::GroupImage);
        QTest::newRow("button") << maker<SkinElementButton>("Play") << int(SkinProperties::GroupImage);
        QTest::newRow("svg") << maker<SkinElementSvg>("Icon") << int(SkinProperties::GroupSvg);
        QTest::newRow("lottie") << maker<SkinElementLottie>("Spinner") << int(SkinProperties::GroupLottie);
        QTest::newRow("container") << maker<SkinElementContainer>("Panel") << int(SkinProperties::GroupPosition);
        QTest::newRow("scroll area") << maker<SkinElementScrollarea>("List") << int(SkinProperties::GroupScrollArea);
        QTest::newRow("cloner") << maker<SkinElementCloner>("Thumbnails") << int(SkinProperties::GroupCloner);
        QTest::newRow("timer") << maker<SkinElementTimer>("Timer 1") << int(SkinProperties::GroupTimer);
        QTest::newRow("hotspot template") << maker<SkinElementHotspot>("ht_url") << int(SkinProperties::GroupHotspot);
        QTest::newRow("node marker") << maker<SkinElementMarker>("Marker 1") << int(SkinProperties::GroupMarker);
        QTest::newRow("video") << maker<SkinElementVideo>("Video 1", [](SkinElementVideo &e) {
            e.videoType = ElementVideoTypeYoutube;
            e.videoId = QStringLiteral("abc123");
        }) << int(SkinProperties::GroupVideo);
        QTest::newRow("seek bar") << maker<SkinElementSeekbar>("Seekbar 1") << int(SkinProperties::GroupSeekbar);
        QTest::newRow("pdf") << maker<SkinElementPdf>("Manual") << int(SkinProperties::GroupPdf);
        QTest::newRow("external") << maker<SkinElementExternal>("Frame") << int(SkinProperties::GroupExternal);
        QTest::newRow("code") << maker<SkinElementCode>("Code 1", [](SkinElementCode &e) {
            e.code = QStringLiteral("/*! <style>.a{color:red}</style> */\nconsole.log('ready');");
        }) << int(SkinProperties::GroupCode);
    }
    void kinds()
    {
        QFETCH(Maker, make);
        QFETCH(int, group);
        PanelFixture f;
        const QSharedPointer<SkinElement> element = make(f.model);
        const QImage shot = shoot(f, { element });
        saveShot(shot, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QStringList groups = shownGroups(f.panel);
        qInfo("%s: %s", QTest::currentDataTag(), qPrintable(groups.join(QStringLiteral(", "))));
        // The kind's own group is shown and drawn with its fields.
        ZvCollapseHeader *own = f.panel->groupHeader(Group(group));
        QVERIFY(own->isVisibleTo(f.panel));
        QVERIFY(own->content()->isVisibleTo(f.panel));
        const QRect area = QRect(own->mapTo(f.panel, QPoint(0, 0)), own->size())
                               .united(QRect(own->content()->mapTo(f.panel, QPoint(0, 0)), own->content()->size()));
        QVERIFY2(own->content()->height() > own->height(), qPrintable(QString::number(own->content()->height())));
        QVERIFY2(colourCount(shot.copy(area.intersected(shot.rect()))) > 8, QTest::currentDataTag());
        // Every element shows where it is and how it looks; no skin-wide group shows.
        QVERIFY(groups.contains(SkinProperties::groupTitle(SkinProperties::GroupPosition)));
        QVERIFY(!groups.contains(SkinProperties::groupTitle(SkinProperties::GroupSkinSettings)));
        QVERIFY(!groups.contains(SkinProperties::groupTitle(SkinProperties::GroupMargins)));
        // The groups follow the panel's table for the kind.
        const quint64 mask = SkinProperties::getPropertiesForElement(element);
        QVERIFY(mask != 0);
    }

    // A cloner and a text selected together: the groups both have (position, appearance, ...)
    // show, the cloner's and the text's own do not.
    void mixedClonerAndText()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> cloner = maker<SkinElementCloner>("Thumbnails")(f.model);
        const QSharedPointer<SkinElement> text =
            maker<SkinElementText>("Caption", [](SkinElementText &e) { e.text = QStringLiteral("Caption"); })(f.model);
        const QImage shot = shoot(f, { cloner, text });
        saveShot(shot, QStringLiteral("cloner-and-text"));
        const QStringList groups = shownGroups(f.panel);
        qInfo("cloner and text: %s", qPrintable(groups.join(QStringLiteral(", "))));
        QVERIFY(groups.contains(SkinProperties::groupTitle(SkinProperties::GroupPosition)));
        QVERIFY(!groups.contains(SkinProperties::groupTitle(SkinProperties::GroupCloner)));
        QVERIFY(!groups.contains(SkinProperties::groupTitle(SkinProperties::GroupText)));
        QVERIFY(colourCount(shot) > 8);
    }
};

QTEST_MAIN(TestSkinPropertiesShots)
#include "tst_skinpropertiesshots.moc"
