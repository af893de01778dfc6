#include "platform/gpu/GpuInputLayout.h"

#include "platform/gpu/GpuGLFormat.h"

GpuInputLayout::GpuInputLayout(std::shared_ptr<GpuContextToken> token, std::vector<Attribute> attributes) : m_Attributes(std::move(attributes))
{
    m_Token = std::move(token);
    glCreateVertexArrays(1, &m_GLVertexArray);
    for (const Attribute& attribute : m_Attributes)
    {
        const GpuGLVertexFormat format = GpuGLVertexAttributeFormat(attribute.Format);
        const auto location = static_cast<GLuint>(attribute.Location);
        glEnableVertexArrayAttrib(m_GLVertexArray, location);
        if (attribute.Integer)
            glVertexArrayAttribIFormat(m_GLVertexArray, location, format.Size, format.Type, attribute.Offset);
        else
            glVertexArrayAttribFormat(m_GLVertexArray, location, format.Size, format.Type, format.Normalized, attribute.Offset);
        glVertexArrayAttribBinding(m_GLVertexArray, location, attribute.InputSlot);
        glVertexArrayBindingDivisor(m_GLVertexArray, attribute.InputSlot, attribute.PerInstance ? attribute.StepRate : 0);
        m_SlotMask |= 1u << attribute.InputSlot;
    }
}

GpuInputLayout::~GpuInputLayout()
{
    if (m_GLVertexArray && GLAlive())
        glDeleteVertexArrays(1, &m_GLVertexArray);
}
