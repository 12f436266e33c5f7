// The texture cache and the stb_image calls behind it. libstb provides the decoder's
// implementation; this file only includes its declarations.
#include "engine/resources/TextureCache.h"

#include "engine/io/FileUtils.h"

#include <climits>
#include <stb_image.h>

namespace zen {

namespace {

bool sideAccepted(int side)
{
    return side > 0 && side <= kMaxTextureSide;
}

} // namespace

std::optional<ImageSize> readImageSize(const unsigned char* data, std::size_t size)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) {
        return std::nullopt;
    }
    if (!sideAccepted(width) || !sideAccepted(height)) {
        return std::nullopt;
    }
    return ImageSize{width, height};
}

std::optional<DecodedImage> decodeImageRGBA(const unsigned char* data, std::size_t size)
{
    // The header is checked first so that an absurd size is refused before stb
    // tries to allocate it.
    if (!readImageSize(data, size)) {
        return std::nullopt;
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
    removeAllTextures();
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
        Texture2D* texture = found->second;
        if (m_KeepPixels && texture->getPixels().empty()) {
            if (auto bytes = FileUtils::instance().getDataFromFile(fullPath)) {
                loadPixels(*texture, *bytes);
            }
        }
        return texture;
    }
    auto bytes = FileUtils::instance().getDataFromFile(fullPath);
    if (!bytes) {
        return nullptr;
    }
    auto size = readImageSize(bytes->data(), bytes->size());
    if (!size) {
        return nullptr;
    }
    // Created outside the autorelease pool: the cache's reference is the only one.
    auto* texture = new Texture2D();
    if (!texture->init(fullPath, size->width, size->height, {}) || (m_KeepPixels && !loadPixels(*texture, *bytes))) {
        texture->release();
        return nullptr;
    }
    m_Textures.emplace(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const
{
    auto found = m_Textures.find(file);
    if (found == m_Textures.end()) {
        found = m_Textures.find(FileUtils::instance().fullPathForFilename(file));
    }
    return found == m_Textures.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = m_Textures.begin(); it != m_Textures.end(); ++it) {
        if (it->second == texture) {
            m_Textures.erase(it);
            texture->release();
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
            it->second->release();
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    auto textures = std::move(m_Textures);
    m_Textures.clear();
    for (auto& [path, texture] : textures) {
        texture->release();
    }
}

} // namespace zen
