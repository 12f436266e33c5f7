/*
 * Converts the stored view-space points anew on each call, keeping no design-space copy.
 */
#include "engine/input/Touch.h"

#include "engine/director/Director.h"

namespace zen {

Vec2 Touch::getLocation() const
{
    return Director::instance().convertToGL(m_Current);
}
// Matches getLocation() until the first moveTo().
Vec2 Touch::getPreviousLocation() const
{
    return Director::instance().convertToGL(m_Previous);
}
Vec2 Touch::getStartLocation() const
{
    return Director::instance().convertToGL(m_Start);
}

} // namespace zen
