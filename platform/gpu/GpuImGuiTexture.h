#pragma once

class GpuShaderResourceView;

// The texture id an ImGui renderer on this GPU layer draws a view with (the
// back end's name for it, as ImGui's pointer-sized id); null for null.
void* GpuImGuiTextureId(const GpuShaderResourceView* pView);
