#include "platform/physics/PhysCapsuleController.h"
#include "platform/physics/PhysControllerManager.h"

#include "tests/physics/PhysTestWorld.h"

#include <gtest/gtest.h>

TEST(Placeholder, Builds) {}
