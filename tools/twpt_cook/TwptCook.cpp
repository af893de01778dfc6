// twpt_cook: writes a .twpt physics mesh from a .twm model or an OBJ file.
//   twpt_cook <input.twm|input.obj> <output.twpt>
// OBJ: "v x y z" and "f a b c ..." lines (a/b/c forms and negative indices;
// polygons become fans); coordinates are taken as they stand.
#include "engine/content/BinaryReader.h"
#include "engine/content/MeshFilter.h"
#include "engine/content/MeshFilterLoader.h"
#include "engine/core/Logger.h"
#include "engine/core/StdErrSink.h"
#include "platform/physics/TwptFile.h"
#include "platform/strings/WideString.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Matches case-sensitively; the size test comes first so that the offset `text.size() -
// suffix.size()` cannot wrap around when the text is shorter.
bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Appends to `mesh` without clearing it. Lines whose first word is not "v" or "f", including blank
// lines, are skipped.
bool ReadObj(const std::string& path, TwptFile::Mesh& mesh, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v")
        {
            float x, y, z;
            if (!(words >> x >> y >> z))
            {
                error = "line " + std::to_string(lineNumber) + ": bad vertex";
                return false;
            }
            mesh.vertices.insert(mesh.vertices.end(), {x, y, z});
        }
        else if (kind == "f")
        {
            std::vector<uint32_t> face;
            std::string corner;
            // Counted when the face is read, so a face can only refer to vertices that appear
            // above it, and negative indices count back from that point.
            const long vertexCount = static_cast<long>(mesh.vertices.size() / 3);
            while (words >> corner)
            {
                long index = 0;
                try
                {
                    // Keeps only the text before the first '/', so "7/2/5" gives 7. `stol` throws
                    // when no number starts the text or it overflows `long`.
                    index = std::stol(corner.substr(0, corner.find('/')));
                }
                catch (...)
                {
                    error = "line " + std::to_string(lineNumber) + ": bad face index";
                    return false;
                }
                // Worked example: with 4 vertices, index 1 becomes 0 and -1 becomes 3. An index of
                // 0 becomes -1 and is rejected below.
                index = index < 0 ? vertexCount + index : index - 1;
                if (index < 0 || index >= vertexCount)
                {
                    error = "line " + std::to_string(lineNumber) + ": face index out of range";
                    return false;
                }
                face.push_back(static_cast<uint32_t>(index));
            }
            // Fans from the first corner: corners a b c d give (a,b,c) and (a,c,d). A face with
            // fewer than three corners adds nothing.
            for (std::size_t i = 2; i < face.size(); ++i)
                mesh.indices.insert(mesh.indices.end(), {face[0], face[i - 1], face[i]});
        }
    }
    return true;
}

bool ReadTwm(const std::string& path, TwptFile::Mesh& mesh, std::string& error)
{
    BinaryReader reader;
    reader.Open(FromUtf8(path));
    // A failed `Open` is not checked here; it shows up only as a null mesh from `ReadMesh`.
    std::unique_ptr<MeshFilter> pMesh(MeshFilterLoader::ReadMesh(reader, FromUtf8(path)));
    if (!pMesh)
    {
        error = "cannot read the model " + path;
        return false;
    }
    for (const XMFLOAT3& p : pMesh->m_Positions)
        mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z});
    // Uses the smaller of the declared and stored index counts, rounded down to whole triangles: a
    // count of 10 with 12 stored indices gives 9.
    const std::size_t count = std::min<std::size_t>(pMesh->m_IndexCount, pMesh->m_Indices.size()) / 3 * 3;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (pMesh->m_Indices[i] >= pMesh->m_Positions.size())
        {
            error = "the model has an index out of range";
            return false;
        }
        mesh.indices.push_back(pMesh->m_Indices[i]);
    }
    return true;
}

// A command-line tool never shows a box: the stderr sink already has the
// line, and a box would wait for a click nobody can give.
void SkipBox(const std::wstring&, const std::wstring&) {}
}

int main(int argc, char** argv)
{
    Logger::Initialize();
    Logger::SetSink(0, new StdErrSink);
    Logger::SetMessageBoxPresenter(&SkipBox);
    // Registered after setup, so the logger is released whichever `return` leaves `main`.
    std::atexit([] { Logger::Release(); });
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: twpt_cook <input.twm|input.obj> <output.twpt>\n");
        // Exit code 2 means wrong usage; 1 means the input or output failed.
        return 2;
    }
    const std::string input = argv[1];
    TwptFile::Mesh mesh;
    std::string error;
    bool ok = false;
    // ".obj" is accepted in all-lower or all-upper case, but ".twm" only in lower case.
    if (EndsWith(input, ".obj") || EndsWith(input, ".OBJ"))
        ok = ReadObj(input, mesh, error);
    else if (EndsWith(input, ".twm"))
        ok = ReadTwm(input, mesh, error);
    else
        error = "the input must be a .twm or .obj file";
    // Nine floats make three vertices, and three indices make one triangle, the least a mesh can
    // hold.
    if (ok && (mesh.vertices.size() < 9 || mesh.indices.size() < 3))
    {
        ok = false;
        error = "the input has no triangles";
    }
    if (!ok)
    {
        std::fprintf(stderr, "twpt_cook: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = TwptFile::Write(mesh.vertices, mesh.indices);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open sets its failbit, so the write is skipped and this one check
    // reports both failures.
    if (!out)
    {
        std::fprintf(stderr, "twpt_cook: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("twpt_cook: %zu vertices, %zu triangles -> %s\n", mesh.vertices.size() / 3, mesh.indices.size() / 3,
                argv[2]);
    return 0;
}
