/*
 * Adapts btIDebugDraw so every drawn line is appended to a caller-owned vector, keeping the debug
 * mode Bullet sets and dropping 3D text.
 */
#pragma once
// Layer internal: collects the world's debug lines with packed colours.
#include "platform/physics/PhysInternal.h"

#include <vector>

class PhysDebugDrawer final : public btIDebugDraw
{
public:
    explicit PhysDebugDrawer(std::vector<PhysDebugLine>& lines) : m_Lines(lines) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                          const btVector3& color) override;
    void reportErrorWarning(const char* warning) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { m_Mode = mode; }
    int getDebugMode() const override { return m_Mode; }

    static uint32_t Pack(const btVector3& color);

private:
    // A reference: the vector passed in must outlive the drawer, and lines pile up until its owner
    // clears them.
    std::vector<PhysDebugLine>& m_Lines;
    int m_Mode = 0;
};
