// An edit of one cell's processing makes the output of that cell again and leaves every other
// view's files as they are; a shared setting makes all again; an edit that changes no picture
// makes none.
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "support/apptesting.h"
#include "support/outputfixture.h"

namespace {

// Builds a grid of 3 x 2 views, exports it, applies one edit to the project in memory and exports
// again in the same process, then compares the view files of both runs. The values here are the
// edits that edit() can apply; the data rows pair them with the cells whose pictures have to
// differ afterwards. viewFiles() takes a snapshot of the output, cellOf() turns a file name back
// into its grid cell, and oneCellEdit() goes through the sequence for tiles and for plain view
// images. A third export without an edit has to leave every file alone.
enum Edit {
    OwnOffset,
    RowOffset,
    Dewobble,
    CellMask,
    RowMask,
    Sharpening,
    ZeroOffset,
    LevelsWhileOff,
    ChangeTimeOnly,
};

using Cells = QSet<QPoint>; // (column, row)

// The fixture's grid has to be made from these two constants, because cellOf() divides tile
// numbers by Columns to find the row.
const int Columns = 3;
const int Rows = 2;

QStringList names(const Cells &cells)
{
    QStringList list;
    for (const QPoint &cell : cells)
        list << QStringLiteral("(%1, %2)").arg(cell.x()).arg(cell.y());
    // A QSet has no fixed order; sorting makes equal sets give equal lists, and a failed
    // comparison then prints readable cells such as (1, 0).
    list.sort();
    return list;
}

// A view file's bytes and whether it is the file written before (inode and time).
struct Written
{
    QByteArray content;
    // Inode, seconds and nanoseconds as text. A file written again with the same bytes keeps its
    // hash but differs here.
    QByteArray identity;
};

// Keys are relative to the output folder, the form that cellOf() parses. A folder that does not
// exist adds nothing, so the same function serves tiled and untiled outputs.
QMap<QString, Written> viewFiles(const OutputFixture &f)
{
    QMap<QString, Written> files;
    const QDir out(f.out(QString()));
    for (const QString &folder : { QStringLiteral("tiles"), QStringLiteral("images") }) {
        QDirIterator it(out.filePath(folder), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat info
            {};
            ::stat(QFile::encodeName(path).constData(), &info);
            files.insert(out.relativeFilePath(path),
                         { QCryptographicHash::hash(readFile(path), QCryptographicHash::Md5),
                           QByteArray::number(qulonglong(info.st_ino)) + ' ' +
                               QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
                               QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) });
        }
    }
    return files;
}

// The grid cell a tile ("tiles/c4_l0_0_1.jpg") or a view ("images/img_0_1_2.png") shows.
QPoint cellOf(const QString &name)
{
    static const QRegularExpression tile(QStringLiteral("^tiles/c(\\d+)_"));
    static const QRegularExpression view(QStringLiteral("^images/img_0_(\\d+)_(\\d+)\\."));
    // Tiles carry the view's running number, counted row by row: with 3 columns c4 gives 4 % 3 = 1
    // and 4 / 3 = 1, the cell (1, 1).
    if (const auto m = tile.match(name); m.hasMatch())
        return QPoint(m.captured(1).toInt() % Columns, m.captured(1).toInt() / Columns);
    // View images name the row before the column, so the second capture becomes x: img_0_1_2.png
    // is the cell (2, 1).
    if (const auto m = view.match(name); m.hasMatch())
        return QPoint(m.captured(2).toInt(), m.captured(1).toInt());
    // Lies outside the grid and in no expected set, so a changed file with an unknown name fails
    // the comparison instead of passing unnoticed.
    return QPoint(-1, -1);
}

// Sources with edges, so that sharpening, offsets and masks show in every view.
bool texture(const OutputFixture &f)
{
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            QImage picture(f.grid.size, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixelColor(x, y, ((x / 8 + y / 8) % 2) ? viewColor(c, r, 0) : QColor(Qt::white));
            if (!picture.save(f.path(f.sourceName(c, r, 0))))
                return false;
        }
    }
    return true;
}

// Only changes the project object; the next f.write() has to bring the change into the files.
void edit(OutputFixture &f, Edit which)
{
    RdvConfigObjectImageProcessing *p = f.project->config->imageProcessing;
    switch (which) {
    // The row comes before the column in these calls: 0, 1 is the cell (1, 0) that the data row
    // expects.
    case OwnOffset: p->transform->addNewIndividualTransform(0, 1, 0)->setOffX(7); break;
    case RowOffset: p->transform->addNewDewobbleTransform(1, 0)->setRowOffY(-5); break;
    case Dewobble: {
        RdvConfigObjectTransformDewobble *d = p->transform->addNewDewobbleTransform(0, 0);
        d->setMajorOffX(6);
        d->setMinorOffY(4);
        break;
    }
    // CellMask ties the polygon to column 2, row 1. RowMask sits at column 0, row 0 and sets
    // reuseColumn, which makes it count for all three columns of row 0.
    case CellMask:
    case RowMask: {
        auto poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
        poly->points = QPolygon(QRect(20, 20, 60, 40));
        poly->column = which == CellMask ? 2 : 0;
        poly->row = which == CellMask ? 1 : 0;
        poly->reuseColumn = which == RowMask;
        f.project->elements.append(poly);
        break;
    }
    case Sharpening:
        p->sharpen->setEnable(true);
        p->sharpen->setAmount(150);
        p->sharpen->setRadius(2);
        break;
    // Adds an entry for row 1, column 2 but sets no offset in it: an entry that moves nothing must
    // not count as a change.
    case ZeroOffset: p->transform->addNewIndividualTransform(1, 2, 0); break;
    // The gamma changes while levels stay switched off, so no pixel can differ.
    case LevelsWhileOff: p->levels->setGamma(2.2f); break;
    case ChangeTimeOnly: p->setLastModified(QDateTime::currentDateTime().addDays(1)); break;
    }
}

} // namespace

class TstZvCellEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void oneCellEdit_data();
    void oneCellEdit();

private:
    QScopedPointer<TestSettingsScope> m_settings;
};

void TstZvCellEdits::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    initObjectConfigMaps();
}

void TstZvCellEdits::oneCellEdit_data()
{
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<int>("edit");
    QTest::addColumn<Cells>("changed");
    Cells all;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            all.insert(QPoint(c, r));
    const Cells row0{ { 0, 0 }, { 1, 0 }, { 2, 0 } };
    const Cells row1{ { 0, 1 }, { 1, 1 }, { 2, 1 } };
    // Nine edits for both kinds of output give eighteen rows.
    for (const bool tiled : { true, false }) {
        const char *kind = tiled ? "tiles" : "views";
        QTest::addRow("%s: own offset", kind) << tiled << int(OwnOffset) << Cells{ { 1, 0 } };
        // One entry for a row moves every view of it.
        QTest::addRow("%s: row offset", kind) << tiled << int(RowOffset) << row1;
        QTest::addRow("%s: dewobble", kind) << tiled << int(Dewobble) << row0;
        QTest::addRow("%s: mask of a cell", kind) << tiled << int(CellMask) << Cells{ { 2, 1 } };
        QTest::addRow("%s: mask for every column", kind) << tiled << int(RowMask) << row0;
        QTest::addRow("%s: sharpening", kind) << tiled << int(Sharpening) << all;
        QTest::addRow("%s: zero offset", kind) << tiled << int(ZeroOffset) << Cells();
        QTest::addRow("%s: levels while off", kind) << tiled << int(LevelsWhileOff) << Cells();
        QTest::addRow("%s: change time only", kind) << tiled << int(ChangeTimeOnly) << Cells();
    }
}

void TstZvCellEdits::oneCellEdit()
{
    QFETCH(bool, tiled);
    // This local hides the function edit(), which is why the call further down is written ::edit.
    QFETCH(int, edit);
    QFETCH(Cells, changed);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = Columns;
    grid.rows = Rows;
    grid.size = QSize(240, 160);
    QVERIFY(f.make(grid, QString(),
                   tiled ? "<leveltilesize>128</leveltilesize>" : "<leveltileenabled>0</leveltileenabled>"));
    QVERIFY(texture(f));
    RdvConfigObjectImageProcessing *p = f.project->config->imageProcessing;
    // Transforms and masks are on before the first export, so that switching them on is not part
    // of the difference the second export sees.
    p->transform->setEnable(true);
    p->masks->setEnable(true);
    QVERIFY(f.write());
    const QMap<QString, Written> before = viewFiles(f);
    // At 240 x 160 with tiles of 128, level 0 has 2 x 2 tiles and level 1 (120 x 80) has one: 5
    // files a view, 30 in all. Untiled there are 6 files.
    QCOMPARE(before.size(), tiled ? Columns * Rows * (4 + 1) : Columns * Rows);

    // The same process exports again, as a user does after the edit.
    ::edit(f, Edit(edit));
    QVERIFY(f.write());
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    const QMap<QString, Written> after = viewFiles(f);
    QCOMPARE(after.keys(), before.keys());
    Cells shown;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const Written &now = after.value(it.key());
        const QPoint cell = cellOf(it.key());
        // One differing file is enough to mark a cell, as an edit may leave some of a view's five
        // tiles with the same bytes.
        if (now.content != it->content)
            shown.insert(cell);
        // Inside the expected cells a file may be written again with equal bytes; outside them
        // even that is an error.
        if (!changed.contains(cell))
            QVERIFY2(now.identity == it->identity, qPrintable(it.key() + " was written again"));
    }
    QCOMPARE(names(shown), names(changed));

    // What the second export wrote is current now.
    QVERIFY(f.write());
    const QMap<QString, Written> third = viewFiles(f);
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        QVERIFY2(third.value(it.key()).identity == it->identity, qPrintable(it.key() + " was written a third time"));
}

QTEST_MAIN(TstZvCellEdits)
#include "tst_zvcelledits.moc"
