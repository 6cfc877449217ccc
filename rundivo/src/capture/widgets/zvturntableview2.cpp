/*
 * Draws the progress of a turntable run as rings of dots with a percentage in the middle.
 * Positions are not stored from the change slots, which only ask for a repaint; painting reads
 * them afresh from the project's sequence and its script host. Where these are absent, the view
 * falls back to ownPosition, whose range updateRowsColumns() takes from the project. The project
 * is held weakly, so the view can outlive it.
 */
#include "capture/widgets/zvturntableview2.h"

#include "capture/zvturntablecontrol.h"
#include "project/model/zvobjectproject.h"
#include "system/zvgeneralsettings.h"

#include <QPainter>

#include <cmath>

namespace {

// A dot of the given size centred on the point (angle clockwise from the top) on the ring.
void drawDot(QPainter &painter, int cx, int cy, double angle, double radius, int size, const QColor &colour)
{
    // Widget y grows downwards, hence the minus before the cosine. Around the centre (100, 100)
    // with radius 90, a quarter turn lands on (190, 100).
    const int x = int(std::lround(cx + std::sin(angle) * radius));
    const int y = int(std::lround(cy - std::cos(angle) * radius));
    painter.setPen(QPen(colour));
    painter.setBrush(QBrush(colour));
    painter.drawEllipse(QRectF(x - size / 2.0, y - size / 2.0, size, size));
}

// Spreads the rows between 0.9 and 0.45 of the radius, which leaves the middle free for the text.
// For 3 rows and a radius of 100 the rings lie at 90, 75 and 60. rows must not be 0; paintEvent()
// calls this only for grids that have rows.
double ringRadius(int row, int rows, int radius) { return ((rows - row) * 0.5 / rows + 0.5) * 0.9 * radius; }

} // namespace

ZvTurnTableView2::ZvTurnTableView2(QSharedPointer<ZvObjectProject> project, QWidget *parent)
    : QWidget(parent)
    , m_project(project)
{
    darkTheme = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    setFixedSize(200, 200);
    updateRowsColumns();
}

ZvTurntableSequence *ZvTurnTableView2::sequence() const
{
    const QSharedPointer<ZvObjectProject> project = m_project.toStrongRef();
    return project ? project->captureSequence : nullptr;
}

// The reference points into the script host or into this view, so use it at once and do not keep
// it across events.
const ZvTurntablePosition &ZvTurnTableView2::tablePos() const
{
    ZvTurntableSequence *run = sequence();
    if (run && run->scriptHost())
        return run->scriptHost()->tablePosition;
    return ownPosition;
}

// A sequence in the Unknown state is treated like no sequence, so the view's own position is used.
const ZvTurntablePosition &ZvTurnTableView2::imagePos() const
{
    ZvTurntableSequence *run = sequence();
    if (run && run->seqState() != ZvTurntableSequence::Unknown)
        return run->imagePosition;
    return ownPosition;
}

int ZvTurnTableView2::seqState() const
{
    ZvTurntableSequence *run = sequence();
    return run ? int(run->seqState()) : 0;
}

void ZvTurnTableView2::currentImageChanged(int, int, int) { update(); }

void ZvTurnTableView2::currentTableChanged(int, int, int) { update(); }

void ZvTurnTableView2::updateRowsColumns()
{
    if (const QSharedPointer<ZvObjectProject> project = m_project.toStrongRef())
        ownPosition.setRange(*project);
    update();
}

QString ZvTurnTableView2::progressText() const
{
    const ZvTurntablePosition &table = tablePos();
    const ZvTurntablePosition &image = imagePos();
    const int tableCount = table.columns() * table.rows() * table.states();
    const int imageCount = image.columns() * image.rows() * image.states();
    // Table moves and images weigh the same. With 72 positions each this is 1.44, so table index
    // 20 and image index 16 give 36 / 1.44 = 25.0 %.
    const double hundredth = (tableCount + imageCount) * 0.01;
    // An empty grid would lead to a division by zero below; paintEvent() draws no text for the
    // empty string.
    if (hundredth <= 0)
        return QString();
    double percent = 100;
    if (seqState() != ZvTurntableSequence::Finished) {
        // A position past its end counts as all done (the table stands back at its start once a
        // quick shoot is over, whatever arrived); the text never leaves 0 to 100.
        const int imageIndex = image.asIndex();
        const int tableIndex = table.asIndex();
        percent =
            ((tableIndex == -1 ? tableCount : tableIndex) + (imageIndex == -1 ? imageCount : imageIndex)) / hundredth;
        percent = qBound(0.0, percent, 100.0);
    }
    return QStringLiteral("%1 %").arg(percent, 0, 'f', 1);
}

void ZvTurnTableView2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const int cx = width() / 2;
    const int cy = height() / 2;
    const int radius = qMin(cx, cy);
    const double turn = 2 * M_PI;
    const QColor grey(128, 128, 128);

    const ZvTurntablePosition &table = tablePos();
    // Drawn before the image dots, so a smaller dot at the same place lies on top and the marker
    // shows as a grey rim. The table's own column and row counts are used, which may differ from
    // those of the images.
    if (table.columns() > 0 && table.rows() > 0)
        drawDot(painter, cx, cy, table.column() * turn / table.columns(), ringRadius(table.row(), table.rows(), radius),
                10, grey);

    const ZvTurntablePosition &image = imagePos();
    const QColor inner = darkTheme ? Qt::white : Qt::black;
    for (int i = 0; i < image.rows(); ++i) {
        const double ring = ringRadius(i, image.rows(), radius);
        for (int j = 0; j < image.columns(); ++j) {
            QColor colour = inner;
            int size = 4;
            // With the image at row 1, column 4 of 10 and state 0, row 0 is green; in row 1 dots 0
            // to 3 are darker green, dot 4 is orange and larger, and 5 to 9 are grey; later rows
            // keep the theme colour. Once the state is above 0, all dots are green.
            if (i < image.row() || image.state() > 0) {
                colour = QColor(0, 255, 0);
            } else if (i == image.row()) {
                if (j < image.column()) {
                    colour = QColor(115, 179, 51);
                } else if (j == image.column()) {
                    colour = QColor(235, 89, 0);
                    size = 6;
                } else {
                    colour = grey;
                }
            }
            drawDot(painter, cx, cy, j * turn / image.columns(), ring, size, colour);
        }
    }

    const QString text = progressText();
    if (text.isEmpty())
        return;
    QFont font(QStringLiteral("helvetica"), 16, QFont::Normal);
    painter.setFont(font);
    painter.setPen(darkTheme ? Qt::white : Qt::black);
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter, text);
}
