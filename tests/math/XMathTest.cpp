/*
 * Checks the math layer against worked examples under its conventions: row vectors, translation in
 * row 3, left-handed rotations, and quaternion products that apply the first factor before the
 * second. Small helpers compare results lane by lane within a tolerance. Each test works through
 * one area: axis rotations, normals, quaternion order, roll-pitch-yaw, inverses, slerp,
 * decomposition, look-at, projections, 2D transforms and storage. Table-driven tests build a list
 * of cases, then loop over it and check each one against the same expected point.
 */
#include "platform/math/XMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

// Every expected value below was worked out by hand from the conventions:
// row vectors, translation in row 3, left-handed, "a then b" quaternions.
namespace
{
// Absolute error allowed per component; values such as cos 30 are written to seven digits, so an
// exact compare would fail.
constexpr float Tolerance = 1e-5f;
// S45 is both the sine and the cosine of 45 degrees, so a 90-degree quaternion about an axis has
// S45 in that axis and in w, for example (0, S45, 0, S45) for y.
const float S45 = std::sqrt(0.5f);

// Compares all four lanes, including w, for quaternions and homogeneous results.
void ExpectVector(FXMVECTOR actual, float x, float y, float z, float w, float tolerance = Tolerance)
{
    EXPECT_NEAR(XMVectorGetX(actual), x, tolerance);
    EXPECT_NEAR(XMVectorGetY(actual), y, tolerance);
    EXPECT_NEAR(XMVectorGetZ(actual), z, tolerance);
    EXPECT_NEAR(XMVectorGetW(actual), w, tolerance);
}

// Ignores w, so it fits results whose w is 1 for points, 0 for directions, or whatever a transform
// leaves there.
void ExpectPoint(FXMVECTOR actual, float x, float y, float z, float tolerance = Tolerance)
{
    EXPECT_NEAR(XMVectorGetX(actual), x, tolerance);
    EXPECT_NEAR(XMVectorGetY(actual), y, tolerance);
    EXPECT_NEAR(XMVectorGetZ(actual), z, tolerance);
}

// Expected values are given row by row, so element i is row i / 4 and column i % 4.
void ExpectMatrix(FXMMATRIX actual, const float (&expected)[16], float tolerance = Tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual(i / 4, i % 4), expected[i], tolerance) << "element " << i;
}

// Sets w to 1 so that transforms pick up the matrix's translation row.
XMVECTOR Point(float x, float y, float z) { return XMVectorSet(x, y, z, 1.0f); }
float Radians(float degrees) { return XMConvertToRadians(degrees); }
}

TEST(XMath, AxisRotationsTurnLeftHanded)
{
    struct Case
    {
        XMMATRIX matrix;
        XMVECTOR input;
        float x, y, z;
    };
    // Each case maps its input through the matrix and expects (x, y, z). A left-handed turn of 90
    // degrees about y takes +x to -z and +z to +x.
    const std::vector<Case> cases = {
        {XMMatrixRotationY(Radians(90)), Point(1, 0, 0), 0, 0, -1},
        {XMMatrixRotationY(Radians(90)), Point(0, 0, 1), 1, 0, 0},
        {XMMatrixRotationX(Radians(90)), Point(0, 1, 0), 0, 0, 1},
        {XMMatrixRotationX(Radians(90)), Point(0, 0, 1), 0, -1, 0},
        {XMMatrixRotationZ(Radians(90)), Point(1, 0, 0), 0, 1, 0},
        {XMMatrixRotationX(Radians(30)), Point(0, 0, 1), 0, -0.5f, 0.8660254f},
        {XMMatrixTranslation(1, 2, 3), Point(1, 1, 1), 2, 3, 4},
        {XMMatrixScaling(2, 3, 4), Point(1, 1, 1), 2, 3, 4},
        // Scale, then turn, then move: (1,0,0) -> (2,0,0) -> (0,0,-2) -> (10,0,-2).
        {XMMatrixScaling(2, 2, 2) * XMMatrixRotationY(Radians(90)) * XMMatrixTranslation(10, 0, 0), Point(1, 0, 0), 10,
         0, -2},
    };
    // TransformCoord divides by the resulting w, which stays 1 for these affine matrices.
    for (const Case& c : cases)
        ExpectPoint(XMVector3TransformCoord(c.input, c.matrix), c.x, c.y, c.z);
}

TEST(XMath, TransformNormalIgnoresTranslation)
{
    // With row vectors, the product applies the rotation first and the translation after it.
    const XMMATRIX m = XMMatrixRotationY(Radians(90)) * XMMatrixTranslation(5, 5, 5);
    // A w of 0 drops the translation row, so only the turn shows.
    ExpectPoint(XMVector3TransformNormal(XMVectorSet(1, 0, 0, 0), m), 0, 0, -1);
    // Transform treats the input as a point with w 1: (1,0,0) turns to (0,0,-1), then moves by
    // (5,5,5) to (5,5,4).
    ExpectVector(XMVector3Transform(XMVectorSet(1, 0, 0, 0), m), 5, 5, 4, 1);
}

TEST(XMath, QuaternionMultiplyMeansFirstThenSecond)
{
    // Uses a half angle of 45 degrees, so the components are S45 in y and w, as the next line
    // checks.
    const XMVECTOR yaw90 = XMQuaternionRotationNormal(XMVectorSet(0, 1, 0, 0), Radians(90));
    const XMVECTOR pitch90 = XMQuaternionRotationNormal(XMVectorSet(1, 0, 0, 0), Radians(90));
    ExpectVector(yaw90, 0, S45, 0, S45);
    // (1,0,0): about y -> (0,0,-1), then about x -> (0,1,0).
    ExpectPoint(XMVector3Rotate(XMVectorSet(1, 0, 0, 0), XMQuaternionMultiply(yaw90, pitch90)), 0, 1, 0);
    // The other way round: about x leaves it, about y -> (0,0,-1).
    ExpectPoint(XMVector3Rotate(XMVectorSet(1, 0, 0, 0), XMQuaternionMultiply(pitch90, yaw90)), 0, 0, -1);
    // The matrix of the product agrees with the product of the matrices.
    const XMVECTOR both = XMQuaternionMultiply(yaw90, pitch90);
    // (0,0,1): about y -> (1,0,0), about x stays.
    ExpectPoint(XMVector3TransformCoord(Point(0, 0, 1), XMMatrixRotationQuaternion(both)), 1, 0, 0);
    // Rotating by the quaternion directly must give the same result as its matrix.
    ExpectPoint(XMVector3Rotate(XMVectorSet(0, 0, 1, 0), both), 1, 0, 0);
    // InverseRotate undoes yaw90, which took (1,0,0) to (0,0,-1), so it brings (0,0,-1) back.
    ExpectPoint(XMVector3InverseRotate(XMVectorSet(0, 0, -1, 0), yaw90), 1, 0, 0);
}

TEST(XMath, RollPitchYawOrder)
{
    // Pitch 30: a half-angle rotation about x.
    ExpectVector(XMQuaternionRotationRollPitchYaw(Radians(30), 0, 0), 0.2588190f, 0, 0, 0.9659258f);
    struct Case
    {
        float pitch, yaw, roll;
        XMVECTOR input;
        float x, y, z;
    };
    // Each case is checked three ways, through the quaternion, the matrix and the from-vector
    // form, so all three must apply roll, then pitch, then yaw.
    const std::vector<Case> cases = {
        // Pitch before yaw: forward goes down and stays down.
        {90, 90, 0, XMVectorSet(0, 0, 1, 0), 0, -1, 0},
        {90, 90, 0, XMVectorSet(1, 0, 0, 0), 0, 0, -1},
        // Roll first: (1,0,0) -> (0,1,0) -> (0,0,1) -> (1,0,0).
        {90, 90, 90, XMVectorSet(1, 0, 0, 0), 1, 0, 0},
        {0, 0, 90, XMVectorSet(1, 0, 0, 0), 0, 1, 0},
        {30, 0, 0, XMVectorSet(0, 0, 1, 0), 0, -0.5f, 0.8660254f},
    };
    for (const Case& c : cases)
    {
        const XMVECTOR q = XMQuaternionRotationRollPitchYaw(Radians(c.pitch), Radians(c.yaw), Radians(c.roll));
        ExpectPoint(XMVector3Rotate(c.input, q), c.x, c.y, c.z);
        const XMMATRIX m = XMMatrixRotationRollPitchYaw(Radians(c.pitch), Radians(c.yaw), Radians(c.roll));
        // TransformNormal ignores translation, and the matrix has none, so this compares only the
        // rotation part.
        ExpectPoint(XMVector3TransformNormal(c.input, m), c.x, c.y, c.z);
        const XMVECTOR fromVector = XMQuaternionRotationRollPitchYawFromVector(
            XMVectorSet(Radians(c.pitch), Radians(c.yaw), Radians(c.roll), 0));
        // The from-vector form takes (pitch, yaw, roll) in x, y, z and must match the scalar form
        // lane for lane.
        ExpectVector(fromVector, XMVectorGetX(q), XMVectorGetY(q), XMVectorGetZ(q), XMVectorGetW(q));
    }
}

TEST(XMath, QuaternionFromMatrixAndInverse)
{
    ExpectVector(XMQuaternionRotationMatrix(XMMatrixRotationY(Radians(90))), 0, S45, 0, S45);
    // A half-turn about x has a half angle of 90 degrees: sin 90 = 1 in x and cos 90 = 0 in w.
    ExpectVector(XMQuaternionRotationMatrix(XMMatrixRotationX(Radians(180))), 1, 0, 0, 0);
    // -60 about z has a half angle of -30, which gives z = -0.5 and w = cos 30.
    ExpectVector(XMQuaternionRotationMatrix(XMMatrixRotationZ(Radians(-60))), 0, 0, -0.5f, 0.8660254f);
    ExpectVector(XMQuaternionRotationMatrix(XMMatrixIdentity()), 0, 0, 0, 1);
    ExpectVector(XMQuaternionInverse(XMVectorSet(0, S45, 0, S45)), 0, -S45, 0, S45);
    // The inverse is the conjugate divided by the squared length: (0,0,0,2) / 4 = (0,0,0,0.5).
    ExpectVector(XMQuaternionInverse(XMVectorSet(0, 0, 0, 2)), 0, 0, 0, 0.5f);
    // The zero quaternion must come back as zero, not as NaNs from dividing by a zero length.
    ExpectVector(XMQuaternionInverse(XMVectorZero()), 0, 0, 0, 0);
}

TEST(XMath, SlerpTakesTheShortArc)
{
    const XMVECTOR yaw90 = XMVectorSet(0, S45, 0, S45);
    const float s = std::sin(Radians(22.5f)), c = std::cos(Radians(22.5f));
    // Halfway to a 90-degree yaw is a 45-degree yaw, whose half angle is 22.5 degrees.
    ExpectVector(XMQuaternionSlerp(XMQuaternionIdentity(), yaw90, 0.5f), 0, s, 0, c);
    // The negated quaternion is the same rotation, so the short arc lands on the same halfway
    // value rather than going round the long way.
    ExpectVector(XMQuaternionSlerp(XMQuaternionIdentity(), XMVectorNegate(yaw90), 0.5f), 0, s, 0, c);
    ExpectVector(XMQuaternionSlerp(XMQuaternionIdentity(), yaw90, 0.0f), 0, 0, 0, 1);
    ExpectVector(XMQuaternionSlerp(yaw90, yaw90, 0.3f), 0, S45, 0, S45);
    // A quarter of the way from zero to (4,8,-4,2) is (1,2,-1,0.5).
    ExpectVector(XMVectorLerp(XMVectorSet(0, 0, 0, 0), XMVectorSet(4, 8, -4, 2), 0.25f), 1, 2, -1, 0.5f);
}

TEST(XMath, InverseAndDeterminant)
{
    // v * M = 2 v + (1, 2, 3); the inverse maps (3, 4, 5) back to (1, 1, 1).
    const XMMATRIX m = XMMatrixScaling(2, 2, 2) * XMMatrixTranslation(1, 2, 3);
    XMVECTOR determinant;
    const XMMATRIX inverse = XMMatrixInverse(&determinant, m);
    // Uniform scale 2 in three axes gives a determinant of 2 cubed, which is 8.
    EXPECT_NEAR(XMVectorGetX(determinant), 8.0f, Tolerance);
    // (3,4,5) minus the translation (1,2,3) is (2,2,2), and halving that gives (1,1,1).
    ExpectPoint(XMVector3TransformCoord(Point(3, 4, 5), inverse), 1, 1, 1);
    EXPECT_TRUE(XMMatrixIsIdentity(XMMatrixMultiply(XMMatrixIdentity(), XMMatrixIdentity())));
    // A singular matrix gives the identity and a zero determinant, not NaNs.
    const XMMATRIX singular = XMMatrixInverse(&determinant, XMMatrixScaling(1, 0, 1));
    // Compared exactly, because a zero y scale makes the determinant exactly 0.
    EXPECT_EQ(XMVectorGetX(determinant), 0.0f);
    EXPECT_TRUE(XMMatrixIsIdentity(singular));
    // Transposing moves the translation (1,2,3) from row 3 into column 3.
    const float transposed[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    ExpectMatrix(XMMatrixTranspose(XMMatrixTranslation(1, 2, 3)), transposed);
}

TEST(XMath, DecomposeSplitsScaleRotationTranslation)
{
    XMVECTOR scale, rotation, translation;
    const XMMATRIX m = XMMatrixScaling(1, 2, 3) * XMMatrixRotationY(Radians(90)) * XMMatrixTranslation(4, 5, 6);
    ASSERT_TRUE(XMMatrixDecompose(&scale, &rotation, &translation, m));
    ExpectPoint(scale, 1, 2, 3);
    // The 90-degree yaw comes back as its quaternion.
    ExpectVector(rotation, 0, S45, 0, S45);
    ExpectPoint(translation, 4, 5, 6);

    // A mirror folds into a negative scale with no rotation.
    ASSERT_TRUE(XMMatrixDecompose(&scale, &rotation, &translation, XMMatrixScaling(-1, 1, 1)));
    // The single negative sign is expected on x, with an identity rotation.
    ExpectPoint(scale, -1, 1, 1);
    ExpectVector(rotation, 0, 0, 0, 1);

    // No scale-rotation-translation form: a collapsed axis, and a shear.
    EXPECT_FALSE(XMMatrixDecompose(&scale, &rotation, &translation, XMMatrixScaling(1, 0, 1)));
    // A default-constructed XMMATRIX is all zeros, so every axis collapses.
    EXPECT_FALSE(XMMatrixDecompose(&scale, &rotation, &translation, XMMATRIX())); // all zero
    // Row 1 is (1,1,0), which is not perpendicular to row 0, so no rotation can account for it.
    const XMMATRIX shear(1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_FALSE(XMMatrixDecompose(&scale, &rotation, &translation, shear));
}

TEST(XMath, LookAtLeftHanded)
{
    // From (10,0,0) towards the origin: view x is world +z, view z is world -x.
    const XMMATRIX view = XMMatrixLookAtLH(XMVectorSet(10, 0, 0, 0), XMVectorZero(), XMVectorSet(0, 1, 0, 0));
    // Relative to the eye, (0,0,5) is (-10,0,5): view x takes world z, which is 5, and view z
    // takes minus world x, which is 10.
    ExpectPoint(XMVector3TransformCoord(Point(0, 0, 5), view), 5, 0, 10);
    // This point lies straight above the eye, so only its y of 3 survives.
    ExpectPoint(XMVector3TransformCoord(Point(10, 3, 0), view), 0, 3, 0);
    const XMMATRIX behind =
        XMMatrixLookToLH(XMVectorSet(0, 0, -10, 0), XMVectorSet(0, 0, 2, 0), XMVectorSet(0, 1, 0, 0));
    // Looking along +z from (0,0,-10) leaves the axes as they are, so the only change is a
    // translation of +10 in z.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
    ExpectMatrix(behind, expected);
}

TEST(XMath, ProjectionsMapDepthZeroToOne)
{
    // fov 90 degrees, aspect 2, near 1, far 101: h = 1, w = 0.5, range = 1.01.
    const XMMATRIX perspective = XMMatrixPerspectiveFovLH(Radians(90), 2.0f, 1.0f, 101.0f);
    // Row 2 holds range in z and 1 in w, so w becomes the view depth; row 3 holds -near times
    // range.
    const float expectedPerspective[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0};
    ExpectMatrix(perspective, expectedPerspective);
    // (2,1,1) on the near plane maps to the corner: x = 2 * 0.5 = 1, z = 1.01 - 1.01 = 0, w = 1.
    ExpectPoint(XMVector3TransformCoord(Point(2, 1, 1), perspective), 1, 1, 0);
    // At the far plane, z = 101 * 1.01 - 1.01 = 101 and w = 101, giving 1. The division loses
    // precision, so the tolerance is looser here.
    ExpectPoint(XMVector3TransformCoord(Point(0, 0, 101), perspective), 0, 0, 1, 1e-4f);

    // Width 4 and height 2 scale x by 0.5 and y by 1; the depth span of 10 scales z by 0.1, offset
    // by -0.1.
    const float expectedOrtho[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f, 1};
    ExpectMatrix(XMMatrixOrthographicLH(4, 2, 1, 11), expectedOrtho);
    // The far corner (2,1,11) maps to (1,1,1), since z = 11 * 0.1 - 0.1 = 1.
    ExpectPoint(XMVector3TransformCoord(Point(2, 1, 11), XMMatrixOrthographicLH(4, 2, 1, 11)), 1, 1, 1);
    // Pixel space of a 1280 x 720 screen, y down, to clip space.
    const XMMATRIX pixels = XMMatrixOrthographicOffCenterLH(0, 1280, 720, 0, 0, 1);
    // Passing bottom 720 and top 0 flips y, so the top-left pixel maps to clip (-1, 1).
    ExpectPoint(XMVector3TransformCoord(Point(0, 0, 0), pixels), -1, 1, 0);
    ExpectPoint(XMVector3TransformCoord(Point(1280, 720, 1), pixels), 1, -1, 1);
}

TEST(XMath, TwoDimensionalTransforms)
{
    // Scale 2, turn 90 degrees, move by (10, 0): (1,0) -> (2,0) -> (0,2) -> (10,2).
    const XMMATRIX m = XMMatrixTransformation2D(XMVectorZero(), 0, XMVectorSet(2, 2, 0, 0), XMVectorZero(), Radians(90),
                                                XMVectorSet(10, 0, 0, 0));
    ExpectPoint(XMVector2TransformCoord(XMVectorSet(1, 0, 0, 0), m), 10, 2, 0);
    // The 2D transform treats the input as a point and sets w to 1.
    ExpectVector(XMVector2Transform(XMVectorSet(1, 0, 0, 0), m), 10, 2, 0, 1);
    // Rotation about the origin point (1, 1): (2, 1) -> (1, 2).
    const XMMATRIX about =
        XMMatrixAffineTransformation2D(XMVectorSet(1, 1, 0, 0), XMVectorSet(1, 1, 0, 0), Radians(90), XMVectorZero());
    ExpectPoint(XMVector2TransformCoord(XMVectorSet(2, 1, 0, 0), about), 1, 2, 0);
    // Affine 3D: scale 2, turn about y, move: (1,0,0) -> (2,0,0) -> (0,0,-2) -> (1,0,-2).
    const XMMATRIX affine = XMMatrixAffineTransformation(XMVectorSet(2, 2, 2, 0), XMVectorZero(),
                                                         XMVectorSet(0, S45, 0, S45), XMVectorSet(1, 0, 0, 0));
    ExpectPoint(XMVector3TransformCoord(Point(1, 0, 0), affine), 1, 0, -2);
}

TEST(XMath, VectorsAndStorage)
{
    // By the left-handed rule, +z crossed with +x gives +y.
    ExpectPoint(XMVector3Cross(XMVectorSet(0, 0, 1, 0), XMVectorSet(1, 0, 0, 0)), 0, 1, 0);
    // Only x, y and z count: sqrt(9 + 16 + 144) = 13, and the w of 99 is ignored.
    EXPECT_FLOAT_EQ(XMVectorGetX(XMVector3Length(XMVectorSet(3, 4, 12, 99))), 13.0f);
    // Only x and y count: sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(XMVectorGetX(XMVector2Length(XMVectorSet(3, 4, 12, 99))), 5.0f);
    // Normalizing a zero vector must give zero, not NaNs.
    ExpectVector(XMVector3Normalize(XMVectorZero()), 0, 0, 0, 0);
    ExpectPoint(XMVector3Normalize(XMVectorSet(0, 0, 5, 0)), 0, 0, 1);
    EXPECT_FLOAT_EQ(XMConvertToRadians(180.0f), XM_PI);
    EXPECT_FLOAT_EQ(XMConvertToDegrees(XM_PIDIV2), 90.0f);

    XMFLOAT3 stored;
    // (1,2,3,4) + (2,2,2,2) = (3,4,5,6); storing a float3 drops the w of 6.
    XMStoreFloat3(&stored, XMVectorSet(1, 2, 3, 4) + XMVectorSet(1, 1, 1, 1) * 2.0f);
    EXPECT_EQ(stored, XMFLOAT3(3, 4, 5));
    XMFLOAT4X4 matrix;
    XMStoreFloat4x4(&matrix, XMMatrixTranslation(7, 8, 9));
    // _41 is row 3, column 0, which is where the translation's x sits.
    EXPECT_EQ(matrix._41, 7.0f);
    EXPECT_EQ(matrix.m[3][2], 9.0f);
    EXPECT_EQ(matrix._44, 1.0f);
    // The test requires a default-constructed XMFLOAT4X4 to start as zeros.
    const XMFLOAT4X4 zero;
    EXPECT_EQ(zero._11, 0.0f);
    // Loading the stored matrix back must give the same translation as before.
    ExpectPoint(XMVector3TransformCoord(Point(0, 0, 0), XMLoadFloat4x4(&matrix)), 7, 8, 9);
}
