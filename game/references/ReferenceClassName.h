#pragma once

// The class name a reference picker shows for its target type. Fixed texts:
// typeid names differ between compilers ("14ModelComponent" with GCC).
template <typename T>
struct ReferenceClassName;

#define TARNWICK_REFERENCE_CLASS_NAME(Type)                                                                            \
    class Type;                                                                                                        \
    template <>                                                                                                        \
    struct ReferenceClassName<Type>                                                                                    \
    {                                                                                                                  \
        static constexpr const char* Value = #Type;                                                                    \
    }

TARNWICK_REFERENCE_CLASS_NAME(ModelComponent);
TARNWICK_REFERENCE_CLASS_NAME(SpriteComponent);
TARNWICK_REFERENCE_CLASS_NAME(TextComponent);
TARNWICK_REFERENCE_CLASS_NAME(ControllerComponent);
TARNWICK_REFERENCE_CLASS_NAME(TransformComponent);
TARNWICK_REFERENCE_CLASS_NAME(SoundComponent);
TARNWICK_REFERENCE_CLASS_NAME(RigidBodyComponent);
TARNWICK_REFERENCE_CLASS_NAME(PlayerSpawnerComponent);
TARNWICK_REFERENCE_CLASS_NAME(EventComponent);
