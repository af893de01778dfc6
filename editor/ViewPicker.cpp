/*
 * Finds the object under a picture point and gives the world boxes of models. Through unprojects
 * the pixel at the near and far depths to make a world ray. Pick walks every active tree and moves
 * the ray into each model's mesh space with the inverse world matrix. It skips meshes whose bounds
 * the ray enters no nearer than the best hit so far, and tests the rest triangle by triangle,
 * keeping the nearest. The hit is then moved up past unwritten objects. ModelBoxes gives each
 * model's eight world bound corners, with active children's models included.
 */
#include "editor/ViewPicker.h"

#include "editor/LevelRecord.h"
#include "engine/content/MeshFilter.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float Infinity = std::numeric_limits<float>::infinity();

XMFLOAT3 Sub(const XMFLOAT3& a, const XMFLOAT3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
XMFLOAT3 Cross(const XMFLOAT3& a, const XMFLOAT3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const XMFLOAT3& a, const XMFLOAT3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Where the ray (origin o, direction d, any length) enters the box of
// centre c and half extents e, from t = 0 on; infinity when it misses.
float EnterBox(const XMFLOAT3& o, const XMFLOAT3& d, const XMFLOAT3& c, const XMFLOAT3& e)
{
    const float origin[3] = {o.x, o.y, o.z};
    const float direction[3] = {d.x, d.y, d.z};
    const float centre[3] = {c.x, c.y, c.z};
    const float extents[3] = {e.x, e.y, e.z};
    float enter = 0.0f;
    float leave = Infinity;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = centre[axis] - extents[axis];
        const float high = centre[axis] + extents[axis];
        // A direction this small on an axis counts as parallel to that axis's slab.
        if (std::fabs(direction[axis]) < 1e-12f)
        {
            // Parallel to the slab: inside it or never.
            if (origin[axis] < low || origin[axis] > high)
                return Infinity;
            continue;
        }
        float t0 = (low - origin[axis]) / direction[axis];
        float t1 = (high - origin[axis]) / direction[axis];
        // For a negative direction, the high face is met first.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return Infinity;
    }
    // enter starts at 0, so an origin inside the box gives 0.
    return enter;
}

// Where the ray meets the triangle (either side), t > 0; infinity when not.
float HitTriangle(const XMFLOAT3& o, const XMFLOAT3& d, const XMFLOAT3& a, const XMFLOAT3& b, const XMFLOAT3& c)
{
    const XMFLOAT3 ab = Sub(b, a);
    const XMFLOAT3 ac = Sub(c, a);
    const XMFLOAT3 p = Cross(d, ac);
    const float determinant = Dot(ab, p);
    // Near zero: the ray runs along the triangle's plane.
    if (std::fabs(determinant) < 1e-12f)
        return Infinity;
    const float inverse = 1.0f / determinant;
    const XMFLOAT3 s = Sub(o, a);
    const float u = Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return Infinity;
    const XMFLOAT3 q = Cross(s, ab);
    const float v = Dot(d, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return Infinity;
    const float t = Dot(ac, q) * inverse;
    return t > 0.0f ? t : Infinity;
}

// The nearest hit of the ray (mesh space) on the mesh, nearer than best.
float HitMesh(const MeshFilter& mesh, const XMFLOAT3& o, const XMFLOAT3& d, float best)
{
    // The bounds are tested first. A ray entering them no nearer than best skips every triangle of
    // the mesh.
    const float box = EnterBox(o, d, mesh.GetBoundsCentre(), mesh.GetBoundsExtents());
    if (box >= best)
        return Infinity;
    const std::vector<XMFLOAT3>& positions = mesh.m_Positions;
    // A mesh with no positions kept is hit at its bounds.
    if (positions.empty())
        return box;
    float nearest = Infinity;
    const auto test = [&](std::size_t i0, std::size_t i1, std::size_t i2)
    {
        // Triangles whose indices fall outside the positions are passed over.
        if (i0 < positions.size() && i1 < positions.size() && i2 < positions.size())
            nearest = std::min(nearest, HitTriangle(o, d, positions[i0], positions[i1], positions[i2]));
    };
    if (!mesh.m_Indices.empty())
    {
        // Only the indices drawn count, rounded down to whole triangles: 10 gives 9.
        const std::size_t count = std::min<std::size_t>(mesh.GetDrawIndexCount(), mesh.m_Indices.size()) / 3 * 3;
        for (std::size_t i = 0; i < count; i += 3)
            test(mesh.m_Indices[i], mesh.m_Indices[i + 1], mesh.m_Indices[i + 2]);
    }
    else
    {
        // Without indices, positions form consecutive triples; one or two left over are ignored.
        for (std::size_t i = 0; i + 2 < positions.size(); i += 3)
            test(i, i + 1, i + 2);
    }
    // May be infinity even after the bounds were entered. The caller compares it with best.
    return nearest;
}

void PickIn(GameObject* pObject, const ViewPicker::Ray& ray, GameObject*& pBest, float& best)
{
    // An inactive object is skipped together with its whole subtree.
    if (!pObject->IsActive())
        return;
    for (BaseComponent* pComponent : pObject->GetComponents())
    {
        const auto* pModel = dynamic_cast<const ModelComponent*>(pComponent);
        const MeshFilter* pMesh = pModel ? pModel->GetMeshFilter() : nullptr;
        if (!pMesh || !pObject->GetTransform())
            continue;
        const XMMATRIX world = XMLoadFloat4x4(&pObject->GetTransform()->GetWorld());
        XMVECTOR determinant;
        // The inverse maps the world ray into mesh space; its determinant is also the world
        // matrix's.
        const XMMATRIX inverse = XMMatrixInverse(&determinant, world);
        // A model scaled to nothing is drawn as nothing.
        if (std::fabs(XMVectorGetX(determinant)) < 1e-12f)
            continue;
        // Not normalised: t along it is t along the world ray.
        XMFLOAT3 origin, direction;
        XMStoreFloat3(&origin, XMVector3TransformCoord(XMLoadFloat3(&ray.Origin), inverse));
        // TransformNormal leaves out the translation, as a direction needs.
        XMStoreFloat3(&direction, XMVector3TransformNormal(XMLoadFloat3(&ray.Direction), inverse));
        const float t = HitMesh(*pMesh, origin, direction, best);
        // Strictly nearer only, so on a tie the model tested first is kept.
        if (t < best)
        {
            best = t;
            pBest = pObject;
        }
    }
    for (GameObject* pChild : pObject->GetChildren())
        PickIn(pChild, ray, pBest, best);
}

void CollectBoxes(const GameObject& object, std::vector<ViewPicker::Box>& boxes)
{
    for (BaseComponent* pComponent : object.GetComponents())
    {
        const auto* pModel = dynamic_cast<const ModelComponent*>(pComponent);
        const MeshFilter* pMesh = pModel ? pModel->GetMeshFilter() : nullptr;
        if (!pMesh || !object.GetTransform())
            continue;
        const XMMATRIX world = XMLoadFloat4x4(&object.GetTransform()->GetWorld());
        const XMFLOAT3& c = pMesh->GetBoundsCentre();
        const XMFLOAT3& e = pMesh->GetBoundsExtents();
        ViewPicker::Box& box = boxes.emplace_back();
        for (int i = 0; i < 8; ++i)
        {
            // Bit 0 chooses x, bit 1 y and bit 2 z, so corner 5 (binary 101) is (+x, -y, +z). The
            // edges LevelView draws join corners one bit apart.
            const XMVECTOR corner = XMVectorSet((i & 1) ? c.x + e.x : c.x - e.x, (i & 2) ? c.y + e.y : c.y - e.y,
                                                (i & 4) ? c.z + e.z : c.z - e.z, 1.0f);
            XMStoreFloat3(&box[static_cast<std::size_t>(i)], XMVector3TransformCoord(corner, world));
        }
    }
    for (const GameObject* pChild : object.GetChildren())
        if (pChild->IsActive())
            CollectBoxes(*pChild, boxes);
}
}

ViewPicker::Ray ViewPicker::Through(const CameraComponent& camera, float x, float y, float width, float height)
{
    // x = 0 gives -1 and x = width gives 1. y is flipped so that the top row gives 1. A zero size
    // gives the centre.
    const float ndcX = width > 0.0f ? 2.0f * x / width - 1.0f : 0.0f;
    const float ndcY = height > 0.0f ? 1.0f - 2.0f * y / height : 0.0f;
    const XMMATRIX inverse = XMLoadFloat4x4(&camera.GetViewProjectionInverse());
    // Depth 0 is the near plane, 1 the far one.
    const XMVECTOR nearPoint = XMVector3TransformCoord(XMVectorSet(ndcX, ndcY, 0.0f, 1.0f), inverse);
    const XMVECTOR farPoint = XMVector3TransformCoord(XMVectorSet(ndcX, ndcY, 1.0f, 1.0f), inverse);
    Ray ray;
    XMStoreFloat3(&ray.Origin, nearPoint);
    // Normalised, so t along the ray is world distance from the near-plane point, and that is what
    // pDistance receives.
    XMStoreFloat3(&ray.Direction, XMVector3Normalize(farPoint - nearPoint));
    return ray;
}

GameObject* ViewPicker::Pick(const std::vector<GameObject*>& roots, const Ray& ray, float* pDistance)
{
    GameObject* pBest = nullptr;
    float best = Infinity;
    for (GameObject* pRoot : roots)
        PickIn(pRoot, ray, pBest, best);
    // A preview (and what lies below it) stands for the object that shows it.
    const GameObject* pTopUnwritten = nullptr;
    // Ends at the highest object on the way up, the hit included, that the writer does not write.
    for (const GameObject* pUp = pBest; pUp; pUp = pUp->GetParent())
        if (!LevelRecord::IsWritten(pUp))
            pTopUnwritten = pUp;
    if (pTopUnwritten)
        pBest = pTopUnwritten->GetParent();
    // The distance is that of the actual hit, even when the pick was moved up to a parent.
    if (pBest && pDistance)
        *pDistance = best;
    return pBest;
}

std::vector<ViewPicker::Box> ViewPicker::ModelBoxes(const GameObject& object)
{
    std::vector<Box> boxes;
    CollectBoxes(object, boxes);
    return boxes;
}
