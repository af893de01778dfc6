#pragma once

class RenderTarget;

// Who keeps the current render target (the game): what draws into targets of
// its own (post effects) makes each one current through it, so the host's
// record of the current target stays true.
class RenderTargetHost
{
public:
    // Binds the target (null: the host's default one) and records it; false
    // when the host has no device context to bind with.
    virtual bool MakeRenderTargetCurrent(RenderTarget* pTarget) = 0;

protected:
    ~RenderTargetHost() = default;
};
