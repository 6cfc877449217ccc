// Renders an SVG drawing to a PNG: svgtopng <in.svg> <out.png> <size>, a square size or "<width>x<height>".
// Our pictures are kept as SVG and embedded as PNG made at build time.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: svgtopng <in.svg> <out.png> <size>\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const QStringList size = QString::fromLatin1(argv[3]).split(QLatin1Char('x'));
    const int width = size.first().toInt();
    const int height = size.last().toInt();
    if (!renderer.isValid() || size.size() > 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "svgtopng: cannot render %s\n", argv[1]);
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
