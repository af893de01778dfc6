#pragma once

// Surface values of a shape. Pair values are combined by averaging. Bullet
// knows one friction coefficient; the layer uses the static one, so bodies at
// rest stay at rest as they would with the two-coefficient model.
class PhysMaterial final
{
public:
    PhysMaterial(float staticFriction, float dynamicFriction, float restitution)
        : m_StaticFriction(staticFriction), m_DynamicFriction(dynamicFriction), m_Restitution(restitution)
    {
    }

    float GetStaticFriction() const { return m_StaticFriction; }
    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetRestitution() const { return m_Restitution; }
    void SetStaticFriction(float value) { m_StaticFriction = value; }
    void SetDynamicFriction(float value) { m_DynamicFriction = value; }
    void SetRestitution(float value) { m_Restitution = value; }

private:
    float m_StaticFriction;
    float m_DynamicFriction;
    float m_Restitution;
};
