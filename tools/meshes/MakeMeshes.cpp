// Writes the sample meshes (cube, sphere, capsule, plane, the skinned cube,
// the player figure, coin, gem and sky dome) as .twm files, and
// converts Wavefront OBJ files so that real models can be brought in.
//   make_meshes <output folder>          the sample meshes
//   make_meshes obj <in.obj> <out.twm>   one converted model
// Meshes are left-handed with clockwise front faces seen from outside, and
// texture coordinates start at the top left.
#include "tools/meshes/TwmWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

namespace
{
constexpr float Pi = 3.14159265358979f;

Float3 Add(Float3 a, Float3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Float3 Sub(Float3 a, Float3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Float3 Scale(Float3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Float3 a, Float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Float3 Cross(Float3 a, Float3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Float3 Normalize(Float3 a)
{
    const float length = std::sqrt(Dot(a, a));
    return length > 0.0f ? Scale(a, 1.0f / length) : Float3{0, 1, 0};
}

// Appends a triangle wound clockwise as seen from the side 'outward' points to.
void Triangle(TwmMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Float3 outward)
{
    const Float3& pa = mesh.Positions[a];
    const Float3 face = Cross(Sub(mesh.Positions[b], pa), Sub(mesh.Positions[c], pa));
    if (Dot(face, outward) < 0.0f)
        std::swap(b, c);
    mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

bool HasArea(const TwmMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const Float3 face = Cross(Sub(mesh.Positions[b], mesh.Positions[a]), Sub(mesh.Positions[c], mesh.Positions[a]));
    return Dot(face, face) > 1e-12f;
}

void Vertex(TwmMesh& mesh, Float3 position, Float3 normal, Float3 tangent, Float2 uv)
{
    mesh.Positions.push_back(position);
    mesh.Normals.push_back(normal);
    mesh.Tangents.push_back(tangent);
    // The binormal follows the texture's v, which runs downwards.
    mesh.Binormals.push_back(Cross(normal, tangent));
    mesh.TexCoords.push_back(uv);
}

TwmMesh Cube()
{
    TwmMesh mesh;
    mesh.Name = "Cube";
    const Float3 normals[6] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Float3& n : normals)
    {
        const Float3 up = std::fabs(n.y) > 0.5f ? Float3{0, 0, n.y > 0 ? 1.0f : -1.0f} : Float3{0, 1, 0};
        // Seen from outside: right = n x up (left-handed).
        const Float3 right = Cross(n, up);
        const Float3 center = Scale(n, 0.5f);
        const auto base = static_cast<std::uint32_t>(mesh.Positions.size());
        const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        const Float2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
            Vertex(mesh, Add(center, Add(Scale(right, 0.5f * corners[i][0]), Scale(up, 0.5f * corners[i][1]))), n,
                   right, uvs[i]);
        Triangle(mesh, base, base + 1, base + 2, n);
        Triangle(mesh, base, base + 2, base + 3, n);
    }
    return mesh;
}

TwmMatrix Translation(float x, float y, float z) { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}}; }

// The cube skinned to two bones: the lower half follows bone 0, the upper
// half bone 1. "Slide" moves the upper half to +x and back over 4 ticks;
// "Still" holds the rest pose.
TwmMesh SkinnedCube()
{
    TwmMesh mesh = Cube();
    mesh.Name = "SkinnedCube";
    for (const Float3& p : mesh.Positions)
    {
        const float bone = p.y > 0.0f ? 1.0f : 0.0f;
        mesh.BlendIndices.push_back({bone, 0, 0, 0});
        mesh.BlendWeights.push_back({1, 0, 0, 0});
    }
    TwmClip slide{"Slide", 4.0f, 1.0f, {}};
    const float offsets[5] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (int k = 0; k < 5; ++k)
        slide.Keys.push_back({static_cast<float>(k), {Translation(0, 0, 0), Translation(offsets[k], 0, 0)}});
    TwmClip still{"Still", 1.0f, 1.0f, {{0.0f, {Translation(0, 0, 0), Translation(0, 0, 0)}}}};
    mesh.Clips = {slide, still};
    return mesh;
}

// An axis-aligned box from lo to hi. uvOf gives each face's texture rectangle
// {u0, v0, u1, v1} by its outward normal; bone, when not negative, binds the
// whole box to that bone.
template <class UvOf>
void Box(TwmMesh& mesh, Float3 lo, Float3 hi, int bone, UvOf uvOf)
{
    const Float3 normals[6] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const Float3 center = Scale(Add(lo, hi), 0.5f);
    const Float3 half = Scale(Sub(hi, lo), 0.5f);
    for (const Float3& n : normals)
    {
        const Float3 up = std::fabs(n.y) > 0.5f ? Float3{0, 0, n.y > 0 ? 1.0f : -1.0f} : Float3{0, 1, 0};
        const Float3 right = Cross(n, up);
        auto extent = [&](Float3 axis)
        { return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z; };
        const Float3 faceCenter = Add(center, Scale(n, extent(n)));
        const float r = extent(right), u = extent(up);
        const auto base = static_cast<std::uint32_t>(mesh.Positions.size());
        const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        const Float4 rect = uvOf(n);
        const Float2 uvs[4] = {{rect.x, rect.y}, {rect.z, rect.y}, {rect.z, rect.w}, {rect.x, rect.w}};
        for (int i = 0; i < 4; ++i)
        {
            Vertex(mesh, Add(faceCenter, Add(Scale(right, r * corners[i][0]), Scale(up, u * corners[i][1]))), n, right,
                   uvs[i]);
            if (bone >= 0)
            {
                mesh.BlendIndices.push_back({static_cast<float>(bone), 0, 0, 0});
                mesh.BlendWeights.push_back({1, 0, 0, 0});
            }
        }
        Triangle(mesh, base, base + 1, base + 2, n);
        Triangle(mesh, base, base + 2, base + 3, n);
    }
}

// Row-vector matrices, as the engine multiplies them: v * A * B applies A first.
TwmMatrix Multiply(const TwmMatrix& a, const TwmMatrix& b)
{
    TwmMatrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i * 4 + j] += a.m[i * 4 + k] * b.m[k * 4 + j];
    return r;
}

// About x by a radians, turning +y towards +z.
TwmMatrix RotationX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}};
}

// About z by a radians, turning +x towards +y.
TwmMatrix RotationZ(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// A rotation about the joint at p.
TwmMatrix AboutJoint(const TwmMatrix& rotation, Float3 p)
{
    return Multiply(Multiply(Translation(-p.x, -p.y, -p.z), rotation), Translation(p.x, p.y, p.z));
}

// The player: a blocky figure two units tall (feet at y -1, facing +z, the
// size of the controller's capsule) on five bones: 0 body and head, 1 and 2
// the legs, 3 and 4 the arms. The texture is split into quarters: body
// (top left), face (top right), boots and gloves (bottom left).
struct FigurePose
{
    float Bob = 0;            // body up
    float Lean = 0;           // body forward, radians
    float LegL = 0, LegR = 0; // swing forward, radians
    float ArmL = 0, ArmR = 0; // swing forward, radians
    float Spread = 0;         // arms out to the sides, radians
};

constexpr Float3 kHipL{-0.14f, -0.2f, 0}, kHipR{0.14f, -0.2f, 0};
constexpr Float3 kShoulderL{-0.38f, 0.4f, 0}, kShoulderR{0.38f, 0.4f, 0};
constexpr Float3 kPelvis{0, -0.2f, 0};

TwmKey FigureKey(float tick, const FigurePose& p)
{
    // The limbs hang from the body, so the body's motion comes last.
    const TwmMatrix body = Multiply(AboutJoint(RotationX(-p.Lean), kPelvis), Translation(0, p.Bob, 0));
    auto limb = [&](const TwmMatrix& local, Float3 joint) { return Multiply(AboutJoint(local, joint), body); };
    // Forward swing moves the hanging end towards +z.
    return {tick,
            {body, limb(RotationX(-p.LegL), kHipL), limb(RotationX(-p.LegR), kHipR),
             limb(Multiply(RotationZ(-p.Spread), RotationX(-p.ArmL)), kShoulderL),
             limb(Multiply(RotationZ(p.Spread), RotationX(-p.ArmR)), kShoulderR)}};
}

// Idle breathes, Run swings the limbs in opposite pairs (both loop), Jump
// tucks the legs and raises the arms and holds that pose (it is played once).
// Keys stand on whole ticks: the animator blends between neighbouring keys.
std::vector<TwmClip> FigureClips()
{
    TwmClip idle{"Idle", 8.0f, 4.0f, {}};
    TwmClip run{"Run", 8.0f, 16.0f, {}};
    for (int k = 0; k <= 8; ++k)
    {
        const float phase = 2.0f * Pi * static_cast<float>(k) / 8.0f;
        FigurePose rest;
        rest.Bob = 0.02f * std::sin(phase);
        rest.ArmL = 0.06f * std::sin(phase);
        rest.ArmR = -rest.ArmL;
        rest.Spread = 0.08f;
        idle.Keys.push_back(FigureKey(static_cast<float>(k), rest));
        FigurePose stride;
        stride.Lean = 0.12f;
        stride.Bob = 0.05f * std::fabs(std::cos(phase));
        stride.LegL = 0.7f * std::sin(phase);
        stride.LegR = -stride.LegL;
        stride.ArmL = -0.6f * std::sin(phase);
        stride.ArmR = -stride.ArmL;
        stride.Spread = 0.1f;
        run.Keys.push_back(FigureKey(static_cast<float>(k), stride));
    }
    TwmClip jump{"Jump", 6.0f, 12.0f, {}};
    FigurePose crouch;
    crouch.Bob = -0.08f;
    crouch.LegL = crouch.LegR = 0.2f;
    crouch.ArmL = crouch.ArmR = -0.3f;
    jump.Keys.push_back(FigureKey(0.0f, crouch));
    FigurePose tuck;
    tuck.LegL = 0.9f;
    tuck.LegR = 0.4f;
    tuck.ArmL = tuck.ArmR = 2.6f;
    tuck.Spread = 0.35f;
    for (int k = 1; k <= 6; ++k)
        jump.Keys.push_back(FigureKey(static_cast<float>(k), tuck));
    return {idle, run, jump};
}

TwmMesh PlayerFigure()
{
    TwmMesh mesh;
    mesh.Name = "PlayerFigure";
    const Float4 body{0.02f, 0.02f, 0.48f, 0.48f}, face{0.52f, 0.02f, 0.98f, 0.48f}, dark{0.02f, 0.52f, 0.48f, 0.98f};
    auto plain = [&](Float3) { return body; };
    // Head: the face looks forward (+z).
    Box(mesh, {-0.24f, 0.48f, -0.22f}, {0.24f, 0.94f, 0.22f}, 0, [&](Float3 n) { return n.z > 0.5f ? face : body; });
    Box(mesh, {-0.28f, -0.26f, -0.17f}, {0.28f, 0.46f, 0.17f}, 0, plain);
    // Legs with boots below the knee line, arms with gloves at the ends.
    Box(mesh, {-0.25f, -0.62f, -0.13f}, {-0.03f, -0.18f, 0.13f}, 1, plain);
    Box(mesh, {-0.26f, -1.0f, -0.15f}, {-0.02f, -0.62f, 0.17f}, 1, [&](Float3) { return dark; });
    Box(mesh, {0.03f, -0.62f, -0.13f}, {0.25f, -0.18f, 0.13f}, 2, plain);
    Box(mesh, {0.02f, -1.0f, -0.15f}, {0.26f, -0.62f, 0.17f}, 2, [&](Float3) { return dark; });
    Box(mesh, {-0.46f, -0.02f, -0.09f}, {-0.3f, 0.44f, 0.09f}, 3, plain);
    Box(mesh, {-0.47f, -0.2f, -0.1f}, {-0.29f, -0.02f, 0.1f}, 3, [&](Float3) { return dark; });
    Box(mesh, {0.3f, -0.02f, -0.09f}, {0.46f, 0.44f, 0.09f}, 4, plain);
    Box(mesh, {0.29f, -0.2f, -0.1f}, {0.47f, -0.02f, 0.1f}, 4, [&](Float3) { return dark; });
    mesh.Clips = FigureClips();
    return mesh;
}

// A coin standing on its edge (faces towards -z and +z), one unit across,
// for pickups that spin about y.
TwmMesh Coin(int slices)
{
    TwmMesh mesh;
    mesh.Name = "Coin";
    const float radius = 0.5f, half = 0.07f;
    for (int side = 0; side < 2; ++side)
    {
        const Float3 n = {0, 0, side == 0 ? -1.0f : 1.0f};
        const auto center = static_cast<std::uint32_t>(mesh.Positions.size());
        Vertex(mesh, {0, 0, n.z * half}, n, {1, 0, 0}, {0.5f, 0.5f});
        for (int j = 0; j <= slices; ++j)
        {
            const float theta = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(slices);
            const float x = std::cos(theta), y = std::sin(theta);
            Vertex(mesh, {radius * x, radius * y, n.z * half}, n, {1, 0, 0}, {0.5f + 0.5f * x, 0.5f - 0.5f * y});
        }
        for (int j = 0; j < slices; ++j)
            Triangle(mesh, center, center + 1 + static_cast<std::uint32_t>(j),
                     center + 2 + static_cast<std::uint32_t>(j), n);
    }
    const auto rim = static_cast<std::uint32_t>(mesh.Positions.size());
    for (int j = 0; j <= slices; ++j)
    {
        const float theta = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(slices);
        const Float3 n = {std::cos(theta), std::sin(theta), 0};
        const Float3 tangent = {0, 0, 1};
        const float u = static_cast<float>(j) / static_cast<float>(slices);
        Vertex(mesh, {radius * n.x, radius * n.y, -half}, n, tangent, {u, 0});
        Vertex(mesh, {radius * n.x, radius * n.y, half}, n, tangent, {u, 1});
    }
    for (int j = 0; j < slices; ++j)
    {
        const std::uint32_t a = rim + 2 * static_cast<std::uint32_t>(j);
        const float theta = 2.0f * Pi * (static_cast<float>(j) + 0.5f) / static_cast<float>(slices);
        const Float3 outward = {std::cos(theta), std::sin(theta), 0};
        Triangle(mesh, a, a + 1, a + 3, outward);
        Triangle(mesh, a, a + 3, a + 2, outward);
    }
    return mesh;
}

// A gem for extra lives: an eight-sided double pyramid, flat shaded, one
// unit tall.
TwmMesh Gem()
{
    TwmMesh mesh;
    mesh.Name = "Gem";
    const Float3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    const int sides = 8;
    for (int j = 0; j < sides; ++j)
    {
        const float a0 = 2.0f * Pi * static_cast<float>(j) / sides, a1 = 2.0f * Pi * static_cast<float>(j + 1) / sides;
        const Float3 p0{0.35f * std::cos(a0), 0, 0.35f * std::sin(a0)},
            p1{0.35f * std::cos(a1), 0, 0.35f * std::sin(a1)};
        for (const Float3& tip : {top, bottom})
        {
            const Float3 mid = Scale(Add(Add(p0, p1), tip), 1.0f / 3.0f);
            Float3 n = Normalize(Cross(Sub(p1, tip), Sub(p0, tip)));
            if (Dot(n, mid) < 0.0f)
                n = Scale(n, -1.0f);
            const Float3 tangent = Normalize(Sub(p1, p0));
            const auto base = static_cast<std::uint32_t>(mesh.Positions.size());
            Vertex(mesh, tip, n, tangent, {0.5f, tip.y > 0 ? 0.0f : 1.0f});
            Vertex(mesh, p0, n, tangent, {0.0f, 0.5f});
            Vertex(mesh, p1, n, tangent, {1.0f, 0.5f});
            Triangle(mesh, base, base + 1, base + 2, mid);
        }
    }
    return mesh;
}

// A latitude-longitude sphere; a capsule is the same with its halves moved
// apart and a cylinder between them.
TwmMesh Round(const char* name, float radius, float cylinder, int slices, int stacks)
{
    TwmMesh mesh;
    mesh.Name = name;
    const float totalHeight = 2.0f * radius + cylinder;
    std::vector<float> rowOffset;
    std::vector<float> rowPhi;
    for (int i = 0; i <= stacks; ++i)
    {
        const float phi = Pi * static_cast<float>(i) / static_cast<float>(stacks);
        rowPhi.push_back(phi);
        rowOffset.push_back(i <= stacks / 2 ? cylinder * 0.5f : -cylinder * 0.5f);
        // The capsule's equator appears twice: once per half.
        if (cylinder > 0.0f && i == stacks / 2)
        {
            rowPhi.push_back(phi);
            rowOffset.push_back(-cylinder * 0.5f);
        }
    }
    const int rows = static_cast<int>(rowPhi.size());
    for (int r = 0; r < rows; ++r)
    {
        for (int j = 0; j <= slices; ++j)
        {
            const float theta = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(slices);
            const Float3 n = {std::sin(rowPhi[r]) * std::cos(theta), std::cos(rowPhi[r]),
                              std::sin(rowPhi[r]) * std::sin(theta)};
            const Float3 p = {n.x * radius, n.y * radius + rowOffset[r], n.z * radius};
            const Float3 tangent = {-std::sin(theta), 0.0f, std::cos(theta)};
            const float v = (radius + cylinder * 0.5f - p.y) / totalHeight;
            Vertex(mesh, p, n, tangent, {static_cast<float>(j) / static_cast<float>(slices), v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(slices + 1);
    for (int r = 0; r + 1 < rows; ++r)
    {
        for (int j = 0; j < slices; ++j)
        {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
            // Outward from the axis point at the height of the quad.
            const float y = 0.5f * (mesh.Positions[a].y + mesh.Positions[c].y);
            const float axisY = std::fmax(-cylinder * 0.5f, std::fmin(cylinder * 0.5f, y));
            const Float3 mid =
                Scale(Add(Add(mesh.Positions[a], mesh.Positions[b]), Add(mesh.Positions[c], mesh.Positions[d])), 0.25f);
            const Float3 outward = Sub(mid, Float3{0, axisY, 0});
            // Degenerate pole triangles are left out.
            if (HasArea(mesh, a, b, d))
                Triangle(mesh, a, b, d, outward);
            if (HasArea(mesh, a, d, c))
                Triangle(mesh, a, d, c, outward);
        }
    }
    return mesh;
}

// A sphere seen from inside: the backdrop a level sits in.
TwmMesh SkyDome()
{
    TwmMesh mesh = Round("SkyDome", 0.5f, 0.0f, 32, 16);
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
        std::swap(mesh.Indices[i + 1], mesh.Indices[i + 2]);
    for (std::size_t v = 0; v < mesh.Positions.size(); ++v)
    {
        mesh.Normals[v] = Scale(mesh.Normals[v], -1.0f);
        mesh.Binormals[v] = Cross(mesh.Normals[v], mesh.Tangents[v]);
    }
    return mesh;
}

TwmMesh Plane()
{
    TwmMesh mesh;
    mesh.Name = "Plane";
    const Float3 up = {0, 1, 0};
    Vertex(mesh, {-0.5f, 0, 0.5f}, up, {1, 0, 0}, {0, 0});
    Vertex(mesh, {0.5f, 0, 0.5f}, up, {1, 0, 0}, {1, 0});
    Vertex(mesh, {0.5f, 0, -0.5f}, up, {1, 0, 0}, {1, 1});
    Vertex(mesh, {-0.5f, 0, -0.5f}, up, {1, 0, 0}, {0, 1});
    Triangle(mesh, 0, 1, 2, up);
    Triangle(mesh, 0, 2, 3, up);
    return mesh;
}

// OBJ is right-handed with counter-clockwise front faces and v upwards:
// z is negated, which mirrors the winding into clockwise, and v is flipped.
bool ConvertObj(const std::string& inPath, const std::string& outPath)
{
    std::ifstream in(inPath);
    if (!in)
    {
        std::fprintf(stderr, "make_meshes: cannot open %s\n", inPath.c_str());
        return false;
    }
    std::vector<Float3> positions, normals;
    std::vector<Float2> uvs;
    TwmMesh mesh;
    const auto slash = inPath.find_last_of("/\\");
    mesh.Name = inPath.substr(slash == std::string::npos ? 0 : slash + 1);
    mesh.Name = mesh.Name.substr(0, mesh.Name.find_last_of('.'));
    std::map<std::tuple<long, long, long>, std::uint32_t> vertices;
    bool hasUv = false;
    std::string line;
    int lineNumber = 0;
    auto resolve = [](long index, std::size_t count) -> long
    {
        if (index < 0)
            index += static_cast<long>(count) + 1;
        return index >= 1 && index <= static_cast<long>(count) ? index - 1 : -2;
    };
    while (std::getline(in, line))
    {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v")
        {
            Float3 p{};
            words >> p.x >> p.y >> p.z;
            positions.push_back({p.x, p.y, -p.z});
        }
        else if (kind == "vt")
        {
            Float2 t{};
            words >> t.x >> t.y;
            uvs.push_back({t.x, 1.0f - t.y});
        }
        else if (kind == "vn")
        {
            Float3 n{};
            words >> n.x >> n.y >> n.z;
            normals.push_back(Normalize({n.x, n.y, -n.z}));
        }
        else if (kind == "f")
        {
            std::vector<std::uint32_t> face;
            std::string corner;
            while (words >> corner)
            {
                long v = 0, t = -1, n = -1;
                std::sscanf(corner.c_str(), "%ld", &v);
                const auto first = corner.find('/');
                if (first != std::string::npos)
                {
                    const auto second = corner.find('/', first + 1);
                    const std::string tPart =
                        corner.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
                    if (!tPart.empty())
                        t = resolve(std::atol(tPart.c_str()), uvs.size());
                    if (second != std::string::npos && second + 1 < corner.size())
                        n = resolve(std::atol(corner.c_str() + second + 1), normals.size());
                }
                v = resolve(v, positions.size());
                if (v < 0 || t == -2 || n == -2)
                {
                    std::fprintf(stderr, "make_meshes: %s:%d: index out of range\n", inPath.c_str(), lineNumber);
                    return false;
                }
                hasUv = hasUv || t >= 0;
                const auto key = std::make_tuple(v, t, n);
                auto found = vertices.find(key);
                if (found == vertices.end())
                {
                    found = vertices.emplace(key, static_cast<std::uint32_t>(mesh.Positions.size())).first;
                    mesh.Positions.push_back(positions[static_cast<std::size_t>(v)]);
                    mesh.TexCoords.push_back(t >= 0 ? uvs[static_cast<std::size_t>(t)] : Float2{0, 0});
                    mesh.Normals.push_back(n >= 0 ? normals[static_cast<std::size_t>(n)] : Float3{0, 0, 0});
                }
                face.push_back(found->second);
            }
            // Fan triangulation; the mirror of z already made the winding clockwise.
            for (std::size_t i = 2; i < face.size(); ++i)
                mesh.Indices.insert(mesh.Indices.end(), {face[0], face[i - 1], face[i]});
        }
    }
    if (mesh.Indices.empty())
    {
        std::fprintf(stderr, "make_meshes: %s has no faces\n", inPath.c_str());
        return false;
    }
    // Corners without a normal get a smooth one from their faces, weighted
    // by area. Clockwise faces: (b - a) x (c - a) points out.
    std::vector<Float3> smooth(mesh.Positions.size(), Float3{0, 0, 0});
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
    {
        const Float3 a = mesh.Positions[mesh.Indices[i]];
        const Float3 face =
            Cross(Sub(mesh.Positions[mesh.Indices[i + 1]], a), Sub(mesh.Positions[mesh.Indices[i + 2]], a));
        for (std::size_t k = 0; k < 3; ++k)
            smooth[mesh.Indices[i + k]] = Add(smooth[mesh.Indices[i + k]], face);
    }
    for (std::size_t v = 0; v < mesh.Normals.size(); ++v)
        if (Dot(mesh.Normals[v], mesh.Normals[v]) == 0.0f)
            mesh.Normals[v] = Normalize(smooth[v]);
    if (!hasUv)
        mesh.TexCoords.clear();
    return TwmWriter::Write(mesh, outPath);
}
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "obj")
        return ConvertObj(argv[2], argv[3]) ? 0 : 1;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_meshes <output folder> | make_meshes obj <in.obj> <out.twm>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = TwmWriter::Write(Cube(), folder + "/Cube.twm");
    ok = TwmWriter::Write(Round("Sphere", 0.5f, 0.0f, 32, 16), folder + "/Sphere.twm") && ok;
    ok = TwmWriter::Write(Round("Capsule", 0.5f, 1.0f, 32, 16), folder + "/Capsule.twm") && ok;
    ok = TwmWriter::Write(Plane(), folder + "/Plane.twm") && ok;
    ok = TwmWriter::Write(SkinnedCube(), folder + "/SkinnedCube.twm") && ok;
    ok = TwmWriter::Write(PlayerFigure(), folder + "/PlayerFigure.twm") && ok;
    ok = TwmWriter::Write(Coin(24), folder + "/Coin.twm") && ok;
    ok = TwmWriter::Write(Gem(), folder + "/Gem.twm") && ok;
    ok = TwmWriter::Write(SkyDome(), folder + "/SkyDome.twm") && ok;
    if (!ok)
        std::fprintf(stderr, "make_meshes: could not write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
