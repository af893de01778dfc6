/*
 * Registers each post effect with its inspector under a key, and the component under "Processing".
 */
#include "gameplay/posteffects/RegisterGameplayPostEffects.h"

#include "game/registry/TypeRegistration.h"
#include "gameplay/posteffects/PostBloom.h"
#include "gameplay/posteffects/PostBloomEditor.h"
#include "gameplay/posteffects/PostProcessingComponent.h"
#include "gameplay/posteffects/PostProcessingComponentEditor.h"
#include "gameplay/posteffects/PostScanline.h"
#include "gameplay/posteffects/PostScanlineEditor.h"
#include "gameplay/posteffects/PostVHSAberation.h"
#include "gameplay/posteffects/PostVHSAberationEditor.h"

void RegisterGameplayPostEffects()
{
    // A level names its post-effect members by these keys, so renaming one leaves members saved
    // under the old key unknown when the level is read.
    TypeRegistration::PostEffect<PostBloom, PostBloomEditor>("Bloom");
    TypeRegistration::PostEffect<PostScanline, PostScanlineEditor>("Scanline");
    TypeRegistration::PostEffect<PostVHSAberation, PostVHSAberationEditor>("VHSAberation");
    TypeRegistration::Component<PostProcessingComponent, PostProcessingComponentEditor>("Processing");
}
