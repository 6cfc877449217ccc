/*
 * Turns records counted on the working thread into a percent another thread can poll, through a
 * thread-local chain of scopes of which only the innermost counts.
 */
#include "skin/skinfileprogress.h"

namespace {
thread_local SkinFileProgress::Scope *openScope = nullptr;
} // namespace

SkinFileProgress::Scope::Scope(SkinFileProgress *progress, int from, int to, qint64 records)
    : m_outer(openScope)
    , m_progress(progress)
    , m_from(from)
    , m_to(to)
    , m_records(qMax<qint64>(records, 1))
{
    openScope = this;
    if (m_progress)
        m_progress->percent.store(from);
}

// Scopes must close on their own thread, in reverse order of opening. Closing stores no percent:
// after fewer than 256 steps it still stands at from unless reach() moved it.
SkinFileProgress::Scope::~Scope() { openScope = m_outer; }

bool SkinFileProgress::step()
{
    Scope *scope = openScope;
    if (!scope || !scope->m_progress)
        return true;
    const qint64 done = ++scope->m_done;
    // A store every few hundred records is plenty for a dialog that looks 20 times a second.
    if ((done & 255) == 0) {
        const qint64 span = scope->m_to - scope->m_from;
        // With 10 to 60 over 1000 records, record 256 gives 10 + 256 * 50 / 1000 = 22; records
        // beyond the expected count stay at m_to.
        scope->m_progress->percent.store(scope->m_from + int(qMin(done, scope->m_records) * span / scope->m_records));
    }
    return !scope->m_progress->cancelled.load(std::memory_order_relaxed);
}

bool SkinFileProgress::isCancelled()
{
    const Scope *scope = openScope;
    return scope && scope->m_progress && scope->m_progress->cancelled.load();
}

void SkinFileProgress::reach(int percent)
{
    if (openScope && openScope->m_progress)
        openScope->m_progress->percent.store(percent);
}
