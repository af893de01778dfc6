#pragma once

// The class name a reference picker shows for its target type, and the
// kind of target in words for messages. Fixed texts: typeid names differ
// between compilers ("14ModelComponent" with GCC).
template <typename T>
struct ReferenceClassName;

#define TARNWICK_REFERENCE_CLASS_NAME(Type, InWords)                                                                   \
    class Type;                                                                                                        \
    template <>                                                                                                        \
    struct ReferenceClassName<Type>                                                                                    \
    {                                                                                                                  \
        static constexpr const char* Value = #Type;                                                                    \
        static constexpr const char* Words = InWords;                                                                  \
    }

TARNWICK_REFERENCE_CLASS_NAME(ModelComponent, "model");
TARNWICK_REFERENCE_CLASS_NAME(SpriteComponent, "sprite");
TARNWICK_REFERENCE_CLASS_NAME(TextComponent, "text");
TARNWICK_REFERENCE_CLASS_NAME(ControllerComponent, "controller");
TARNWICK_REFERENCE_CLASS_NAME(TransformComponent, "transform");
TARNWICK_REFERENCE_CLASS_NAME(SoundComponent, "sound");
TARNWICK_REFERENCE_CLASS_NAME(RigidBodyComponent, "rigid body");
TARNWICK_REFERENCE_CLASS_NAME(PlayerSpawnerComponent, "player spawner");
TARNWICK_REFERENCE_CLASS_NAME(EventComponent, "event");
