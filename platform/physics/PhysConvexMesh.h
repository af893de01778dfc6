#pragma once
#include <cstdint>
#include <vector>

// Points of a convex hull (xyz floats). Shapes built from it keep a thin
// margin, because Bullet grows hulls outward by their margin.
class PhysConvexMesh final
{
public:
    static PhysConvexMesh* Create(std::vector<float> points);
    const std::vector<float>& GetPoints() const { return m_Points; }

private:
    PhysConvexMesh() = default;
    std::vector<float> m_Points;
};
