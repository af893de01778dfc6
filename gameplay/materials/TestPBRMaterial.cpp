/*
 * Defines only the constructor, which builds the material on the TestPBR effect file.
 */
#include "gameplay/materials/TestPBRMaterial.h"

TestPBRMaterial::TestPBRMaterial() : Material(L"Resources/Effects/TestPBR.fx") {}
