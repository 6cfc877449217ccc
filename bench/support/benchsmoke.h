// The smoke run of a bench: CTest runs every bench once with ZV_BENCH_SMOKE=1, to see that it still
// runs, not to measure. A bench with large inputs or fixed counts takes the small ones then, so the
// smoke run takes seconds; the bench scripts and a run by hand measure the full size.
#pragma once

#include <QtGlobal>

inline bool benchSmoke()
{
    static const bool smoke = qEnvironmentVariableIntValue("ZV_BENCH_SMOKE") != 0;
    return smoke;
}

// full in a measuring run, smoke in a smoke run.
template <typename T> T benchSize(T full, T smoke) { return benchSmoke() ? smoke : full; }

// A count of iterations or repetitions: count in a measuring run, one in a smoke run.
inline int benchCount(int count) { return benchSmoke() ? 1 : count; }
