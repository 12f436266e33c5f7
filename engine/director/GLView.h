// The render view: the window's size in pixels, the design resolution the game works
// in, and the mapping between them. The game uses the exact-fit policy: the design
// area is stretched to the whole view in both directions.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace zen {

enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2 };

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName) { return zen::create<GLView>(viewName); }
    bool init(const std::string& viewName);

    const std::string& getViewName() const { return m_ViewName; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_FrameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_DesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_Policy; }

    // View pixels (origin top left, y down) to design points (origin bottom left, y up).
    Vec2 viewToDesign(Vec2 viewPoint) const;
    Vec2 designToView(Vec2 designPoint) const;
    float getScaleX() const { return m_ScaleX; }
    float getScaleY() const { return m_ScaleY; }
    // Where the design area lies in the view, in view pixels.
    Rect getViewportRect() const;

private:
    void updateScale();

    std::string m_ViewName;
    Size m_FrameSize{800, 480};
    Size m_DesignSize{800, 480};
    ResolutionPolicy m_Policy = ResolutionPolicy::ExactFit;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
};

} // namespace zen
