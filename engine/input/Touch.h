// One finger on the screen. Locations are kept in view space (window pixels, origin
// top left, y down) as they arrive; getLocation() gives design space.
#pragma once

#include "engine/base/Geometry.h"

namespace zen {

class Touch {
public:
    Touch(int id, Vec2 viewLocation)
        : m_Id(id)
        , m_Start(viewLocation)
        , m_Previous(viewLocation)
        , m_Current(viewLocation)
    {
    }

    int getId() const { return m_Id; }
    Vec2 getLocationInView() const { return m_Current; }
    Vec2 getPreviousLocationInView() const { return m_Previous; }
    Vec2 getStartLocationInView() const { return m_Start; }
    // Design-space points, through the current view's resolution policy.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;

    void moveTo(Vec2 viewLocation)
    {
        m_Previous = m_Current;
        m_Current = viewLocation;
    }

private:
    int m_Id;
    Vec2 m_Start;
    Vec2 m_Previous;
    Vec2 m_Current;
};

} // namespace zen
