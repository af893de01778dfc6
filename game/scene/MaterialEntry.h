#pragma once
#include <string>

class Material;
class Editor;

// One element of a scene's material list (also the "material" drag-and-drop
// payload). The material belongs to the scene's material manager once the
// entry is added; the inspector belongs to the entry.
struct MaterialEntry
{
    unsigned int Id = 0;
    std::string Name;
    std::string Type;
    ::Material* Material = nullptr;
    ::Editor* Editor = nullptr;
};
