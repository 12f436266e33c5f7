// Small content written by a test into a temporary folder of its own: PNG images,
// atlases, fonts, particle descriptions and armature files, with the folder as the
// only search path and every resource cache empty, before and after. The folder's
// name is not plain ASCII, as players' and packagers' folders often are not.
#pragma once

#include "engine/io/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/stage/Stage.h"
#include "support/TempFolder.h"

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zen::test {

struct AtlasFrame {
    std::string name;
    std::string rect; // "{{x,y},{w,h}}"
    bool rotated = false;
    std::string offset = "{0,0}";
    std::string sourceSize = ""; // "" = the rect's size
};

class ContentFixture {
public:
    ContentFixture()
    {
        auto& files = FileUtils::instance();
        m_OldSearchPaths = files.getSearchPaths();
        files.setSearchPaths({root()});
        purgeResourceCaches();
        TextureCache::instance().setKeepPixels(false);
    }
    ~ContentFixture()
    {
        purgeResourceCaches();
        TextureCache::instance().setKeepPixels(false);
        FileUtils::instance().setSearchPaths(m_OldSearchPaths);
    }
    ContentFixture(const ContentFixture&) = delete;
    ContentFixture& operator=(const ContentFixture&) = delete;

    // The content folder (the search path).
    std::string root() const { return m_Folder / kRootName; }
    std::string write(const std::string& name, std::string_view bytes) const
    {
        return m_Folder.write(std::string(kRootName) + "/" + name, bytes);
    }

    // A PNG whose pixel (x, y) (from the top left) is pixel(x, y), 0xRRGGBBAA.
    template <class Pixel>
    std::string writePng(const std::string& name, int width, int height, Pixel pixel) const
    {
        std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = pixel(x, y);
                std::uint8_t* out = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                out[0] = std::uint8_t(p >> 24);
                out[1] = std::uint8_t(p >> 16);
                out[2] = std::uint8_t(p >> 8);
                out[3] = std::uint8_t(p);
            }
        }
        std::string bytes;
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
            },
            &bytes, width, height, 4, rgba.data(), width * 4);
        return write(name, bytes);
    }
    std::string writePng(const std::string& name, int width, int height) const
    {
        return writePng(name, width, height, [](int, int) { return 0xFFFFFFFFu; });
    }

    // An atlas property list with the given frames and texture name ("" leaves the
    // metadata out).
    static std::string atlasText(const std::vector<AtlasFrame>& frames, const std::string& texture)
    {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n";
        for (const AtlasFrame& f : frames) {
            text += "<key>" + f.name + "</key><dict>";
            text += "<key>frame</key><string>" + f.rect + "</string>";
            text += "<key>offset</key><string>" + f.offset + "</string>";
            text += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>");
            if (!f.sourceSize.empty()) {
                text += "<key>sourceSize</key><string>" + f.sourceSize + "</string>";
            }
            text += "</dict>\n";
        }
        text += "</dict>\n";
        if (!texture.empty()) {
            text += "<key>metadata</key><dict><key>textureFileName</key><string>" + texture + "</string></dict>\n";
        }
        return text + "</dict></plist>\n";
    }
    std::string writeAtlas(const std::string& name, const std::vector<AtlasFrame>& frames,
                           const std::string& texture) const
    {
        return write(name, atlasText(frames, texture));
    }

    // A property-list dict from "<key>..</key><value/>" pairs.
    static std::string plistDict(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
    }

private:
    static constexpr const char* kRootName = "contenu-\xC3\xA9t\xC3\xA9";
    TempFolder m_Folder;
    std::vector<std::string> m_OldSearchPaths;
};

} // namespace zen::test
