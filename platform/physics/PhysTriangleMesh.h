#pragma once
#include <cstdint>
#include <vector>

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

// A triangle mesh for static or kinematic shapes: xyz floats and three
// indices per triangle. The search tree is built once at creation.
class PhysTriangleMesh final
{
public:
    // Null (and a report) when the arrays are empty or an index is out of range.
    static PhysTriangleMesh* Create(std::vector<float> vertices, std::vector<uint32_t> indices);
    ~PhysTriangleMesh();
    PhysTriangleMesh(const PhysTriangleMesh&) = delete;
    PhysTriangleMesh& operator=(const PhysTriangleMesh&) = delete;

    uint32_t GetNbVertices() const { return static_cast<uint32_t>(m_Vertices.size() / 3); }
    uint32_t GetNbTriangles() const { return static_cast<uint32_t>(m_Indices.size() / 3); }
    const std::vector<float>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }

    btBvhTriangleMeshShape* GetBulletShape() const { return m_pShape; }

private:
    PhysTriangleMesh() = default;

    std::vector<float> m_Vertices;
    std::vector<uint32_t> m_Indices;
    btTriangleIndexVertexArray* m_pArray = nullptr;
    btBvhTriangleMeshShape* m_pShape = nullptr;
};
