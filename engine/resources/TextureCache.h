// The texture cache: one Texture2D per image file, loaded on first use.
//
// PNG images are decoded with libpng, others with stb_image. Headless
// runs need only sizes, which come from the image header without decoding; with
// setKeepPixels(true) the cache also decodes RGBA pixels, which the desktop renderer
// turns into GPU textures. A missing, unreadable or undecodable file gives null. The
// cache holds one reference to each texture; sprites, frames and fonts hold their
// own, so dropping a texture from the cache never pulls it from under them.
// Depends on FileUtils, libpng and libstb.
#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zen {

// The largest side accepted, in pixels; a header claiming more is refused before any
// decoding. It is the side every renderer the game runs on draws in one texture:
// OpenGL ES 2 itself promises only 64 (below the game's own art, up to 1192 wide),
// OpenGL ES 3 promises 2048, and so does every ES 2 device the phone build targets;
// SDL's renderers tell their own limit only once they run (SDL_RendererInfo), which is
// never below that on the desktops they run on. A larger image could not be shown
// anyway, and at 16 MiB of pixels the largest decode stays cheap.
inline constexpr int kMaxTextureSide = 2048;

// Pixels decoded ahead and not yet taken, at most: eight times the game's whole art
// (31 MiB), so that a content folder of large images cannot make the workers hold
// gigabytes. An image over the budget is left to be decoded when it is asked for.
inline constexpr std::uint64_t kDecodeAheadBudgetBytes = std::uint64_t(256) << 20;

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Size from the header alone; nullopt when the bytes are not an image stb knows, or
// a side is 0 or above kMaxTextureSide.
std::optional<ImageSize> readImageSize(const unsigned char* data, std::size_t size);

// Whole decode to 8-bit RGBA, rows from the top; nullopt when it fails.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
std::optional<DecodedImage> decodeImageRGBA(const unsigned char* data, std::size_t size);

class TextureCache {
public:
    static TextureCache& instance();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // With pixels kept, textures loaded from now on carry RGBA pixels, and a cached
    // texture loaded without them gets them when it is next asked for.
    void setKeepPixels(bool keep) { m_KeepPixels = keep; }
    bool isKeepPixels() const { return m_KeepPixels; }

    // Starts decoding these image files (names through the search paths, or full
    // paths) on worker threads while the caller goes on; addImage of one of them then
    // takes its pixels, waits for the one a worker is decoding, or decodes it itself
    // when no worker has come to it yet, so it is never slower than loading on demand.
    // A window calls it once its first frame is up, so later scenes find their art.
    // The workers hold at most budgetBytes of decoded pixels not yet taken.
    void decodeAhead(const std::vector<std::string>& files, std::uint64_t budgetBytes = kDecodeAheadBudgetBytes);
    // The most pixel bytes the latest batch held at once (for tests and benchmarks).
    std::uint64_t decodeAheadPeakBytes() const;

    // The texture of an image file (a name through the search paths, or a full
    // path); cached under the file's full path. Null when there is no such image.
    Texture2D* addImage(const std::string& file);
    // The cached texture of a file, without loading; null when not loaded.
    Texture2D* getTextureForKey(const std::string& file) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& file);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_Textures.size(); }

private:
    TextureCache() = default;
    bool loadPixels(Texture2D& texture, const std::vector<unsigned char>& bytes) const;
    Texture2D* takeDecodedAhead(const std::string& fullPath);
    void finishDecodingAhead();

    std::map<std::string, RefPtr<Texture2D>> m_Textures; // full path -> texture
    struct AheadJobs;
    struct AheadBudget;
    struct Ahead {
        std::shared_ptr<AheadJobs> jobs;
        std::size_t index = 0;
    };
    // Images being decoded ahead, by full path; the workers touch only the jobs.
    std::map<std::string, Ahead> m_Ahead;
    std::shared_ptr<AheadJobs> m_Batch; // the one the workers are on
    std::shared_ptr<AheadBudget> m_Budget; // the latest batch's
    std::vector<std::thread> m_Workers;
    bool m_KeepPixels = false;
};

} // namespace zen
