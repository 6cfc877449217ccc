// The libvips side of the export benchmark, in one process: every JPEG of a folder becomes
//   tiles: the full picture's tile pyramid as the export writes it (510-pixel tiles, overlap 1,
//          levels halved down to the one that fits a tile, JPEG at <quality>);
//   plain: one view <width> pixels wide, decoded reduced where the JPEG allows, saved as JPEG;
//   png:   the same view saved as PNG at zlib level 6 with every row filter tried, as the export
//          writes its PNG views.
// Chroma is subsampled below quality 90 and kept full from 90 up, as the export writes it.
// K views at once (-j K), each view's pipeline with <threads> libvips workers.
// Usage: vipsviews <tiles|plain|png> <views folder> <output folder> <width> <threads> [-j K] [-q quality]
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

enum class Mode { Tiles, Plain, Png };

bool oneView(Mode mode, const std::string &file, const std::string &target, int width, int quality)
{
    const char *chroma = quality >= 90 ? "off" : "on";
    if (mode == Mode::Tiles) {
        VipsImage *in = vips_image_new_from_file(file.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        if (!in)
            return false;
        const std::string suffix = ".jpg[Q=" + std::to_string(quality) + ",subsample_mode=" + chroma + "]";
        const int failed = vips_dzsave(in, target.c_str(), "tile_size", 510, "overlap", 1, "depth",
                                       VIPS_FOREIGN_DZ_DEPTH_ONETILE, "suffix", suffix.c_str(), nullptr);
        g_object_unref(in);
        return failed == 0;
    }
    VipsImage *view = nullptr;
    if (vips_thumbnail(file.c_str(), &view, width, "height", 1 << 20, nullptr))
        return false;
    const int failed =
        mode == Mode::Png
            ? vips_pngsave(view, (target + ".png").c_str(), "compression", 6, "filter", VIPS_FOREIGN_PNG_FILTER_ALL,
                           nullptr)
            : vips_jpegsave(view, (target + ".jpg").c_str(), "Q", quality, "subsample_mode",
                            quality >= 90 ? VIPS_FOREIGN_SUBSAMPLE_OFF : VIPS_FOREIGN_SUBSAMPLE_ON, nullptr);
    g_object_unref(view);
    return failed == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    int atOnce = 1;
    int quality = 90;
    const char *modes[] = { "tiles", "plain", "png" };
    int modeIndex = -1;
    for (int m = 0; argc >= 2 && m < 3; ++m)
        if (std::strcmp(argv[1], modes[m]) == 0)
            modeIndex = m;
    bool usage = argc < 6 || modeIndex < 0;
    for (int i = 6; !usage && i < argc; i += 2) {
        if (i + 1 >= argc)
            usage = true;
        else if (std::strcmp(argv[i], "-j") == 0)
            atOnce = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "-q") == 0)
            quality = std::clamp(std::atoi(argv[i + 1]), 1, 100);
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: vipsviews <tiles|plain|png> <views folder> <output folder> <width> <threads> "
                             "[-j K] [-q quality]\n");
        return 2;
    }
    const Mode mode = Mode(modeIndex);
    const bool tiles = mode == Mode::Tiles;
    const std::string folder = argv[2];
    const std::string out = argv[3];
    const int width = std::atoi(argv[4]);
    vips_concurrency_set(std::max(1, std::atoi(argv[5])));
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
    if (names.empty() || (!tiles && width <= 0)) {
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
            if (!oneView(mode, folder + "/" + names[i], out + "/" + stem, width, quality)) {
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
