#pragma once

#include <QtGlobal>

#include <atomic>

// How far a skin load or save is, for a progress dialog on another thread, and the user's wish to
// stop it. The thread that loads or saves opens a Scope; the element records it reads or writes
// step it.
class SkinFileProgress
{
public:
    std::atomic<int> percent{ 0 };
    std::atomic<bool> cancelled{ false };

    // Records of the open scope from first to last map onto from..to percent.
    class Scope
    {
    public:
        Scope(SkinFileProgress *progress, int from, int to, qint64 records);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Scope *m_outer;
        friend class SkinFileProgress;
        SkinFileProgress *m_progress;
        int m_from;
        int m_to;
        qint64 m_records;
        qint64 m_done = 0;
    };

    // One record of the open scope done; false when the user asked to stop. True without a scope.
    static bool step();
    // The user asked to stop the scope of this thread.
    static bool isCancelled();
    // Sets the percent of the open scope's progress.
    static void reach(int percent);
};
