/*
 * Holds the state, stamps, pin count and memory block of one tile, and fills its pixels. The block
 * comes from tiledImageManager and goes back to it, as does the swap slot when the tile is
 * destroyed. After a write, setDirty() marks the tile and decRef() settles its state and stamps
 * before the pin goes. Stamps come from one shared counter, so those of different tiles can be
 * compared.
 */
#include "tiled/zvimagetile.h"

#include <cmath>
#include <cstring>

#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"

std::atomic<quint64> zvImageAccessCnt{ 0 };

ZvImageTile::ZvImageTile(ZvTiledImage *owner, int index, int depth)
    : m_owner(owner)
    , m_mutex(QSharedPointer<QMutex>::create())
    , m_index(index)
    , m_depth(depth)
{
}

ZvImageTile::~ZvImageTile()
{
    freeData();
    if (swapSlot >= 0)
        tiledImageManager->releaseSwapSlot(m_depth, swapSlot);
}

void ZvImageTile::setDirty(bool changed)
{
    if (changed) {
        const qint32 s = m_state.load(std::memory_order_relaxed);
        // A filling tile keeps its state, as its builder sets the final one; the flag below still
        // records the change for decRef().
        if (s != TileFilling && s != TileChanged)
            m_state.store(TileChanged, std::memory_order_relaxed);
    }
    m_changed.store(changed, std::memory_order_relaxed);
}

void ZvImageTile::stamp()
{
    const quint64 s = zvNextAccessStamp();
    m_accessStamp.store(s, std::memory_order_relaxed);
    m_changeStamp.store(s, std::memory_order_relaxed);
}

void ZvImageTile::setStamps(quint64 access, quint64 change)
{
    m_accessStamp.store(access, std::memory_order_relaxed);
    m_changeStamp.store(change, std::memory_order_relaxed);
}

void ZvImageTile::decRef()
{
    // Turns a change flagged during filling into TileChanged. State and stamp are set while the
    // pin still holds, so that eviction does not meet the tile half updated.
    if (isChanged() && state() != TileChanged && hasData())
        setState(TileChanged);
    if (state() == TileChanged)
        stamp();
    m_refCount.deref();
}

void ZvImageTile::allocData() { tiledImageManager->requestTileMemory(this, m_depth); }

void ZvImageTile::freeData()
{
    if (hasData())
        tiledImageManager->freeTileMemory(this, m_depth);
}

void ZvImageTile::clearData()
{
    // 512 x 512 pixels of 4 channels are 1048576 values, hence the depth << 20 in byteSize().
    if (uchar *block = data())
        std::memset(block, 0, size_t(byteSize()));
}

namespace {
template <typename T> void fillPixels(uchar *block, const T (&px)[4])
{
    T *p = reinterpret_cast<T *>(block);
    for (int i = 0; i < ZvImageTile::Size * ZvImageTile::Size; ++i, p += 4) {
        p[0] = px[0];
        p[1] = px[1];
        p[2] = px[2];
        p[3] = px[3];
    }
}

quint8 fillByte(float v)
{
    // 0.5 gives 128, and 1.0 gives 256, which is capped to 255; the negated test below also sends
    // NaN to 0.
    const float e = std::floor(v * 256.0f);
    if (!(e > 0.0f))
        return 0;
    return e >= 255.0f ? 255 : quint8(e);
}
} // namespace

void ZvImageTile::fillData(ZvColor c)
{
    uchar *block = data();
    if (!block)
        return;
    // m_depth serves both as the bytes per channel and as the format value.
    if (m_depth == ZvImageFormatFloat) {
        const float px[4] = { c.red, c.green, c.blue, c.alpha };
        fillPixels(block, px);
    } else if (m_depth == ZvImageFormat16) {
        // 8-bit precision widened, so both depths fill alike.
        const quint16 px[4] = { quint16(fillByte(c.red) * 257), quint16(fillByte(c.green) * 257),
                                quint16(fillByte(c.blue) * 257), quint16(fillByte(c.alpha) * 257) };
        fillPixels(block, px);
    } else {
        const quint8 px[4] = { fillByte(c.red), fillByte(c.green), fillByte(c.blue), fillByte(c.alpha) };
        fillPixels(block, px);
    }
}

void ZvImageTile::clampFillHorizontal(int x)
{
    const int b = x % Size;
    uchar *block = data();
    // Column b is the last real one; at b = 511 there is no padding to copy into.
    if (block && b < Size - 1) {
        const int px = 4 * m_depth;
        for (int row = 0; row < Size; ++row) {
            uchar *line = block + qint64(row) * Size * px;
            const uchar *src = line + b * px;
            for (int i = b + 1; i < Size; ++i)
                std::memcpy(line + i * px, src, size_t(px));
        }
    }
    markEdgeFill();
}

void ZvImageTile::clampFillVertical(int y)
{
    const int b = y % Size;
    uchar *block = data();
    if (block && b < Size - 1) {
        const qint64 rowBytes = qint64(Size) * 4 * m_depth;
        // Whole rows are copied, side padding included, so a corner tile needs
        // clampFillHorizontal() first.
        const uchar *src = block + b * rowBytes;
        for (int row = b + 1; row < Size; ++row)
            std::memcpy(block + row * rowBytes, src, size_t(rowBytes));
    }
    markEdgeFill();
}

void ZvImageTile::markEdgeFill()
{
    // Padding of a loader tile is recreated by the loader: not a change.
    const ZvTileState s = state();
    // Returning without a stamp leaves the change stamp as it was, so the fill alone does not make
    // tiles built from this one look out of date.
    if (s == TileFromLoader || s == TileLazy)
        return;
    stamp();
    setDirty(true);
}

void zvTilecleanupFunction(void *tile)
{
    // Going through decRef() means that a tile already marked changed is also stamped when the
    // picture lets go of it.
    if (tile)
        static_cast<ZvImageTile *>(tile)->decRef();
}
