// Renders the bundled sample object: a six-sided coloured totem on a turntable, seen from
// several camera heights, one JPEG per column and row. Everything is drawn from numbers
// (no fonts, no photographs), so two runs give the same bytes.
//
// The colour patch in the lower left corner encodes the view: red = 20 + 6 * column,
// green = 40 + 70 * row, blue = 200. Tests read it back from screenshots of the player.

#include "core/zvimage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

struct Vec3
{
    double x, y, z;
};

QColor viewCode(int column, int row) { return QColor(20 + 6 * column, 40 + 70 * row, 200); }

// Seven-segment digits: segments a..g as bits 0..6.
constexpr std::array<int, 10> digitSegments = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };

void drawDigit(QPainter &p, int digit, QPointF origin, double h)
{
    const double w = h * 0.55, t = h * 0.12;
    const QRectF segs[7] = {
        { origin.x() + t, origin.y(), w - 2 * t, t },                           // a
        { origin.x() + w - t, origin.y() + t, t, h / 2 - 1.5 * t },             // b
        { origin.x() + w - t, origin.y() + h / 2 + t / 2, t, h / 2 - 1.5 * t }, // c
        { origin.x() + t, origin.y() + h - t, w - 2 * t, t },                   // d
        { origin.x(), origin.y() + h / 2 + t / 2, t, h / 2 - 1.5 * t },         // e
        { origin.x(), origin.y() + t, t, h / 2 - 1.5 * t },                     // f
        { origin.x() + t, origin.y() + h / 2 - t / 2, w - 2 * t, t },           // g
    };
    for (int s = 0; s < 7; ++s)
        if (digitSegments[digit] & (1 << s))
            p.drawRect(segs[s]);
}

// Draws a number as seven-segment digits; returns the x after the last digit.
double drawNumber(QPainter &p, int value, int digits, QPointF origin, double h)
{
    QString text = QString::number(value).rightJustified(digits, QLatin1Char('0'));
    double x = origin.x();
    for (QChar c : text) {
        drawDigit(p, c.digitValue(), QPointF(x, origin.y()), h);
        x += h * 0.75;
    }
    return x;
}

QImage renderView(int column, int row, int columns, int rows, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    const double w = size.width(), h = size.height();
    const double unit = std::min(w / 1600.0, h / 1200.0);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient studio(0, 0, 0, h);
    studio.setColorAt(0, QColor(236, 238, 242));
    studio.setColorAt(1, QColor(176, 180, 188));
    p.fillRect(img.rect(), studio);

    const double yaw = 2 * M_PI * column / columns;
    // Camera heights from slightly above the turntable to a steep view from the top.
    const double pitch = qDegreesToRadians(rows > 1 ? 8.0 + 36.0 * row / (rows - 1) : 15.0);
    const double scale = 300 * unit;
    const QPointF centre(w / 2, h * 0.56);

    // Object space to view space: turn by the column, tilt by the camera height.
    auto toView = [&](Vec3 v) {
        const double x = v.x * std::cos(yaw) + v.z * std::sin(yaw);
        const double z = -v.x * std::sin(yaw) + v.z * std::cos(yaw);
        // The camera looks along +z from above: far points rise on screen, the top comes closer.
        return Vec3{ x, v.y * std::cos(pitch) + z * std::sin(pitch), -v.y * std::sin(pitch) + z * std::cos(pitch) };
    };
    // Screen point and depth (larger is farther).
    auto project = [&](Vec3 v) {
        const Vec3 t = toView(v);
        return std::make_pair(QPointF(centre.x() + t.x * scale, centre.y() - t.y * scale), t.z);
    };

    // Turntable disc with ticks that turn with it.
    {
        const int segments = 96;
        QPolygonF rim;
        for (int i = 0; i < segments; ++i) {
            const double a = 2 * M_PI * i / segments;
            rim << project({ 1.45 * std::cos(a), -0.9, 1.45 * std::sin(a) }).first;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 72, 78));
        p.drawPolygon(rim);
        p.setPen(QPen(QColor(210, 210, 215), 4 * unit));
        for (int i = 0; i < 36; ++i) {
            const double a = 2 * M_PI * i / 36;
            const double r0 = i % 9 == 0 ? 1.05 : 1.25;
            p.drawLine(project({ r0 * std::cos(a), -0.9, r0 * std::sin(a) }).first,
                       project({ 1.4 * std::cos(a), -0.9, 1.4 * std::sin(a) }).first);
        }
    }

    // A six-sided totem: each side its own hue, a light from the upper left.
    const int sides = 6;
    const double radius = 0.75, bottom = -0.9, top = 1.0;
    struct Face
    {
        QPolygonF poly;
        double depth;
        QColor colour;
        int side;
    };
    std::vector<Face> faces;
    const Vec3 light = { -0.5, 0.5, -0.707 }; // unit vector towards the light
    for (int s = 0; s < sides; ++s) {
        const double a0 = 2 * M_PI * s / sides, a1 = 2 * M_PI * (s + 1) / sides;
        const Vec3 corners[4] = { { radius * std::cos(a0), bottom, radius * std::sin(a0) },
                                  { radius * std::cos(a1), bottom, radius * std::sin(a1) },
                                  { radius * std::cos(a1), top, radius * std::sin(a1) },
                                  { radius * std::cos(a0), top, radius * std::sin(a0) } };
        Face f;
        double depth = 0;
        for (const Vec3 &c : corners) {
            auto pr = project(c);
            f.poly << pr.first;
            depth += pr.second;
        }
        const double am = (a0 + a1) / 2;
        const Vec3 n = toView({ std::cos(am), 0, std::sin(am) });
        if (n.z >= 0)
            continue; // faces away from the camera
        const double lit = std::max(0.0, n.x * light.x + n.y * light.y + n.z * light.z);
        const double shade = 0.45 + 0.55 * lit;
        const QColor base = QColor::fromHsv((s * 60) % 360, 170, 230);
        f.colour = QColor::fromRgbF(base.redF() * shade, base.greenF() * shade, base.blueF() * shade);
        f.depth = depth / 4;
        f.side = s;
        faces.push_back(f);
    }
    std::sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) { return a.depth > b.depth; });
    p.setPen(QPen(QColor(40, 40, 40), 2 * unit));
    for (const Face &f : faces) {
        p.setBrush(f.colour);
        p.drawPolygon(f.poly);
        // The side's number painted on its face, in the face's own perspective.
        QTransform onFace;
        const QPolygonF square({ QPointF(0, 1), QPointF(1, 1), QPointF(1, 0), QPointF(0, 0) });
        if (QTransform::quadToQuad(square, f.poly, onFace)) {
            p.save();
            p.setTransform(onFace, true);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 220));
            drawDigit(p, f.side + 1, QPointF(0.3, 0.3), 0.4);
            p.restore();
            p.setPen(QPen(QColor(40, 40, 40), 2 * unit));
        }
    }
    // Top cap, seen whenever the camera is above it.
    {
        QPolygonF cap;
        for (int s = 0; s < sides; ++s) {
            const double a = 2 * M_PI * s / sides;
            cap << project({ radius * std::cos(a), top, radius * std::sin(a) }).first;
        }
        p.setBrush(QColor(245, 245, 235));
        p.drawPolygon(cap);
        // A pointer on the cap shows the turn.
        p.setBrush(QColor(200, 30, 30));
        QPolygonF arrow;
        arrow << project({ 0.6, top, 0 }).first << project({ -0.2, top, 0.18 }).first
              << project({ -0.2, top, -0.18 }).first;
        p.drawPolygon(arrow);
    }

    // Column and row as seven-segment numerals, top left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 36));
    const double digitHeight = 90 * unit;
    double x = drawNumber(p, column, 2, QPointF(40 * unit, 40 * unit), digitHeight);
    p.drawRect(QRectF(x + 5 * unit, 40 * unit + digitHeight / 2 - 6 * unit, 30 * unit, 12 * unit));
    drawNumber(p, row, 1, QPointF(x + 50 * unit, 40 * unit), digitHeight);

    // The view code patch, large and flat so scaling and JPEG keep its colour.
    p.setBrush(viewCode(column, row));
    p.drawRect(QRectF(0, h - 160 * unit, 160 * unit, 160 * unit));
    p.end();
    return img;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("rundivo-samplegen");
    QCommandLineParser parser;
    parser.setApplicationDescription("Renders the images of the bundled sample object.");
    parser.addHelpOption();
    parser.addPositionalArgument("folder", "Folder the images are written to.");
    QCommandLineOption sizeOption("size", "Image size WIDTHxHEIGHT (default 1600x1200).", "size", "1600x1200");
    QCommandLineOption columnsOption("columns", "Views around the turntable (default 36).", "n", "36");
    QCommandLineOption rowsOption("rows", "Camera heights (default 3).", "n", "3");
    QCommandLineOption qualityOption("quality", "JPEG quality (default 90).", "q", "90");
    parser.addOptions({ sizeOption, columnsOption, rowsOption, qualityOption });
    parser.process(app);

    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QStringList dims = parser.value(sizeOption).split(QLatin1Char('x'));
    const int width = dims.value(0).toInt(), height = dims.value(1).toInt();
    const int columns = parser.value(columnsOption).toInt(), rows = parser.value(rowsOption).toInt();
    const int quality = parser.value(qualityOption).toInt();
    if (dims.size() != 2 || width < 64 || height < 64 || width > 20000 || height > 20000 || columns < 1 ||
        columns > 36 || rows < 1 || rows > 3 || quality < 1 || quality > 100) {
        std::fprintf(stderr,
                     "rundivo-samplegen: size must be 64x64 to 20000x20000, columns 1-36, rows 1-3, quality 1-100\n");
        return 2;
    }
    const QString folder = parser.positionalArguments().first();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "rundivo-samplegen: cannot create folder %s\n", qPrintable(folder));
        return 1;
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            ZvImage image;
            image.fromQImage(renderView(column, row, columns, rows, QSize(width, height)), ZvImageFormat8);
            image.m_options.insert("quality", quality);
            image.m_options.insert("nometadata", true); // no time stamps: the same bytes every run
            const QString path =
                QDir(folder).filePath(QString("sample_%1_%2.jpg").arg(row).arg(column, 2, 10, QLatin1Char('0')));
            if (!image.save(path, {})) {
                std::fprintf(stderr, "rundivo-samplegen: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
