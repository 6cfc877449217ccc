#pragma once

#include "core/zvimage.h"

#include <QMutex>
#include <QSharedPointer>

#include <memory>

// One spare picture for the next frame: a view-sized picture made anew for every frame costs
// more in fresh memory than in filling it. The picture handed out comes back here when its
// last holder lets go (on any thread); one that finds the bin full, or outlives it, is deleted.
class ZvImageBin
{
public:
    // The spare picture, if any; the caller sizes it (initForOverwrite) or makes its own.
    std::unique_ptr<ZvImage> take()
    {
        QMutexLocker locker(&m_state->mutex);
        return std::move(m_state->spare);
    }

    // Shares picture; it comes back to the bin when the last holder lets go.
    QSharedPointer<ZvImage> share(std::unique_ptr<ZvImage> picture) const
    {
        const std::weak_ptr<State> bin = m_state;
        return QSharedPointer<ZvImage>(picture.release(), [bin](ZvImage *done) {
            if (const std::shared_ptr<State> keep = bin.lock()) {
                QMutexLocker locker(&keep->mutex);
                if (!keep->spare) {
                    keep->spare.reset(done);
                    return;
                }
            }
            delete done;
        });
    }

private:
    struct State
    {
        QMutex mutex;
        std::unique_ptr<ZvImage> spare;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
