#pragma once

class RenderTarget;
struct SceneContext;

// What the scene's post-processing chain works with: an effect that reads the
// previous image of the frame and draws a new one into its own target. The
// chain draws enabled effects by ascending render index.
class IPostProcessingMaterial
{
public:
    struct Scale
    {
        float x = 1.0f;
        float y = 1.0f;
    };

    IPostProcessingMaterial() = default;
    virtual ~IPostProcessingMaterial() = default;
    IPostProcessingMaterial(const IPostProcessingMaterial&) = delete;
    IPostProcessingMaterial& operator=(const IPostProcessingMaterial&) = delete;

    virtual void Initialize(const SceneContext& sceneContext) = 0;
    virtual void SetRenderIndex(int renderIndex) { m_RenderIndex = renderIndex; }
    virtual int GetRenderIndex() const { return m_RenderIndex; }
    // The image this effect produced; null when it has none (never drawn,
    // or its effect could not be had).
    virtual RenderTarget* GetRenderTarget() const = 0;
    virtual void Draw(const SceneContext& sceneContext, RenderTarget* pPreviousTarget) = 0;
    // As the chain's last effect: draws the image straight into pOutput (the
    // back buffer) instead of into its own target, which saves copying it
    // there. False, having drawn nothing, when it cannot: its image is of
    // another size or scale, it has nothing to draw with, or it reads pOutput.
    virtual bool DrawAsLast(const SceneContext& sceneContext, RenderTarget* pPreviousTarget, RenderTarget* pOutput)
    {
        return false;
    }
    // The scale at which the chain draws this effect's image back.
    virtual Scale GetScale() const = 0;

    bool IsEnabled() const { return m_IsEnabled; }
    void SetEnabled(bool enabled) { m_IsEnabled = enabled; }

protected:
    int m_RenderIndex = 0;
    bool m_IsEnabled = true;
};
