#pragma once

// Installs the transform's physics hooks: static bodies refuse moves, and each
// transform update pushes changed poses into its body or controller or pulls
// the simulated ones back. Done by the first physics proxy; idempotent.
void InstallPhysicsTransformSync();
