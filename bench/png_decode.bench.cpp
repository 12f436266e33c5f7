// Decoding the game's art: every PNG of the content folder to RGBA, by the three
// decoders Debian offers (stb_image, libpng's simple API, libspng), from bytes already
// in memory so that only decoding is timed. The engine decodes with the fastest; the
// others stay here so the choice can be checked again.
//
// The folder is ZESTORA_BENCH_CONTENT when set, else the build's content folder.
#include "engine/resources/TextureCache.h"

#include <benchmark/benchmark.h>
#include <spng.h>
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

std::size_t DecodeSpng(const Bytes& png)
{
    spng_ctx* context = spng_ctx_new(0);
    spng_set_png_buffer(context, png.data(), png.size());
    spng_ihdr header{};
    std::size_t bytes = 0;
    std::size_t pixels = 0;
    if (spng_get_ihdr(context, &header) == 0 && spng_decoded_image_size(context, SPNG_FMT_RGBA8, &bytes) == 0) {
        std::vector<unsigned char> rgba(bytes);
        if (spng_decode_image(context, rgba.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0)
            pixels = std::size_t(header.width) * header.height;
    }
    spng_ctx_free(context);
    return pixels;
}

// libpng's simple API, as the engine calls it.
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
BENCHMARK(BM_DecodeContent<DecodeSpng>)->Name("BM_DecodeContent/libspng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeContent<DecodeEngine>)->Name("BM_DecodeContent/engine_libpng")->Unit(benchmark::kMillisecond);

} // namespace
