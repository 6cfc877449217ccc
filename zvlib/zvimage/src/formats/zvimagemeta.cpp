/*
 * Records size and format and empties the colour profile on init, and answers every request for
 * pixel data with null.
 */
#include "formats/zvimagemeta.h"

ZvImageMeta::~ZvImageMeta() = default;

bool ZvImageMeta::init(int width, int height, ZvImageFormat format, ZvColor)
{
    // A negative size is stored as 0.
    m_width = quint32(qMax(0, width));
    m_height = quint32(qMax(0, height));
    m_format = format;
    m_iccProfile.clear();
    if (m_imageData && m_imageData->pixels) {
        clearData();
        m_imageData = new ZvImageData;
    }
    if (width == 0)
        m_loadState = 0;
    return true;
}

uchar *ZvImageMeta::data(unsigned, unsigned, bool) { return nullptr; }
