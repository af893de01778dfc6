#pragma once
#include "platform/gpu/GpuTexture2D.h"

// One mip/slice of a depth texture as the depth-stencil target.
class GpuDepthStencilView final : public GpuObject
{
public:
    void GetResource(GpuResource** ppResource) const;
    void GetDesc(GpuDepthStencilViewDesc* pDesc) const { *pDesc = m_Desc; }
    const GpuDepthStencilViewDesc& Desc() const { return m_Desc; }
    GpuTexture2D* Texture() const { return m_pTexture; }
    // Unique among the device's target views, never reused.
    std::uint64_t Id() const { return m_Id; }
    bool HasStencil() const { return m_HasStencil; }

private:
    friend class GpuDevice;
    friend class GpuDeviceContext;
    friend struct GpuInternal;
    GpuDepthStencilView(std::shared_ptr<GpuContextToken> token, GpuTexture2D* pTexture,
                        const GpuDepthStencilViewDesc& desc, std::uint64_t id);
    ~GpuDepthStencilView() override;

    GpuTexture2D* m_pTexture;
    GpuDepthStencilViewDesc m_Desc;
    std::uint32_t m_Native = 0; // the back end's target holding only this view
    std::uint64_t m_Id;
    bool m_HasStencil = false;
    // What the view's last clear left: valid while the texture's write count
    // and the context's state epoch are the ones seen then, so clearing it
    // again to the same values would change nothing.
    struct ClearRecord
    {
        std::uint64_t Writes = 0;
        std::uint64_t Epoch = 0;
        bool HasDepth = false;
        bool HasStencil = false;
        float Depth = 0.0f;
        std::uint8_t Stencil = 0;
    };
    ClearRecord m_LastClear;
};
