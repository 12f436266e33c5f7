// The texture cache and the decoders behind it: libpng for PNG (all of the game's art;
// bench_png_decode compares it with stb_image and libspng), stb_image for the header
// reads and any other format. libstb provides stb's implementation; this file only includes its
// declarations.
#include "engine/resources/TextureCache.h"

#include "engine/base/Cores.h"
#include "engine/io/FileUtils.h"
#include "engine/resources/OwnedRef.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <png.h>
#include <stb_image.h>

namespace zen {

namespace {

bool sideAccepted(int side)
{
    return side > 0 && side <= kMaxTextureSide;
}

// No image format read here holds more than this many pixels in a byte of its file
// (deflate expands at most 1032 times and packs up to 8 pixels a byte; the run-length
// and LZW formats expand less), so a header that declares more is a damaged file: it
// would make the decoder allocate gigabytes for a few bytes.
constexpr std::uint64_t kMaxPixelsPerFileByte = 32768;

bool plausibleForItsFile(int width, int height, std::size_t size)
{
    return std::uint64_t(width) * std::uint64_t(height) <= std::uint64_t(size) * kMaxPixelsPerFileByte;
}

bool isPng(const unsigned char* data, std::size_t size)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// stb (Debian's, of 2022) reads a 16-bit PNM file past the end of a buffer of its own:
// it widens the samples to four channels as 8-bit ones, then narrows the result as
// 16-bit ones. The game's pictures are 8-bit; such a file is refused before stb
// decodes it.
bool isSixteenBitPnm(const unsigned char* data, std::size_t size)
{
    return size >= 2 && data[0] == 'P' && (data[1] == '5' || data[1] == '6') &&
           stbi_is_16_bit_from_memory(data, static_cast<int>(std::min<std::size_t>(size, INT_MAX))) != 0;
}

// Straight into one buffer of the final size: no second copy, no memory touched twice.
std::optional<DecodedImage> decodePngRGBA(const unsigned char* data, std::size_t size)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        return std::nullopt;
    }
    // Whatever the file holds, eight bits a channel, the values as they stand: no
    // gamma or colour-space work, as stb_image does none.
    png.format = PNG_FORMAT_RGBA;
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    DecodedImage image;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// Read with the standard library, not FileUtils, whose look-up caches belong to the
// main thread.
std::vector<unsigned char> readBytes(const std::string& fullPath)
{
    // In one read of the size the file says it has, then to its end if it grew.
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    const std::streamoff said = in.tellg();
    in.seekg(0);
    std::vector<unsigned char> bytes(said > 0 ? static_cast<std::size_t>(said) : 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in) {
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

// A few workers: decoding is bound by the cores, and the main thread goes on loading.
unsigned workerCount(std::size_t jobs)
{
    const unsigned cores = usableCores();
    return unsigned(std::min<std::size_t>({jobs, cores, 8}));
}

} // namespace

std::optional<ImageSize> readImageSize(const unsigned char* data, std::size_t size)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) || isSixteenBitPnm(data, size)) {
        return std::nullopt;
    }
    if (!sideAccepted(width) || !sideAccepted(height) || !plausibleForItsFile(width, height, size)) {
        return std::nullopt;
    }
    return ImageSize{width, height};
}

namespace {

// The first bytes of an image file, enough for the header of any format read here in
// all but unusual files (a JPEG's metadata segments may come first, up to 64 KiB).
constexpr std::size_t kHeaderBytes = 64 * 1024 + 1024;

// readImageSize of a whole file of `fileSize` bytes from its first ones: the headers
// read lie at the start, and the file's size is what bounds its plausible pixels.
std::optional<ImageSize> readImageSizeOfPrefix(const unsigned char* data, std::size_t size, std::size_t fileSize)
{
    if (!data || size == 0 || fileSize > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) || isSixteenBitPnm(data, size)) {
        return std::nullopt;
    }
    if (!sideAccepted(width) || !sideAccepted(height) || !plausibleForItsFile(width, height, fileSize)) {
        return std::nullopt;
    }
    return ImageSize{width, height};
}

} // namespace

std::optional<DecodedImage> decodeImageRGBA(const unsigned char* data, std::size_t size)
{
    // The header is checked first so that an absurd size is refused before stb
    // tries to allocate it.
    if (!readImageSize(data, size)) {
        return std::nullopt;
    }
    if (isPng(data, size)) {
        return decodePngRGBA(data, size);
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        return std::nullopt;
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache()
{
    finishDecodingAhead();
    removeAllTextures();
}

// Pixel bytes the workers hold for the main thread: reserved before a decode, given
// back when the main thread takes the image.
struct TextureCache::AheadBudget {
    explicit AheadBudget(std::uint64_t bytes)
        : limit(bytes)
    {
    }
    bool reserve(std::uint64_t bytes)
    {
        std::uint64_t now = used.load();
        do {
            if (bytes > limit - std::min(now, limit))
                return false;
        } while (!used.compare_exchange_weak(now, now + bytes));
        for (std::uint64_t seen = peak.load(); now + bytes > seen && !peak.compare_exchange_weak(seen, now + bytes);) {
        }
        return true;
    }
    void release(std::uint64_t bytes) { used -= bytes; }

    const std::uint64_t limit;
    std::atomic<std::uint64_t> used{0};
    std::atomic<std::uint64_t> peak{0};
};

// Whoever takes a job first decodes it: a worker, or the main thread that needs it now.
// A worker that finds no room in the budget answers "not decoded", so the main thread
// decodes the image itself when it asks for it.
struct TextureCache::AheadJobs {
    struct Job {
        std::string path;
        std::atomic<bool> taken{false};
        std::uint64_t reserved = 0; // written before the result is set
        std::promise<std::optional<DecodedImage>> result;
        std::future<std::optional<DecodedImage>> ready = result.get_future(); // taken once
        explicit Job(std::string fullPath)
            : path(std::move(fullPath))
        {
        }
        void decodeIfFree(AheadBudget* room = nullptr)
        {
            if (taken.exchange(true))
                return;
            const std::vector<unsigned char> bytes = readBytes(path);
            if (room) {
                const auto size = readImageSize(bytes.data(), bytes.size());
                const std::uint64_t need = size ? std::uint64_t(size->width) * std::uint64_t(size->height) * 4 : 0;
                if (!room->reserve(need)) {
                    result.set_value(std::nullopt);
                    return;
                }
                reserved = need;
            }
            result.set_value(decodeImageRGBA(bytes.data(), bytes.size()));
        }
    };
    explicit AheadJobs(std::shared_ptr<AheadBudget> room)
        : budget(std::move(room))
    {
    }
    std::shared_ptr<AheadBudget> budget;
    std::deque<Job> jobs;
    // The workers take the largest files first: the last to finish is then a small one.
    std::vector<std::size_t> order;
    std::atomic<std::size_t> next{0};
};

void TextureCache::decodeAhead(const std::vector<std::string>& files, const std::uint64_t budgetBytes)
{
    finishDecodingAhead();
    m_Budget = std::make_shared<AheadBudget>(budgetBytes);
    auto batch = std::make_shared<AheadJobs>(m_Budget);
    for (const std::string& file : files) {
        std::string fullPath = FileUtils::instance().fullPathForFilename(file);
        if (!fullPath.empty() && !m_Textures.count(fullPath) && !m_Ahead.count(fullPath)) {
            batch->jobs.emplace_back(fullPath);
            m_Ahead[fullPath] = Ahead{batch, batch->jobs.size() - 1};
        }
    }
    std::vector<std::uintmax_t> sizes;
    for (const AheadJobs::Job& job : batch->jobs) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(job.path, error);
        sizes.push_back(error ? 0 : size);
        batch->order.push_back(batch->order.size());
    }
    std::stable_sort(batch->order.begin(), batch->order.end(),
                     [&sizes](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    m_Batch = batch;
    for (unsigned i = 0, workers = workerCount(batch->jobs.size()); i < workers; ++i) {
        m_Workers.emplace_back([batch] {
            for (std::size_t next = batch->next++; next < batch->order.size(); next = batch->next++) {
                batch->jobs[batch->order[next]].decodeIfFree(batch->budget.get());
            }
        });
    }
}

std::uint64_t TextureCache::decodeAheadPeakBytes() const
{
    return m_Budget ? m_Budget->peak.load() : 0;
}

// Joined before anything is torn down: a worker writes only into its jobs, which the
// threads themselves keep alive.
void TextureCache::finishDecodingAhead()
{
    // The workers finish the image in hand and take no more: what is left stays free
    // for addImage to decode itself, and a run that ends early does not wait for art
    // it never showed.
    if (m_Batch)
        m_Batch->next = m_Batch->order.size();
    m_Batch.reset();
    for (std::thread& worker : m_Workers)
        worker.join();
    m_Workers.clear();
}

Texture2D* TextureCache::takeDecodedAhead(const std::string& fullPath)
{
    auto ahead = m_Ahead.find(fullPath);
    if (ahead == m_Ahead.end()) {
        return nullptr;
    }
    const std::shared_ptr<AheadJobs> jobs = ahead->second.jobs;
    AheadJobs::Job& job = jobs->jobs[ahead->second.index];
    job.decodeIfFree();
    std::optional<DecodedImage> image = job.ready.get();
    jobs->budget->release(job.reserved);
    m_Ahead.erase(ahead);
    if (!image) {
        return nullptr; // loaded the ordinary way, which says why it fails
    }
    auto texture = makeOwned<Texture2D>(fullPath, image->width, image->height, std::move(image->rgba));
    if (!texture) {
        return nullptr;
    }
    return m_Textures.emplace(fullPath, std::move(texture)).first->second.get();
}

bool TextureCache::loadPixels(Texture2D& texture, const std::vector<unsigned char>& bytes) const
{
    auto image = decodeImageRGBA(bytes.data(), bytes.size());
    if (!image || image->width != texture.getPixelsWide() || image->height != texture.getPixelsHigh()) {
        return false;
    }
    texture.setPixels(std::move(image->rgba));
    return true;
}

Texture2D* TextureCache::addImage(const std::string& file)
{
    std::string fullPath = FileUtils::instance().fullPathForFilename(file);
    if (fullPath.empty()) {
        return nullptr;
    }
    auto found = m_Textures.find(fullPath);
    if (found != m_Textures.end()) {
        Texture2D* texture = found->second.get();
        if (m_KeepPixels && texture->getPixels().empty()) {
            if (auto bytes = FileUtils::instance().getDataFromFile(fullPath)) {
                loadPixels(*texture, *bytes);
            }
        }
        return texture;
    }
    if (m_KeepPixels) {
        if (Texture2D* texture = takeDecodedAhead(fullPath)) {
            return texture;
        }
    }
    // Without pixels only the header is wanted: the file's first bytes hold it (and the
    // whole file is read only where they do not).
    std::optional<std::vector<unsigned char>> bytes;
    std::optional<ImageSize> size;
    if (!m_KeepPixels) {
        std::size_t fileSize = 0;
        bytes = FileUtils::instance().getDataFromFile(fullPath, kHeaderBytes, fileSize);
        if (bytes && bytes->size() < fileSize) {
            size = readImageSizeOfPrefix(bytes->data(), bytes->size(), fileSize);
            if (!size) {
                bytes.reset();
            }
        }
    }
    if (!size) {
        if (!bytes) {
            bytes = FileUtils::instance().getDataFromFile(fullPath);
        }
        if (!bytes) {
            return nullptr;
        }
        size = readImageSize(bytes->data(), bytes->size());
        if (!size) {
            return nullptr;
        }
    }
    // Created outside the autorelease pool: the cache's reference is the only one.
    auto texture = makeOwned<Texture2D>(fullPath, size->width, size->height, std::vector<unsigned char>{});
    if (!texture || (m_KeepPixels && !loadPixels(*texture, *bytes))) {
        return nullptr;
    }
    return m_Textures.emplace(fullPath, std::move(texture)).first->second.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const
{
    auto found = m_Textures.find(file);
    if (found == m_Textures.end()) {
        found = m_Textures.find(FileUtils::instance().fullPathForFilename(file));
    }
    return found == m_Textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = m_Textures.begin(); it != m_Textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_Textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& file)
{
    if (Texture2D* texture = getTextureForKey(file)) {
        removeTexture(texture);
    }
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    finishDecodingAhead();
    m_Ahead.clear();
    auto textures = std::move(m_Textures);
    m_Textures.clear();
    for (auto& [path, texture] : textures) {
        texture.reset(); // one at a time, in path order
    }
}

} // namespace zen
