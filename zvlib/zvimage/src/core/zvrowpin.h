#pragma once

#include "core/zvimage.h"

// Keeps one row of an image pinned per 512-row band: pinning a row of another
// band releases the previous one. Plain images ignore pins; tiled ones load
// and hold the band's tiles.
class ZvRowPin
{
public:
    explicit ZvRowPin(ZvImage *image)
        : m_image(image)
    {
    }
    ~ZvRowPin() { release(); }
    ZvRowPin(const ZvRowPin &) = delete;
    ZvRowPin &operator=(const ZvRowPin &) = delete;

    void pin(int y)
    {
        if (m_row >= 0 && (m_row ^ y) < 512)
            return;
        release();
        m_image->lockRow(y);
        m_row = y;
    }

    void release()
    {
        if (m_row >= 0)
            m_image->unlockRow(m_row);
        m_row = -1;
    }

private:
    ZvImage *m_image;
    int m_row = -1;
};
