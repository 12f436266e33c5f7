// An image in memory: its size and, where a back end needs them, its RGBA pixels.
// Headless runs keep only the size. A back end may hang its own handle on it.
#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zen {

class Texture2D : public Ref {
public:
    // Back-end data (a GPU texture, say), destroyed with the texture.
    struct BackendData {
        virtual ~BackendData() = default;
    };

    static Texture2D* create(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba = {})
    {
        return zen::create<Texture2D>(name, width, height, std::move(rgba));
    }
    bool init(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& getName() const { return m_Name; }
    int getPixelsWide() const { return m_Width; }
    int getPixelsHigh() const { return m_Height; }
    // RGBA, row by row from the top; empty when only the size was loaded.
    const std::vector<std::uint8_t>& getPixels() const { return m_Pixels; }
    // New pixels make any handle a back end cached for the old ones stale.
    void setPixels(std::vector<std::uint8_t> rgba)
    {
        m_Pixels = std::move(rgba);
        m_Drawn = {};
    }

    BackendData* getBackendData() const { return m_Backend.get(); }
    // The shortcut below points into the old data: it goes with it.
    void setBackendData(std::unique_ptr<BackendData> data) const
    {
        m_Backend = std::move(data);
        m_Drawn = {};
    }

    // The handle the last renderer to draw this texture drew it with, and that
    // renderer's id (0: none), so that a quad finds its handle with one comparison.
    // The back end's data above stays the owner of the handle; this is only a shortcut
    // to it, dropped whenever the pixels change.
    struct DrawnHandle {
        std::uint64_t renderer = 0;
        void* handle = nullptr;
    };
    const DrawnHandle& getDrawnHandle() const { return m_Drawn; }
    void setDrawnHandle(DrawnHandle drawn) const { m_Drawn = drawn; }

    // The OpenGL ES texture made for it, valid only while the GL context numbered
    // `generation` lives (a lost context leaves a stale name, never one to delete).
    unsigned getGlName(unsigned generation) const { return generation == m_GlGeneration ? m_GlName : 0; }
    void setGlName(unsigned name, unsigned generation) const
    {
        m_GlName = name;
        m_GlGeneration = generation;
    }

private:
    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;
    mutable std::unique_ptr<BackendData> m_Backend;
    mutable unsigned m_GlName = 0;
    mutable unsigned m_GlGeneration = 0; // 0: never uploaded
    mutable DrawnHandle m_Drawn;
};

} // namespace zen
