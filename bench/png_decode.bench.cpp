// Decoding the game's art: every PNG of the content folder to RGBA, by the three
// decoders Debian offers (stb_image, libpng's simple API, libspng), from bytes already
// in memory so that only decoding is timed. The engine decodes with the fastest; the
// others stay here so the choice can be checked again.
//
// The folder is ZESTORA_BENCH_CONTENT when set, else the build's content folder.
#include "engine/resources/TextureCache.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const std::vector<Bytes>& ContentImages()
{
    static const std::vector<Bytes> images = [] {
        const char* folder = std::getenv("ZESTORA_BENCH_CONTENT");
        const fs::path root = folder && *folder ? folder : ZESTORA_CONTENT_DIR;
        std::vector<fs::path> paths;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".png")
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        std::vector<Bytes> all;
        for (const fs::path& path : paths) {
            std::ifstream in(path, std::ios::binary);
            all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }();
    return images;
}

std::size_t DecodeStb(const Bytes& png)
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 4);
    stbi_image_free(pixels);
    return std::size_t(width) * height;
}

std::size_t DecodeLibpng(const Bytes& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
    return std::size_t(image.width) * image.height;
}

std::size_t DecodeEngine(const Bytes& png)
{
    const auto image = zen::decodeImageRGBA(png.data(), png.size());
    return image ? std::size_t(image->width) * image->height : 0;
}

template <std::size_t (*Decode)(const Bytes&)>
void BM_DecodeContent(benchmark::State& state)
{
    const std::vector<Bytes>& images = ContentImages();
    std::size_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const Bytes& png : images)
            pixels += Decode(png);
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["files"] = double(images.size());
    state.counters["megapixels"] = double(pixels) / 1e6;
}
BENCHMARK(BM_DecodeContent<DecodeStb>)->Name("BM_DecodeContent/stb_image")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeContent<DecodeLibpng>)->Name("BM_DecodeContent/libpng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeContent<DecodeEngine>)->Name("BM_DecodeContent/engine")->Unit(benchmark::kMillisecond);

} // namespace
