#pragma once
#include "game/editor/MaterialEditor.h"
#include "gameplay/materials/TestPBRMaterial.h"

// The test material has no members: its entry is read for its id, name
// and type only, and its panel is empty.
class TestPBRMaterialEditor final : public MaterialEditor<TestPBRMaterial>
{
public:
    TestPBRMaterialEditor(const std::string& name, TestPBRMaterial* pTarget)
        : MaterialEditor<TestPBRMaterial>(name, pTarget)
    {
    }
};
