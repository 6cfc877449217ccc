#pragma once

#include "core/zvimage.h"
#include "system/zvresult.h"

#include <QSharedPointer>
#include <QSize>

#include <functional>
#include <memory>

// A picture handed over top to bottom a band of rows at a time, so that whoever cuts it never
// holds it whole.
class ZvImageBandSource
{
public:
    virtual ~ZvImageBandSource() = default;
    virtual QSize size() const = 0;
    // The picture's metadata (profile, text map); no pixels.
    virtual const ZvImage &meta() const = 0;
    // The next n rows into rows at .. at + n - 1 of band: a plain 8-bit image of the picture's
    // width.
    virtual ZvResult<> read(const QSharedPointer<ZvImage> &band, int at, int n) = 0;
};

// Scales a picture fed to it row by row, top to bottom, to the pixels ZvImage::scaled gives from
// the whole picture: each target row is made, with the same sums in the same order, as soon as
// the last source row its window needs has come.
class ZvRowScaler
{
public:
    ZvRowScaler(QSize source, QSize target, ZvImageFormat format);
    ~ZvRowScaler();
    ZvRowScaler(const ZvRowScaler &) = delete;
    ZvRowScaler &operator=(const ZvRowScaler &) = delete;

    QSize target() const;
    // Takes the next source row, row y of image (plain). Each target row it completes goes to
    // done(row, pixels) in order; the pixels are valid for the call only and go into an image
    // with store().
    void push(ZvImage *image, int y, const std::function<void(int, const float *)> &done);
    // Encodes a row from done() into row y of image.
    static void store(ZvImage *image, int y, const float *pixels);

private:
    struct State;
    std::unique_ptr<State> d;
};
