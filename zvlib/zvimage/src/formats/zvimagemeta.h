#pragma once

#include "core/zvimage.h"

// An image that learns a file's size, depth and metadata through loadMeta()
// without holding any pixels.
class ZvImageMeta : public ZvImage
{
    Q_OBJECT
public:
    ZvImageMeta() = default;
    ~ZvImageMeta() override;

    bool init(int width, int height, ZvImageFormat format, ZvColor colour) override;
    uchar *data(unsigned x, unsigned y, bool forWrite) override;
};
