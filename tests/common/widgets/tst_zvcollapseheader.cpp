/*
 * Drives a collapsible header with synthetic mouse events and direct calls, alone and inside a
 * properties panel, and checks open state, solo state, signals, frame style and painted pixels.
 * The Group fixture shows a header above its content and logs three signals as text in one list,
 * so their order can be compared as well. Settings and layout direction are shared by the whole
 * process, which is why init() resets both before each test. The panel tests check that open
 * states are written when the panel is destroyed and that solo mode reaches every header.
 */
#include "support/widgetstesting.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvpropspanel.h"

#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A header above its content in a shown window, 300 pixels wide.
struct Group
{
    QWidget window;
    ZvCollapseHeader *header = nullptr;
    QWidget *content = nullptr;
    QStringList signalsSeen;

    // With withContent false, content stays null and the header is built with null. contentShown()
    // dereferences content, so it must not be called on such a group.
    explicit Group(bool withContent = true)
    {
        window.setFixedWidth(300);
        auto *layout = new QVBoxLayout(&window);
        if (withContent)
            content = new QWidget;
        header = new ZvCollapseHeader(QStringLiteral("Group"), content, &window);
        layout->addWidget(header);
        if (content) {
            // A bare QWidget has no size hint, so the minimum height reserves room for it below
            // the header.
            content->setMinimumHeight(20);
            layout->addWidget(content);
        }
        // The lambdas capture this, so a Group has to stay at its address. Its QWidget member
        // already rules out copying.
        QObject::connect(header, &ZvCollapseHeader::toggled,
                         [this](bool v) { signalsSeen << QStringLiteral("toggled %1").arg(v ? "true" : "false"); });
        QObject::connect(header, &ZvCollapseHeader::toggleSoloMode,
                         [this](bool v) { signalsSeen << QStringLiteral("solo %1").arg(v ? "true" : "false"); });
        QObject::connect(header, &ZvCollapseHeader::toggleAllOpen,
                         [this](bool v) { signalsSeen << QStringLiteral("all %1").arg(v ? "true" : "false"); });
        window.show();
    }
    // isVisibleTo() ignores whether the window itself is on screen, so the answer does not depend
    // on the window system having mapped it yet.
    bool contentShown() const { return content->isVisibleTo(&window); }
    // Lies inside the 12 by 12 square from x = w - 20, y = 6 where grabs() looks for the solo
    // icon. That holds for left-to-right layout; mirrored, the icon is at the left.
    QPoint soloPoint() const { return QPoint(header->width() - 14, 12); }
};

// QFrame::frameStyle() returns shape and shadow joined by OR, so this builds the number to compare
// it with.
int frame(QFrame::Shape shape, QFrame::Shadow shadow) { return int(shape) | int(shadow); }

// True when some pixel of the rectangle differs from the reference colour.
bool drawnIn(const QImage &image, const QRect &rect, QRgb background)
{
    // QRect::bottom() and right() are inclusive, hence <=. The rectangle must lie within the
    // image.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

class TestZvCollapseHeader : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }
    void init()
    {
        // panelKeepsOpenGroups() leaves saved open states behind, and a later panel with the same
        // group names would start from them.
        QSettings().clear();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void openingAndShowing()
    {
        Group group;
        QCOMPARE(group.header->height(), 25);
        // Closing hides the content even with false as the second argument. Opening with false
        // changes the state alone, and the content waits for setVisible(true).
        group.header->setIsOpen(false, false);
        QVERIFY(!group.contentShown());
        group.header->setIsOpen(true, false);
        QVERIFY(group.header->isOpen());
        QVERIFY(!group.contentShown());
        // The header is visible already; the call still has to bring the content in line with the
        // open state.
        group.header->setVisible(true);
        QVERIFY(group.contentShown());
        group.header->setIsOpen(false, false);
        group.header->setIsOpen(true, true);
        QVERIFY(group.contentShown());
        group.header->setVisible(false);
        QVERIFY(!group.contentShown());
        // Closed while the header is hidden, so showing the header again must not bring the
        // content back.
        group.header->setIsOpen(false, true);
        group.header->setVisible(true);
        QVERIFY(!group.contentShown());
        // Neither setIsOpen() nor setVisible() emits a signal; the clicks below do.
        QVERIFY(group.signalsSeen.isEmpty());
    }

    void clicks_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("solo");
        // Held as int and turned back into Qt::KeyboardModifiers in clicks(). Qt::ControlModifier
        // is the Command key on macOS, hence the row names.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("onSoloIcon");
        QTest::addColumn<bool>("openAfter");
        QTest::addColumn<bool>("soloAfter");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::newRow("plain click closes")
            << true << false << 0 << false << false << false << QStringList{ "toggled false" };
        QTest::newRow("plain click opens")
            << false << false << 0 << false << true << false << QStringList{ "toggled true" };
        // A Command-click changes nothing in the header itself. It emits toggleAllOpen with the
        // opposite of its open state: open gives "all false", closed gives "all true".
        QTest::newRow("Command-click on an open header")
            << true << false << int(Qt::ControlModifier) << false << true << false << QStringList{ "all false" };
        // Command wins over the icon: the press lands on it, yet solo mode stays on and no solo
        // signal is emitted.
        QTest::newRow("Command-click on a closed header")
            << false << true << int(Qt::ControlModifier) << true << false << true << QStringList{ "all true" };
        // The icon flips solo mode and leaves the header open, with the solo signal first. The
        // next row starts open and still emits "toggled true", so the icon never closes it.
        QTest::newRow("solo icon of a closed header")
            << false << false << 0 << true << true << true << QStringList{ "solo true", "toggled true" };
        QTest::newRow("solo icon in solo mode")
            << true << true << 0 << true << true << false << QStringList{ "solo false", "toggled true" };
        // An Option-click away from the icon flips both solo mode and the open state, so an open
        // header with solo on ends closed with solo off.
        QTest::newRow("Option-click, solo off") << false << false << int(Qt::AltModifier) << false << true << true
                                                << QStringList{ "solo true", "toggled true" };
        QTest::newRow("Option-click, solo on, open") << true << true << int(Qt::AltModifier) << false << false << false
                                                     << QStringList{ "solo false", "toggled false" };
        QTest::newRow("Option-click, solo on, closed") << false << true << int(Qt::AltModifier) << false << true
                                                       << false << QStringList{ "solo false", "toggled true" };
    }
    void clicks()
    {
        QFETCH(bool, open);
        QFETCH(bool, solo);
        QFETCH(int, modifiers);
        QFETCH(bool, onSoloIcon);
        QFETCH(bool, openAfter);
        QFETCH(bool, soloAfter);
        QFETCH(QStringList, signalsSeen);
        Group group;
        // Both setters run before the press and must emit nothing, or signalsSeen would hold extra
        // entries.
        group.header->setIsOpen(open, true);
        group.header->setSoloMode(solo);
        const QPoint at = onSoloIcon ? group.soloPoint() : QPoint(60, 12);
        // The header acts on the press, so state and signals are compared while the button is
        // still down.
        QTest::mousePress(group.header, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), at);
        QCOMPARE(group.signalsSeen, signalsSeen);
        QCOMPARE(group.header->isOpen(), openAfter);
        QCOMPARE(group.header->soloMode(), soloAfter);
        QCOMPARE(group.contentShown(), openAfter);
        if (!(modifiers & Qt::ControlModifier))
            QCOMPARE(group.header->frameStyle(), frame(QFrame::Panel, QFrame::Sunken));
        QTest::mouseRelease(group.header, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), at);
        // The frame is flat for a closed header in solo mode and raised otherwise. "Command-click
        // on a closed header" ends closed with solo on, so Plain; "Option-click, solo on, open"
        // ends closed with solo off, so Raised.
        const bool flat = soloAfter && !openAfter;
        QCOMPARE(group.header->frameStyle(), frame(QFrame::Panel, flat ? QFrame::Plain : QFrame::Raised));
    }

    void withoutContentStillToggles()
    {
        Group group(false);
        // A new header starts open, so the first click reports "toggled false".
        QTest::mouseClick(group.header, Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
        QVERIFY(!group.header->isOpen());
        QCOMPARE(group.signalsSeen, QStringList{ "toggled false" });
    }

    void frameStyles()
    {
        Group group;
        const int raised = frame(QFrame::Panel, QFrame::Raised);
        group.header->setIsOpen(false, true);
        QCOMPARE(group.header->frameStyle(), raised);
        // The frame follows a mode change at once, without a click, and returns to raised when the
        // header opens.
        group.header->setSoloMode(true);
        QCOMPARE(group.header->frameStyle(), frame(QFrame::Panel, QFrame::Plain));
        group.header->setIsOpen(true, true);
        QCOMPARE(group.header->frameStyle(), raised);
        QCOMPARE(group.header->lineWidth(), 1);
    }

    void soloTooltip()
    {
        Group group;
        QVERIFY(QTest::qWaitForWindowExposed(&group.window));
        QTest::mouseMove(group.header, group.soloPoint());
        // The tooltip may appear or vanish after the move event has returned, so both checks poll.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Toggle Solo Mode"));
        QTest::mouseMove(group.header, QPoint(60, 12));
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void grabs_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void grabs()
    {
        QFETCH(bool, rightToLeft);
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        Group group;
        ZvCollapseHeader *header = group.header;
        const int w = header->width();
        header->setIsOpen(false, true);
        // RGB32 pixels are opaque, so drawnIn() compares colour alone.
        QImage image = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The reference is taken near the top centre, below the one-pixel frame line and away from
        // arrow, title and icon.
        const QRgb background = image.pixel(w / 2, 2);
        // Mirroring columns 5 to 16 in a header w wide gives w - 17 to w - 6.
        const QRect arrow(rightToLeft ? w - 17 : 5, 6, 12, 12);
        const QRect otherSide(rightToLeft ? 5 : w - 17, 6, 12, 12);
        QVERIFY(drawnIn(image, arrow, background));
        QVERIFY(!drawnIn(image, otherSide, background));
        // Closed: the triangle points to the reading direction's end.
        const QRect tip(arrow.left() + (rightToLeft ? 1 : 9), arrow.top() + 1, 2, 2);
        // Both samples sit near the top edge of the arrow square. A sideways triangle is bare
        // there at its tip and filled at its base: left to right, columns 9 and 10 are bare, 2 and
        // 3 filled.
        const QRect base(arrow.left() + (rightToLeft ? 8 : 2), arrow.top() + 1, 2, 2);
        QVERIFY(!drawnIn(image, tip, background));
        QVERIFY(drawnIn(image, base, background));
        // Open: it points down.
        header->setIsOpen(true, true);
        image = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Pointing down, the triangle is wide at the top and leaves the lower left corner bare.
        QVERIFY(drawnIn(image, QRect(arrow.left() + 2, arrow.top() + 2, 8, 2), background));
        QVERIFY(!drawnIn(image, QRect(arrow.left() + 1, arrow.top() + 9, 2, 2), background));
        // The title is drawn; the solo icon only while the pointer is over the header.
        QVERIFY(drawnIn(image, QRect(rightToLeft ? w - 120 : 25, 6, 95, 14), background));
        const QRect soloRect(rightToLeft ? 8 : w - 20, 6, 12, 12);
        QVERIFY(!drawnIn(image, soloRect, background));
        // Sent straight to the header, so the hover state is set before the next grab and the real
        // pointer plays no part.
        QEnterEvent enter(QPointF(60, 12), QPointF(60, 12), header->mapToGlobal(QPointF(60, 12)));
        QApplication::sendEvent(header, &enter);
        image = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(drawnIn(image, soloRect, background));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(header, &leave);
        image = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!drawnIn(image, soloRect, background));
    }

    void panelKeepsOpenGroups()
    {
        QCOMPARE(ZvPropsPanel::openStateKey(QStringLiteral("Project Dimensions")),
                 QStringLiteral("mainwindow/savedPropsPanelOpen/Project_Dimensions"));
        const QString key = ZvPropsPanel::openStateKey(QStringLiteral("Project Dimensions"));
        {
            // The block ends the panel's life, and its destruction is what writes the open states.
            ZvPropsPanel panel;
            auto *header = new ZvCollapseHeader(QStringLiteral("Project Dimensions"), nullptr, &panel);
            auto *other = new ZvCollapseHeader(QStringLiteral("Output"), nullptr, &panel);
            // The second argument is the state used when nothing is stored. The later panel passes
            // false again, but the stored true wins.
            panel.addPropertiesHeader(header, false);
            panel.addPropertiesHeader(other, false);
            QVERIFY(!header->isOpen());
            QVERIFY(!other->isOpen());
            QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
            QVERIFY(header->isOpen());
            QVERIFY(!QSettings().contains(key)); // nothing written while the panel lives
        }
        QCOMPARE(QSettings().value(key), QVariant(true));
        // A closed group is stored as false, not left out.
        QCOMPARE(QSettings().value(ZvPropsPanel::openStateKey(QStringLiteral("Output"))), QVariant(false));
        ZvPropsPanel panel;
        auto *header = new ZvCollapseHeader(QStringLiteral("Project Dimensions"), nullptr, &panel);
        panel.addPropertiesHeader(header, false);
        QVERIFY(header->isOpen());
    }

    void panelSoloMode()
    {
        ZvPropsPanel panel;
        panel.setFixedWidth(300);
        QList<ZvCollapseHeader *> headers;
        QList<QWidget *> contents;
        for (int i = 0; i < 4; ++i) {
            auto *content = new QWidget;
            auto *header = new ZvCollapseHeader(QStringLiteral("Group %1").arg(i), content, &panel);
            panel.panelLayout()->addWidget(header);
            panel.panelLayout()->addWidget(content);
            panel.addPropertiesHeader(header, i < 3);
            headers << header;
            contents << content;
        }
        panel.show();
        // Gives the indices of the open groups, or -1 alone when a header and its content
        // disagree, so each comparison checks both.
        auto openOnes = [&headers, &contents, &panel] {
            QList<int> open;
            for (int i = 0; i < headers.size(); ++i) {
                if (headers[i]->isOpen() != contents[i]->isVisibleTo(&panel))
                    return QList<int>{ -1 };
                if (headers[i]->isOpen())
                    open << i;
            }
            return open;
        };
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(openOnes(), (QList<int>{ 0, 1, 2 }));

        // Switched on from the solo icon of a fourth group: only that one stays open.
        QTest::mouseClick(headers[3], Qt::LeftButton, Qt::NoModifier, QPoint(headers[3]->width() - 14, 12));
        // The click reached headers[3] alone; the panel has to take over the mode and pass it to
        // the other three.
        QVERIFY(panel.soloMode());
        for (ZvCollapseHeader *header : headers)
            QVERIFY(header->soloMode());
        QCOMPARE(openOnes(), QList<int>{ 3 });

        // In solo mode, closing the only open group leaves all closed.
        QTest::mouseClick(headers[3], Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
        QCOMPARE(openOnes(), QList<int>{});

        // openPropertiesHeader in solo mode opens only that group.
        headers[0]->setIsOpen(true, true);
        // setIsOpen() emits nothing, so the panel was not told that headers[0] opened. It must
        // still close it here.
        panel.openPropertiesHeader(headers[2]);
        QCOMPARE(openOnes(), QList<int>{ 2 });

        // Off, then on through the slot alone: open groups stay open until one is next opened.
        panel.slotPropertiesHeaderSoloMode(false);
        QVERIFY(!headers[1]->soloMode());
        panel.openPropertiesHeader(headers[0]); // outside solo mode the others stay
        panel.openPropertiesHeader(headers[1]);
        QCOMPARE(openOnes(), (QList<int>{ 0, 1, 2 }));
        panel.slotPropertiesHeaderSoloMode(true);
        QCOMPARE(openOnes(), (QList<int>{ 0, 1, 2 }));
        QTest::mouseClick(headers[3], Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
        QCOMPARE(openOnes(), QList<int>{ 3 });

        // The virtual setter pushes the mode into every header.
        panel.setSoloMode(false);
        // Solo mode was still on from the slot call above, so the setter makes a real change.
        for (ZvCollapseHeader *header : headers)
            QVERIFY(!header->soloMode());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after the
// definition.
QTEST_MAIN(TestZvCollapseHeader)
#include "tst_zvcollapseheader.moc"
