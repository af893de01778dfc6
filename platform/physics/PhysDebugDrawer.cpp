/*
 * Turns Bullet's debug-draw callbacks into PhysDebugLine entries with opaque packed colours and
 * routes Bullet's warnings to the layer's error report.
 */
#include "platform/physics/PhysDebugDrawer.h"

#include "platform/physics/PhysErrors.h"

#include <algorithm>

uint32_t PhysDebugDrawer::Pack(const btVector3& color)
{
    auto channel = [](btScalar v)
    { return static_cast<uint32_t>(std::clamp(v, btScalar(0), btScalar(1)) * 255.0f + 0.5f); };
    // Each channel is clamped to 0..1, scaled and rounded: colour (1, 0.5, 0) packs to 0xFFFF8000.
    return 0xFF000000u | (channel(color.x()) << 16) | (channel(color.y()) << 8) | channel(color.z());
}

void PhysDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color)
{
    const uint32_t packed = Pack(color);
    m_Lines.push_back(PhysDebugLine{FromBt(from), packed, FromBt(to), packed});
}

void PhysDebugDrawer::drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int,
                                       const btVector3& color)
{
    // At least 0.1 long, so contacts with negative distance still show.
    drawLine(point, point + normal * std::max(distance, btScalar(0.1)), color);
}

void PhysDebugDrawer::reportErrorWarning(const char* warning) { PHYS_REPORT(PhysErrorCode::DebugWarning, warning); }
