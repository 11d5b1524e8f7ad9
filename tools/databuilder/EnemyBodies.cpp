/*
 * Turns a Motion and a body plan into shapes on a CModel. A two-legged body first gets a pose
 * worked out from the motion and is then drawn by BuildHumanoid, while a four-legged one is placed
 * and drawn here, calling the plan's own head, tail and back functions in their local frames.
 * Wings and tubes are helpers drawn in whatever frame the model currently has, so each Push must
 * be matched by its Pop before the next part.
 */
#include "EnemyBodies.h"

#include <algorithm>
#include <cmath>

BodyPose BipedPose(const Motion& motion, bool clawAttack, float stride)
{
    // The stride picks one of three walk poses: above 0.5 gives 0, below -0.5 gives 2, anything
    // between gives the middle pose 1. The states below take precedence in the order asleep, hurt,
    // glow, raise, strike.
    BodyPose pose = WalkPose(motion.stride > 0.5f ? 0 : motion.stride < -0.5f ? 2 : 1, stride);
    pose.bob += motion.bob * 0.5f;
    if (motion.asleep) {
        // Sleep starts from a blank pose, which drops the walk legs and the bob added above; the
        // other states keep whatever they do not overwrite.
        pose = BodyPose{};
        pose.sit = 0.85f;
        pose.headPitch = 24;
        pose.leftArm = {35, 12, 50};
        pose.rightArm = {35, 12, 50};
        return pose;
    }
    if (motion.hurt) {
        pose.lean = -16;
        pose.headPitch = -14;
        pose.leftArm = {25, 50, 30};
        pose.rightArm = {25, 50, 30};
        pose.leftLeg.swing = 12;
        pose.rightLeg.swing = -8;
        return pose;
    }
    if (motion.glow) {
        pose.lean = motion.lean;
        const LimbPose arm = motion.strike > 0 ? LimbPose{88, 14, 0} : LimbPose{150, 34, 10};
        pose.leftArm = arm;
        pose.rightArm = arm;
        return pose;
    }
    if (motion.raise > 0 || motion.strike > 0) {
        pose.lean = motion.lean;
        pose.leftLeg.swing = 14;
        pose.rightLeg.swing = -12;
        if (clawAttack) {
            const LimbPose arm = motion.raise > 0 ? LimbPose{140, 40, 30} : LimbPose{80, 6, 10};
            pose.leftArm = arm;
            pose.rightArm = arm;
        } else if (motion.raise > 0) {
            pose.turn = -16;
            pose.rightArm = {170, 32, 20};
            pose.leftArm = {35, 14, 30};
        } else {
            pose.turn = 14;
            pose.rightArm = {72, 6, 0};
            pose.leftArm = {-18, 16, 20};
        }
    }
    return pose;
}

void BuildBiped(CModel& m, const BipedPlan& plan, const Motion& motion)
{
    Humanoid body;
    body.build = plan.build;
    body.head = plan.head;
    body.torso = plan.torso;
    body.hand = plan.hand;
    BuildHumanoid(m, body, BipedPose(motion, plan.clawAttack, plan.stride));
}

void BuildQuadruped(CModel& m, const QuadrupedPlan& s, const Motion& motion)
{
    const float swing = motion.stride * 24;
    // With straight, level legs the foot centres come out at height 0 for any plan: the defaults
    // give bodyZ 9.75, hips 1.75 lower at 8, and legs 7 + 1 = 8 long. Changing 0.55, 0.35 or 0.2
    // alone would lift or sink the feet.
    float pitch = 0, bodyZ = s.legLength + s.body.z * 0.55f, headLift = 0, headReach = 0;
    float frontFold = 0, backFold = 0;
    if (motion.asleep) {
        bodyZ = s.body.z * 0.85f;
        frontFold = 80;
        backFold = -80;
        headLift = -s.headOffset.z * 0.7f;
    } else if (motion.hurt) {
        pitch = -12;
        headLift = 2;
    } else if (motion.raise > 0 && !motion.glow) {
        pitch = -10;
        headLift = 2.5f;
    } else if (motion.strike > 0) {
        pitch = 8;
        headReach = 3;
        headLift = -1.5f;
    } else if (motion.glow) {
        headLift = 1.5f;
    }
    bodyZ += motion.bob * 0.6f;
    m.Push();
    m.Translate({0, 0, bodyZ});
    m.RotateX(-pitch);
    m.Ellipsoid({0, 0, 0}, s.body, s.bodyMaterial);
    // Legs: the diagonal pairs swing together.
    for (const int side : {-1, 1}) {
        for (const int end : {-1, 1}) {
            // Stride 1 gives +24 where side and end match and -24 on the other two legs.
            const float legSwing = (side == end ? swing : -swing) + (end > 0 ? frontFold : backFold);
            m.Push();
            m.Translate({side * (s.body.x - s.legInset), end * s.body.y * s.legReach, -s.body.z * 0.35f});
            m.RotateX(legSwing);
            const float length = s.legLength + s.body.z * 0.2f;
            m.Limb({0, 0, 0}, {0, 0, -length}, s.legRadius * 1.15f, s.legRadius, s.legMaterial);
            m.Sphere({0, 0.4f, -length}, s.footRadius, s.footMaterial);
            m.Pop();
        }
    }
    if (s.back) {
        // Runs without its own Push, so a transform left behind by back would carry over into the
        // tail and head.
        s.back(m);
    }
    if (s.tail) {
        m.Push();
        m.Translate({0, -s.body.y * 0.92f, s.body.z * 0.2f});
        s.tail(m);
        m.Pop();
    }
    if (s.head) {
        const Vec3 head = s.headOffset + Vec3{0, headReach, headLift};
        if (s.neckRadius > 0) {
            m.Limb({0, s.body.y * 0.7f, s.body.z * 0.3f}, head, s.neckRadius * 1.2f, s.neckRadius, s.neckMaterial);
        }
        m.Push();
        m.Translate(head);
        // Takes back half of the body's tilt to keep the head more level: a strike turns the body
        // by -8 and the head by +4, leaving -4.
        m.RotateX(pitch * 0.5f + (motion.asleep ? -18.0f : 0.0f));
        s.head(m);
        m.Pop();
    }
    m.Pop();
}

void AddWings(CModel& m, float rootGap, float span, float chord, float flap, WingStyle style, int material)
{
    // Outline points are fractions of the wing: x runs from 0 at the root to 1 at the tip and is
    // scaled by span, y by chord. A style without a case would leave the outline empty.
    std::vector<Vec2> outline;
    switch (style) {
    case WingStyle::Bat:
        outline = {{0, 0.25f}, {0.45f, 0.4f}, {1.0f, 0.15f}, {0.82f, -0.42f}, {0.66f, -0.22f},
                   {0.48f, -0.66f}, {0.3f, -0.42f}, {0.0f, -0.62f}};
        break;
    case WingStyle::Feather:
        outline = {{0, 0.3f}, {0.6f, 0.36f}, {1.0f, 0.05f}, {0.92f, -0.3f}, {0.7f, -0.5f},
                   {0.5f, -0.78f}, {0.24f, -0.9f}, {0, -0.6f}};
        break;
    case WingStyle::Insect:
        outline = {{0, 0.1f}, {0.3f, 0.7f}, {0.75f, 0.85f}, {1.0f, 0.5f}, {0.8f, 0.05f},
                   {0.7f, -0.3f}, {0.45f, -0.8f}, {0.15f, -0.7f}, {0, -0.2f}};
        break;
    }
    // The two strokes differ in width: flap 1 gives 45 degrees, flap -1 gives -28.
    const float angle = flap > 0 ? flap * 45.0f : flap * 28.0f;
    for (const int side : {-1, 1}) {
        m.Push();
        m.Translate({side * rootGap * 0.5f, 0, 0});
        m.RotateY(-side * angle);
        m.RotateZ(side * 12.0f);  // swept back a little
        std::vector<Vec2> scaled;
        for (const Vec2 p : outline) {
            scaled.push_back({p.x * span, p.y * chord});
        }
        m.Plate({0, 0, 0}, {static_cast<float>(side), 0, 0}, {0, 1, 0}, scaled, material);
        m.Pop();
    }
}

void AddTube(CModel& m, const std::vector<Vec3>& path, const std::vector<float>& radii, int material)
{
    m.BeginGroup();
    // radii needs at least as many entries as path. Testing i + 1 against the size keeps an empty
    // path from wrapping below zero; a path of no points or one draws nothing.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        m.Limb(path[i], path[i + 1], radii[i], radii[i + 1], material);
    }
    m.EndGroup();
}
