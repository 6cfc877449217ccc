#pragma once

#include <cstring>
#include <string>
#include <vector>

// Gives the fuzzer a default -max_len that fits the real files of its seed
// corpus (libFuzzer's own default cuts them at 1 MiB or at the longest seed).
// A -max_len on the command line still wins.
#define ZV_FUZZ_MAX_LEN(bytes)                                                                                         \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                                       \
    {                                                                                                                  \
        for (int i = 1; i < *argc; ++i)                                                                                \
            if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)                                                         \
                return 0;                                                                                              \
        static std::string flag = "-max_len=" + std::to_string(bytes);                                                 \
        static std::vector<char *> args;                                                                               \
        args.assign(*argv, *argv + *argc);                                                                             \
        args.insert(args.begin() + 1, &flag[0]);                                                                       \
        args.push_back(nullptr);                                                                                       \
        *argc += 1;                                                                                                    \
        *argv = args.data();                                                                                           \
        return 0;                                                                                                      \
    }
