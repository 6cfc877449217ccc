/*
 * Checks how the preview pane fits a component's picture into itself and when it lets the user
 * replace that picture. Each record is a local declared ahead of the pane, which points to it, and
 * so outlives it. Menus and file dialogs are answered by helper objects that must exist before
 * showContextMenu is called, and drops are sent as events. Whichever way a new picture is chosen,
 * the pane's part ends with imageChanged carrying the file's path.
 */
#include "skineditor/toolboxdialog/previewwidget.h"
#include "support/testsettings.h"
#include "support/widgetstesting.h"
#include "toolboxtesting.h"

#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TstPreviewWidget : public QObject
{
    Q_OBJECT
private slots:
    void fitting_data();
    void fitting();
    void pixelRatio();
    void resizingShowsAFreshFit();
    void clearingAndAnimations();
    void menuOnlyForAWritableComponent();
    void chooser();
    void drops_data();
    void drops();
};

// The smaller of the two side ratios decides: 400 by 100 in 200 by 200 gives 0.5 and 2, so the
// picture is shown at 200 by 50. An invalid size stands for no picture at all, which a pane with a
// zero side must give.
void TstPreviewWidget::fitting_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("pane");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("wide") << QSize(400, 100) << QSize(200, 200) << QSize(200, 50);
    QTest::newRow("tall") << QSize(100, 400) << QSize(200, 200) << QSize(50, 200);
    QTest::newRow("equal ratios fill the pane") << QSize(200, 100) << QSize(200, 100) << QSize(200, 100);
    QTest::newRow("empty pane") << QSize(200, 100) << QSize(0, 100) << QSize();
}

void TstPreviewWidget::fitting()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, pane);
    QFETCH(QSize, shown);
    SkinWidget record = makeComponentRecord(QStringLiteral("A"), QStringLiteral("User Defined"),
                                            componentTestPicture(picture.width(), picture.height()));
    PreviewWidget preview(nullptr);
    // The size is set before the component and the pane is never shown, so the fit must come from
    // setWidget itself and not from a later resize or show.
    preview.resize(pane);
    preview.setWidget(&record);
    if (shown.isValid())
        QCOMPARE(preview.pixmap().deviceIndependentSize().toSize(), shown);
    else
        QVERIFY(preview.pixmap().isNull());
    // The bare calculation must agree with what the pane shows, including the invalid size for an
    // empty pane.
    QCOMPARE(PreviewWidget::fitSize(picture, pane), shown);
}

void TstPreviewWidget::pixelRatio()
{
    SkinWidget record =
        makeComponentRecord(QStringLiteral("A"), QStringLiteral("User Defined"), componentTestPicture(400, 100));
    PreviewWidget preview(nullptr);
    preview.resize(200, 200);
    preview.show();
    // The ratio is read after exposure, since it belongs to the screen the window ended up on.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.setWidget(&record);
    const qreal ratio = preview.devicePixelRatioF();
    // When the run asks for a scale of 2, make sure it took effect. The sizes below would also
    // match at ratio 1.
    if (qgetenv("QT_SCALE_FACTOR") == "2")
        QCOMPARE(ratio, 2.0);
    // The pixmap holds device pixels: at ratio 2 the shown 200 by 50 is stored as 400 by 100 and
    // so stays sharp.
    QCOMPARE(preview.pixmap().size(), QSize(qRound(200 * ratio), qRound(50 * ratio)));
    QCOMPARE(preview.pixmap().deviceIndependentSize().toSize(), QSize(200, 50));
}

// Shrinks a pane and enlarges it again, then compares it with one that always had the final size.
// They match only if each fit starts from the component's own picture: scaling up the 30 by 22 one
// would lose detail.
void TstPreviewWidget::resizingShowsAFreshFit()
{
    SkinWidget record =
        makeComponentRecord(QStringLiteral("A"), QStringLiteral("User Defined"), detailedPicture(800, 600));
    PreviewWidget fresh(nullptr);
    fresh.resize(200, 200);
    fresh.setWidget(&record);

    PreviewWidget resized(nullptr);
    resized.resize(200, 200);
    resized.setWidget(&record);
    resized.show();
    QVERIFY(QTest::qWaitForWindowExposed(&resized));
    resized.resize(30, 30);
    // A shown window may get its new size from the window system later, so the test waits for it
    // before reading the pixmap.
    QTRY_COMPARE(resized.size(), QSize(30, 30));
    // 800 by 600 in 30 by 30 would be 22.5 high, and the half is dropped.
    QCOMPARE(resized.pixmap().deviceIndependentSize().toSize(), QSize(30, 22));
    resized.resize(200, 200);
    QTRY_COMPARE(resized.size(), QSize(200, 200));
    QCOMPARE(resized.pixmap().toImage(), fresh.pixmap().toImage());
}

void TstPreviewWidget::clearingAndAnimations()
{
    SkinWidget record =
        makeComponentRecord(QStringLiteral("A"), QStringLiteral("User Defined"), componentTestPicture());
    SkinLottie lottie;
    PreviewWidget preview(nullptr);
    preview.resize(200, 200);
    preview.setWidget(&record);
    QVERIFY(!preview.pixmap().isNull());
    preview.setWidget(nullptr);
    QVERIFY(preview.pixmap().isNull());
    QVERIFY(!preview.currentWidget);
    // An animation without a component must leave the pane without a still picture.
    preview.setLottie(&lottie);
    QVERIFY(preview.pixmap().isNull());
}

// The same point is used throughout, so the component alone decides: none for a read-only one,
// none for no component, one menu for a writable one.
void TstPreviewWidget::menuOnlyForAWritableComponent()
{
    SkinWidget readOnly =
        makeComponentRecord(QStringLiteral("A"), QStringLiteral("Material"), componentTestPicture(), true);
    SkinWidget writable =
        makeComponentRecord(QStringLiteral("B"), QStringLiteral("User Defined"), componentTestPicture());
    PreviewWidget preview(nullptr);
    MenuAnswerer menus;
    preview.setWidget(&readOnly);
    preview.showContextMenu(QPoint(5, 5));
    QCOMPARE(menus.shown, 0);
    preview.setWidget(nullptr);
    preview.showContextMenu(QPoint(5, 5));
    QCOMPARE(menus.shown, 0);
    preview.setWidget(&writable);
    preview.showContextMenu(QPoint(5, 5));
    QCOMPARE(menus.shown, 1);
    QCOMPARE(menus.entries, QStringList{ "Change Preview Image" });
}

void TstPreviewWidget::chooser()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.png"));
    // The file has to exist, because the second round selects it in a real file dialog.
    QVERIFY(componentTestPicture().save(file));
    SkinWidget writable =
        makeComponentRecord(QStringLiteral("B"), QStringLiteral("User Defined"), componentTestPicture());
    PreviewWidget preview(nullptr);
    preview.setWidget(&writable);
    QSignalSpy changed(&preview, &PreviewWidget::imageChanged);
    MenuAnswerer menus(QStringLiteral("Change Preview Image"));

    QString caption;
    QStringList filters;
    QFileDialog::Options options;
    // Captured by reference, so one handler cancels in the first round and accepts once this is
    // set to true.
    bool accept = false;
    DialogAnswerer dialogs([&](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        caption = chooser->windowTitle();
        filters = chooser->nameFilters();
        // Read before the handler sets an option of its own below, so these are the options the
        // pane asked for.
        options = chooser->options();
        if (!accept)
            return int(QDialog::Rejected);
        // Switched before the file is selected, so that the selection is made in Qt's own dialog
        // and not in the platform's.
        chooser->setOption(QFileDialog::DontUseNativeDialog);
        chooser->selectFile(file);
        return int(QDialog::Accepted);
    });
    // Returns only after both the menu and the file dialog have been answered, so the results can
    // be checked at once.
    preview.showContextMenu(QPoint(5, 5));
    QCOMPARE(dialogs.dialogs, QStringList{ "QFileDialog" });
    QCOMPARE(caption, QStringLiteral("Choose Preview Image"));
    QCOMPARE(filters, QStringList{ "Images (*.png *.jpg)" });
    QCOMPARE(options, QFileDialog::Options()); // what the application gives when there is none
    QCOMPARE(changed.count(), 0);

    accept = true;
    preview.showContextMenu(QPoint(5, 5));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), file);
}

// Paths are judged by suffix, whatever its case, and the test creates none of these files. Only
// the first path counts: a PNG followed by a GIF is accepted, the reverse is refused.
void TstPreviewWidget::drops_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("JPG in capitals") << QStringList{ "/tmp/a.JPG" } << false << true;
    QTest::newRow("jpeg") << QStringList{ "/tmp/a.jpeg" } << false << true;
    QTest::newRow("GIF refused") << QStringList{ "/tmp/a.gif" } << false << false;
    QTest::newRow("only the first counts") << QStringList{ "/tmp/a.png", "/tmp/b.gif" } << false << true;
    QTest::newRow("only the first counts, refused") << QStringList{ "/tmp/a.gif", "/tmp/b.png" } << false << false;
    QTest::newRow("read-only component") << QStringList{ "/tmp/a.png" } << true << false;
}

void TstPreviewWidget::drops()
{
    QFETCH(QStringList, files);
    QFETCH(bool, readOnly);
    QFETCH(bool, accepted);
    SkinWidget record =
        makeComponentRecord(QStringLiteral("A"), QStringLiteral("User Defined"), componentTestPicture(), readOnly);
    PreviewWidget preview(nullptr);
    preview.setWidget(&record);
    QSignalSpy changed(&preview, &PreviewWidget::imageChanged);
    // The test keeps ownership of the data, which must live through both the enter and the drop
    // event.
    std::unique_ptr<QMimeData> data(urlData(files));
    QCOMPARE(dragEnter(&preview, data.get()), accepted);
    // Qt delivers a drop only where the enter was accepted, so a refused row ends here.
    if (accepted) {
        drop(&preview, data.get());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), files.first());
    }
}

QTEST_MAIN(TstPreviewWidget)
#include "tst_previewwidget.moc"
