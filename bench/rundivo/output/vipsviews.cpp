// The libvips side of the export benchmark, in one process as ours is: every JPEG of a folder
// becomes a view of <width> pixels and is then
//   tiles: cut into tile levels (510-pixel tiles, overlap 1, Q 90, levels down to the one that
//          fits a tile, as the export cuts them: the same tile counts);
//   plain: saved as one JPEG (Q 90).
// Views with tiles are decoded at full size, as ours are; plain views are decoded reduced where
// the JPEG allows, as ours are. One view at a time with <threads> libvips workers, or with -j K,
// K views at once that share the threads.
// Usage: vipsviews <tiles|plain> <views folder> <output folder> <width> <threads> [-j K]
// Prints "wall <ms> cpu <ms>" (processor time of the whole process, all threads).
#include <vips/vips.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

namespace {

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

bool endsWith(const std::string &text, const char *suffix)
{
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

bool oneView(bool tiles, const std::string &file, const std::string &target, int width)
{
    VipsImage *view = nullptr;
    if (tiles) {
        VipsImage *in = vips_image_new_from_file(file.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        if (!in)
            return false;
        // From the decoded image: no reduced decode, the same work as ours.
        const int failed = vips_thumbnail_image(in, &view, width, "height", 1 << 20, nullptr);
        g_object_unref(in);
        if (failed)
            return false;
    } else if (vips_thumbnail(file.c_str(), &view, width, "height", 1 << 20, nullptr)) {
        return false;
    }
    const int failed = tiles ? vips_dzsave(view, target.c_str(), "tile_size", 510, "overlap", 1, "depth",
                                           VIPS_FOREIGN_DZ_DEPTH_ONETILE, "suffix", ".jpg[Q=90]", nullptr)
                             : vips_jpegsave(view, (target + ".jpg").c_str(), "Q", 90, nullptr);
    g_object_unref(view);
    return failed == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    if (argc != 6 && !(argc == 8 && std::strcmp(argv[6], "-j") == 0) ||
        (std::strcmp(argv[1], "tiles") != 0 && std::strcmp(argv[1], "plain") != 0)) {
        std::fprintf(stderr,
                     "usage: vipsviews <tiles|plain> <views folder> <output folder> <width> <threads> [-j K]\n");
        return 2;
    }
    const bool tiles = std::strcmp(argv[1], "tiles") == 0;
    const std::string folder = argv[2];
    const std::string out = argv[3];
    const int width = std::atoi(argv[4]);
    const int threads = std::max(1, std::atoi(argv[5]));
    const int atOnce = argc == 8 ? std::clamp(std::atoi(argv[7]), 1, threads) : 1;
    // The process has as many workers as ours: split among the views in flight.
    vips_concurrency_set(std::max(1, threads / atOnce));
    vips_cache_set_max(0);

    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (endsWith(name, ".jpg"))
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    if (names.empty() || width <= 0) {
        std::fprintf(stderr, "no views in %s\n", folder.c_str());
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuMs();
    std::atomic<size_t> next{ 0 };
    std::atomic<int> failures{ 0 };
    auto worker = [&] {
        for (size_t i = next++; i < names.size(); i = next++) {
            const std::string stem = names[i].substr(0, names[i].size() - 4);
            if (!oneView(tiles, folder + "/" + names[i], out + "/" + stem, width)) {
                std::fprintf(stderr, "%s: %s\n", names[i].c_str(), vips_error_buffer());
                ++failures;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < atOnce; ++i)
        pool.emplace_back(worker);
    worker();
    for (std::thread &t : pool)
        t.join();
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("wall %.0f cpu %.0f\n", wall, cpuMs() - cpuStart);
    vips_shutdown();
    return failures ? 1 : 0;
}
