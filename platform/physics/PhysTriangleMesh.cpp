/*
 * Validates raw vertex and index arrays, then wraps them without copying in a Bullet indexed mesh
 * and a triangle-mesh shape whose search tree is built at creation.
 */
#include "platform/physics/PhysTriangleMesh.h"

#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysInternal.h"

PhysTriangleMesh* PhysTriangleMesh::Create(std::vector<float> vertices, std::vector<uint32_t> indices)
{
    // The minimum is one triangle: 9 floats are three vertices and 3 indices one triangle.
    if (vertices.size() < 9 || vertices.size() % 3 != 0 || indices.size() < 3 || indices.size() % 3 != 0)
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter, "triangle mesh: empty or ragged vertex/index arrays");
        return nullptr;
    }
    const uint32_t vertexCount = static_cast<uint32_t>(vertices.size() / 3);
    for (uint32_t index : indices)
    {
        if (index >= vertexCount)
        {
            PHYS_REPORT(PhysErrorCode::InvalidParameter, "triangle mesh: index out of range");
            return nullptr;
        }
    }
    auto* pMesh = new PhysTriangleMesh();
    // The arrays are moved in before btIndexedMesh takes their addresses, so Bullet reads the
    // mesh's own storage, which must not be resized while the mesh lives.
    pMesh->m_Vertices = std::move(vertices);
    pMesh->m_Indices = std::move(indices);

    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(pMesh->m_Indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(pMesh->m_Indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(pMesh->m_Vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    pMesh->m_pArray = new btTriangleIndexVertexArray();
    pMesh->m_pArray->addIndexedMesh(part, PHY_INTEGER);
    // The two flags ask for quantized bounding boxes and for the tree to be built now.
    pMesh->m_pShape = new btBvhTriangleMeshShape(pMesh->m_pArray, true, true);
    return pMesh;
}

PhysTriangleMesh::~PhysTriangleMesh()
{
    // The shape refers to the array, so it is deleted first.
    delete m_pShape;
    delete m_pArray;
}
