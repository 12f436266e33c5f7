/*
 * Maps view pixels to design points and back. Both size setters end in updateScale, which derives
 * the two scales from the sizes and policy; the viewport and both conversions are worked out from
 * them on each call.
 */
#include "engine/director/GLView.h"

#include <algorithm>

namespace zen {

bool GLView::init(const std::string& viewName)
{
    m_ViewName = viewName;
    return true;
}

void GLView::setFrameSize(float width, float height)
{
    // At least one pixel each way keeps the scales above zero, since viewToDesign divides by them.
    m_FrameSize = {std::max(width, 1.0f), std::max(height, 1.0f)};
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    m_DesignSize = {width, height};
    m_Policy = policy;
    updateScale();
}

void GLView::updateScale()
{
    m_ScaleX = m_FrameSize.width / m_DesignSize.width;
    m_ScaleY = m_FrameSize.height / m_DesignSize.height;
    // For a 1600 x 800 view and an 800 x 480 design the scales are 2 and 1.67. NoBorder takes 2,
    // so the viewport is 960 high and starts at y = -80.
    if (m_Policy == ResolutionPolicy::NoBorder) {
        m_ScaleX = m_ScaleY = std::max(m_ScaleX, m_ScaleY);
    } else if (m_Policy == ResolutionPolicy::ShowAll) {
        m_ScaleX = m_ScaleY = std::min(m_ScaleX, m_ScaleY);
    }
}

Rect GLView::getViewportRect() const
{
    float w = m_DesignSize.width * m_ScaleX;
    float h = m_DesignSize.height * m_ScaleY;
    return {(m_FrameSize.width - w) * 0.5f, (m_FrameSize.height - h) * 0.5f, w, h};
}

Vec2 GLView::viewToDesign(Vec2 viewPoint) const
{
    Rect viewport = getViewportRect();
    float x = (viewPoint.x - viewport.origin.x) / m_ScaleX;
    float yFromTop = (viewPoint.y - viewport.origin.y) / m_ScaleY;
    return {x, m_DesignSize.height - yFromTop};
}

Vec2 GLView::designToView(Vec2 designPoint) const
{
    Rect viewport = getViewportRect();
    return {designPoint.x * m_ScaleX + viewport.origin.x,
            (m_DesignSize.height - designPoint.y) * m_ScaleY + viewport.origin.y};
}

} // namespace zen
