/*
 * Stores a layout's attributes together with a bitmask of the vertex-buffer slots they read. It
 * frees its back-end object only while the device lives.
 */
#include "platform/gpu/GpuInputLayout.h"

#include "platform/gpu/GpuBackEnd.h"

GpuInputLayout::GpuInputLayout(std::shared_ptr<GpuContextToken> token, std::vector<Attribute> attributes)
    : m_Attributes(std::move(attributes))
{
    m_Token = std::move(token);
    // Attributes in slots 0 and 2 give mask 0b101; repeats of a slot set the same bit again.
    for (const Attribute& attribute : m_Attributes)
        m_SlotMask |= 1u << attribute.InputSlot;
}

GpuInputLayout::~GpuInputLayout()
{
    if (m_Native && BackEndAlive())
        m_Token->pBackEnd->DestroyInputLayout(*this);
}
