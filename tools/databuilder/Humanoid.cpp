/*
 * Builds a two-legged figure in a CModel by nesting transforms, so each part inherits the pose of
 * the part it hangs from. BuildHumanoid sets the whole-body frame, adds the legs, then opens a
 * torso frame at the hips for torso, arms and head. Limbs are two tapered segments chained at the
 * joint. Callbacks draw while their part's frame is active, and each Push needs its Pop or later
 * parts shift.
 */
#include "Humanoid.h"

namespace {

void BuildLeg(CModel& m, const BodyBuild& b, const LimbPose& leg, int side, float hipZ, float sit)
{
    m.Push();
    m.Translate({side * b.hipHalfWidth, 0, hipZ});
    m.RotateX(leg.swing + sit * 80);
    m.RotateY(-side * leg.spread);
    const float upper = b.legLength * 0.5f, lower = b.legLength - upper;
    const float knee = (b.legRadiusTop + b.legRadiusBottom) / 2;
    m.BeginGroup();
    m.Limb({0, 0, 0}, {0, 0, -upper}, b.legRadiusTop, knee, b.legMaterial);
    m.Translate({0, 0, -upper});
    // Sitting swings the thigh 80 degrees forwards, and the knee takes the same 80 back, so an
    // otherwise unposed shin still hangs straight down.
    m.RotateX(-leg.bend - sit * 80);
    m.Limb({0, 0, 0}, {0, 0, -lower}, knee, b.legRadiusBottom, b.legMaterial);
    m.EndGroup();
    m.Translate({0, 0, -lower});
    m.Ellipsoid({0, b.footLength * 0.35f, b.footHeight * 0.25f}, {b.footWidth, b.footLength, b.footHeight},
                b.footMaterial);
    m.Pop();
}

void BuildArm(CModel& m, const Humanoid& body, const LimbPose& arm, int side)
{
    const BodyBuild& b = body.build;
    m.Push();
    m.Translate({side * b.shoulderHalfWidth, 0, b.torsoHeight * 0.82f});
    m.RotateX(arm.swing);
    m.RotateY(-side * arm.spread);
    const float upper = b.armLength * 0.5f, lower = b.armLength - upper;
    const float elbow = (b.armRadiusTop + b.armRadiusBottom) / 2;
    m.BeginGroup();
    m.Limb({0, 0, 0}, {0, 0, -upper}, b.armRadiusTop, elbow, b.armMaterial);
    m.Translate({0, 0, -upper});
    m.RotateX(arm.bend);
    m.Limb({0, 0, 0}, {0, 0, -lower}, elbow, b.armRadiusBottom, b.armMaterial);
    m.EndGroup();
    m.Translate({0, 0, -lower});
    m.Sphere({0, 0, 0}, b.handRadius, b.handMaterial);
    // Runs before the Pop, so a held thing follows shoulder, elbow and forearm.
    if (body.hand) {
        body.hand(m, side);
    }
    m.Pop();
}

}  // namespace

void BuildHumanoid(CModel& m, const Humanoid& body, const BodyPose& pose)
{
    const BodyBuild& b = body.build;
    m.Push();
    m.Translate({0, 0, pose.bob});
    m.RotateY(pose.roll);
    m.RotateX(-pose.pitch);
    // Full sitting drops the hips to 45 percent of the leg length: 4.95 for the default 11.
    const float hipZ = b.legLength * (1 - 0.55f * pose.sit);
    if (b.drawLegs) {
        BuildLeg(m, b, pose.leftLeg, -1, hipZ, pose.sit);
        BuildLeg(m, b, pose.rightLeg, 1, hipZ, pose.sit);
    }
    m.Push();
    m.Translate({0, 0, hipZ});
    m.RotateZ(pose.turn);
    m.RotateX(-pose.lean);
    if (body.torso) {
        // Has no Push of its own: a transform the callback leaves behind would also move the arms
        // and head.
        body.torso(m);
    } else {
        m.Ellipsoid({0, 0, b.torsoHeight * 0.5f}, {b.torsoWidth, b.torsoDepth, b.torsoHeight * 0.55f}, b.torsoMaterial);
    }
    if (b.drawArms) {
        BuildArm(m, body, pose.leftArm, -1);
        BuildArm(m, body, pose.rightArm, 1);
    }
    if (body.head) {
        m.Push();
        m.Translate({0, 0, b.torsoHeight + b.neck});
        m.RotateZ(pose.headYaw);
        m.RotateX(-pose.headPitch);
        m.RotateY(pose.headRoll);
        body.head(m);
        m.Pop();
    }
    m.Pop();
    m.Pop();
}

BodyPose WalkPose(int frame, float stride)
{
    BodyPose pose;
    // Arms swing against the legs. Frame 0 at stride 24 puts the left leg at 24, the right at -24
    // and the left arm at -19.2; the trailing right knee bends 12, the leading one 4.
    const float s = frame == 0 ? stride : frame == 2 ? -stride : 0;
    pose.leftLeg.swing = s;
    pose.rightLeg.swing = -s;
    pose.leftArm.swing = -s * 0.8f;
    pose.rightArm.swing = s * 0.8f;
    pose.leftArm.spread = pose.rightArm.spread = 8;
    pose.leftLeg.bend = s < 0 ? 12 : 4;
    pose.rightLeg.bend = s > 0 ? 12 : 4;
    pose.bob = frame == 1 ? 0 : -0.7f;
    return pose;
}
