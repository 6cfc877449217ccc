#pragma once

// What the processor offers, asked once: the vector paths of the image code
// are compiled for their instruction sets and chosen at run time.
#if defined(__GNUC__) && defined(__x86_64__)

inline bool zvCpuHasAvx()
{
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return yes;
}

inline bool zvCpuHasAvx2()
{
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}

inline bool zvCpuHasAvx512()
{
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return yes;
}

#endif
