// Writes the sample meshes (cube, sphere, capsule, plane) as .twm files, and
// converts Wavefront OBJ files so that real models can be brought in.
//   make_meshes <output folder>          the four sample meshes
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
            Vertex(mesh, Add(center, Add(Scale(right, 0.5f * corners[i][0]), Scale(up, 0.5f * corners[i][1]))), n, right, uvs[i]);
        Triangle(mesh, base, base + 1, base + 2, n);
        Triangle(mesh, base, base + 2, base + 3, n);
    }
    return mesh;
}

TwmMatrix Translation(float x, float y, float z)
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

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
            const Float3 n = {std::sin(rowPhi[r]) * std::cos(theta), std::cos(rowPhi[r]), std::sin(rowPhi[r]) * std::sin(theta)};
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
            const Float3 mid = Scale(Add(Add(mesh.Positions[a], mesh.Positions[b]), Add(mesh.Positions[c], mesh.Positions[d])), 0.25f);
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
    auto resolve = [](long index, std::size_t count) -> long {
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
                    const std::string tPart = corner.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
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
        const Float3 face = Cross(Sub(mesh.Positions[mesh.Indices[i + 1]], a), Sub(mesh.Positions[mesh.Indices[i + 2]], a));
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
    if (!ok)
        std::fprintf(stderr, "make_meshes: could not write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
