// Enemy families that walk on two legs: pig warriors, cats, mice, rabbits, minotaurs, lizard
// fighters, witches, devil nobles, gargoyles, mermaids, shriekers, mummy soldiers, penguins,
// thieves, skeletons, zombies, golems and fairies.
#include <cmath>

#include "EnemyFamilies.h"

namespace {

// BuildCat stamps this once per eye, at the same side and height offsets that it gives the eyes.
const DecalPattern kSpectacles{"KKK/K.K/KKK", "K/K/K"};
// Used as a dark strip across the lizard's muzzle and the skeleton's jaw. The cloth masks of the
// penguin and the thief are ellipsoids instead.
const DecalPattern kMask{"KKKKK", "KK"};
const DecalPattern kNostrils{"K.K", "K"};

// Describes one face for AddHead. A builder sets just the fields it wants changed and the rest
// keep these defaults. Heights and spread are offsets from the head's centre in model units, not
// fractions of the radii, so a resized head needs them resized too.
struct FacePlan {
    Vec3 radii{7, 6.5f, 6.5f};
    // Heads whose skin is not the family's main colour, such as the witch's or the thief's, must
    // override this.
    int material = kMain;
    float eyeSpread = 2.6f;
    float eyeHeight = 0.8f;
    EyeStyle eyes = EyeStyle::Round;
    float mouthHeight = -3.0f;
    // Turned off where a muzzle, beak, jaw or wrapping takes the mouth's place. The fangs setting
    // then has no effect, since AddHead passes it on only to AddMouth.
    bool mouth = true;
    bool fangs = false;
};

// A head on the neck: its centre sits a radius up. Returns the centre for ears, hats and snouts.
Vec3 AddHead(CModel& m, const FacePlan& face, const Motion& mo)
{
    // The factor 0.9 sinks the lowest tenth of the radius below the origin, so head and neck
    // overlap without a gap. With radii.z = 6 the centre is at 5.4 and the chin at -0.6.
    const Vec3 centre{0, 0, face.radii.z * 0.9f};
    m.Ellipsoid(centre, face.radii, face.material);
    // Eyes and mouth get the same centre and radii as the ellipsoid, which keeps them on its
    // surface. The motion goes along so that the expression can follow the pose.
    AddEyes(m, centre, face.radii, face.eyeSpread, face.eyeHeight, face.eyes, mo);
    if (face.mouth) {
        AddMouth(m, centre, face.radii, face.mouthHeight, mo, face.fangs);
    }
    return centre;
}

// Draws a mirrored pair of tapering ears. Offset and tip are given for the right side and only
// their x is flipped. The tip is relative to the ear's root, not to the head. A negative inner
// material means no lining.
void AddEars(CModel& m, Vec3 centre, Vec3 offset, Vec3 tip, float radius, int material, int inner = -1)
{
    for (const int side : {-1, 1}) {
        const Vec3 root = centre + Vec3{side * offset.x, offset.y, offset.z};
        const Vec3 end = root + Vec3{side * tip.x, tip.y, tip.z};
        m.Limb(root, end, radius, radius * 0.3f, material);
        if (inner >= 0) {
            // The lining is a thinner limb moved forwards, 0.8 at the root and 0.6 at the tip, so
            // that it shows in front of the outer ear. It stops 0.5 lower to leave a rim at the
            // top.
            m.Limb(root + Vec3{0, 0.8f, 0}, end + Vec3{0, 0.6f, -0.5f}, radius * 0.55f, radius * 0.15f, inner);
        }
    }
}

// Fills in the shared proportions, scaled, and the materials. It overwrites these fields outright,
// so a builder must call it first and make its own changes afterwards. Those later values are
// mostly plain numbers that no longer follow the scale. Fields not assigned here, such as
// drawLegs, keep what they had.
void SetBody(BodyBuild& b, float scale, int main, int clothes)
{
    b.legLength = 8.5f * scale;
    b.legRadiusTop = 2.4f * scale;
    b.legRadiusBottom = 2.0f * scale;
    b.hipHalfWidth = 2.6f * scale;
    b.footLength = 2.8f * scale;
    b.footWidth = 2.2f * scale;
    b.footHeight = 1.6f * scale;
    b.torsoHeight = 10.0f * scale;
    b.torsoWidth = 5.5f * scale;
    b.torsoDepth = 4.2f * scale;
    b.shoulderHalfWidth = 5.6f * scale;
    b.armLength = 9.0f * scale;
    b.armRadiusTop = 1.9f * scale;
    b.armRadiusBottom = 1.7f * scale;
    b.handRadius = 1.8f * scale;
    b.legMaterial = main;
    b.footMaterial = main;
    // Only the torso takes the clothes material. Legs, feet, arms and hands all start as main, so
    // sleeves, gloves and boots have to be set by the builder.
    b.torsoMaterial = clothes;
    b.armMaterial = main;
    b.handMaterial = main;
}

// Two limbs that share the mid point. Both use 0.75 of the radius there, so the taper has no step:
// a radius of 1.5 goes to 1.125 at the bend and 0.45 at the tip.
void Tail(CModel& m, Vec3 root, Vec3 mid, Vec3 tip, float radius, int material)
{
    // BeginGroup needs its matching EndGroup, so an early return between the two would leave the
    // group open.
    m.BeginGroup();
    m.Limb(root, mid, radius, radius * 0.75f, material);
    m.Limb(mid, tip, radius * 0.75f, radius * 0.3f, material);
    m.EndGroup();
}

}  // namespace

// ぶひた: a stout pig warrior with a club; the shopkeeper wears an apron and a cap instead.
void BuildPigWarrior(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    const bool shopkeeper = tier == 4;
    // Warriors grow with rank, from 0.95 at tier 0 to 1.13 at tier 3. Tier 4 would come to 1.19,
    // but the shopkeeper is held at 1.0, which is why his own parts below can use unscaled
    // numbers.
    const float scale = shopkeeper ? 1.0f : 0.95f + tier * 0.06f;
    BipedPlan s;
    SetBody(s.build, scale, kMain, kMain);
    // Multiplying keeps the tier's scale in the shortened legs: 8.5 becomes 6.8 at scale 1. It has
    // to come after SetBody, which would otherwise overwrite it.
    s.build.legLength *= 0.8f;
    s.build.footMaterial = kDetail;
    // The part callbacks capture their values by copy, so a later change to a local here would not
    // reach them.
    s.torso = [scale, tier, shopkeeper](CModel& m) {
        m.Ellipsoid({0, 0.5f, 5.5f * scale}, {7.0f * scale, 6.0f * scale, 7.0f * scale}, kMain);
        m.Ellipsoid({0, 2.5f * scale, 4.5f * scale}, {5.0f * scale, 4.2f * scale, 5.0f * scale}, kSecond);
        if (shopkeeper) {
            m.Ellipsoid({0, 3.0f, 2.5f}, {5.6f, 4.2f, 5.5f}, kAccent);
        } else {
            m.Ellipsoid({0, 0.5f, 0.6f * scale}, {7.2f * scale, 6.2f * scale, 2.2f * scale}, kAccent);
        }
        // Tier 4 also passes the first test, so the second is needed to keep the shoulder armour
        // off the shopkeeper.
        if (tier >= 3 && !shopkeeper) {
            m.Ellipsoid({0, 0.5f, 9.0f * scale}, {7.4f * scale, 6.2f * scale, 2.5f * scale}, kAccent);
        }
    };
    s.head = [mo, scale, shopkeeper, tier](CModel& m) {
        FacePlan face;
        face.radii = Vec3{7.4f, 6.8f, 6.6f} * scale;
        face.eyeSpread = 3.0f * scale;
        face.eyeHeight = 2.0f * scale;
        face.mouthHeight = -4.4f * scale;
        face.fangs = tier >= 1 && !shopkeeper;
        const Vec3 c = AddHead(m, face, mo);
        // The snout: a flat round disc standing out from the face, with two nostrils.
        const Vec3 snout = FrontPoint(c, face.radii, 0, -1.0f * scale) + Vec3{0, 0.8f * scale, 0};
        // The centre was taken from the face's surface and then moved forwards, so the disc
        // follows the head when its radii change.
        m.Ellipsoid(snout, Vec3{3.0f, 1.6f, 2.3f} * scale, kSecond);
        // The disc is 1.6 deep and the nostrils sit 1.5 in front of its centre, practically at its
        // front. Change the two numbers together or the decal sinks in or floats.
        m.Decal(snout + Vec3{0, 1.5f * scale, 0}, {0, 1, 0}, kNostrils, kMouth);
        // Floppy ears folding forwards.
        for (const int side : {-1, 1}) {
            // The second axis points forwards and down, so the outline's far corner, 4.5 along it,
            // becomes the hanging tip. The x parts carry the side's sign to mirror the pair.
            m.Plate(c + Vec3{side * 4.0f, 0.5f, 5.0f} * scale, Vec3{side * 0.8f, 0.45f, 0.3f} * scale,
                    Vec3{side * 0.2f, 0.55f, -0.8f} * scale, {{-2.2f, 0}, {2.6f, 0}, {0.8f, 4.5f}}, kMain);
        }
        // One headdress at most: a cap for the shopkeeper, horns at tier 2, a helmet at tier 3.
        // Tiers 0 and 1 stay bareheaded.
        if (shopkeeper) {
            m.Ellipsoid(c + Vec3{0, -0.5f, 5.0f}, {5.0f, 5.0f, 2.4f}, kDetail);
        } else if (tier == 2) {
            AddHorns(m, c + Vec3{3.5f, 1, 3}, 4.5f, 0.5f, kDetail);
        } else if (tier == 3) {
            m.Ellipsoid(c + Vec3{0, -0.5f, 4.0f * scale}, Vec3{6.6f, 6.6f, 3.6f} * scale, kAccent);
        }
    };
    s.hand = [scale, shopkeeper](CModel& m, int side) {
        // A positive side is the right hand. The club is given no position because the callback
        // draws relative to the hand.
        if (side > 0 && !shopkeeper) {
            AddClub(m, 11 * scale, kDetail);
        }
    };
    // The plan must be complete by now, as BuildBiped receives the sizes, callbacks and flags
    // together with the motion.
    BuildBiped(b.model, s, mo);
    SetShadow(b, 10 * scale);
}

// 快速ネコ: a nimble cat on its hind legs with a scarf; the scholars wear spectacles and a cap,
// the bodyguard dark glasses.
void BuildCat(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 0.9f, kMain, kMain);
    s.build.footMaterial = kSecond;
    s.build.handMaterial = kSecond;
    // Nothing is held in the paws, so there is no hand callback and the attack is a claw swipe.
    s.clawAttack = true;
    s.torso = [tier](CModel& m) {
        m.Ellipsoid({0, 0, 4.8f}, {4.8f, 3.8f, 5.8f}, tier == 3 ? kAccent : kMain);
        m.Ellipsoid({0, 1.8f, 4.0f}, {3.4f, 2.6f, 4.2f}, kSecond);
        m.Ellipsoid({0, 0.6f, 9.4f}, {4.2f, 3.8f, 1.4f}, tier == 4 ? kDetail : kAccent);
        // The root starts behind the body, at negative y, and the tip climbs to z = 10, giving the
        // upright curl.
        Tail(m, {0, -3.5f, 2}, {0.5f, -8, 4}, {-1.5f, -9, 10}, 1.5f, kMain);
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {7.2f, 6.2f, 6.0f};
        face.eyes = EyeStyle::Big;
        face.eyeHeight = 0.6f;
        face.eyeSpread = 2.8f;
        face.mouthHeight = -2.6f;
        const Vec3 c = AddHead(m, face, mo);
        m.Ellipsoid(FrontPoint(c, face.radii, 0, -2.0f), {2.4f, 1.2f, 1.6f}, kSecond);
        for (const int side : {-1, 1}) {
            m.Plate(c + Vec3{side * 3.0f, 0.5f, 4.0f}, {side * 1.0f, 0, 0.35f}, {0, 0.3f, 1},
                    {{-1.5f, 0}, {2.5f, 0}, {1.5f, 4.5f}}, kMain);
            // Two whiskers a side. The height also sets the slope: the one at -1.4 drops 0.42 over
            // its length and the one at -2.4 drops 0.72, so they fan apart.
            for (const float h : {-1.4f, -2.4f}) {
                m.Limb(FrontPoint(c, face.radii, side * 3.2f, h), FrontPoint(c, face.radii, side * 3.2f, h) + Vec3{side * 4.0f, 0, h * 0.3f},
                       0.2f, 0.2f, kDetail);
            }
        }
        if (tier == 2 || tier == 3) {
            for (const int side : {-1, 1}) {
                // The 2.8 and 0.6 repeat eyeSpread and eyeHeight from above. Move the eyes and
                // these must move too, or the lenses miss them. FrontNormal turns each lens to lie
                // along the curve of the face.
                m.Decal(FrontPoint(c, face.radii, side * 2.8f, 0.6f), FrontNormal(face.radii, side * 2.8f, 0.6f),
                        kSpectacles, kDark);
            }
        }
        if (tier == 3) {
            // The flat board rests on the rounded cap drawn next. Tier 3 passes the spectacles
            // test as well, so it wears both.
            m.Box(c + Vec3{0, 0, 5.8f}, {4.5f, 4.5f, 0.6f}, kDark);
            m.Ellipsoid(c + Vec3{0, 0, 4.6f}, {3.6f, 3.6f, 1.6f}, kDark);
        }
        if (tier == 4) {
            // The bar's centre is 0.4 behind the face's surface and its depth radius is 1.2, so
            // 0.8 stands out in the middle while the ends curve into the head.
            m.Ellipsoid(FrontPoint(c, face.radii, 0, 0.8f) + Vec3{0, -0.4f, 0}, {5.0f, 1.2f, 1.4f}, kDetail);
        }
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 8);
}

// アローマウス: a mouse archer with round ears and a long tail; its special action is the bow.
void BuildArcherMouse(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    // Special is the bow shot. Frame 0 holds the string drawn and any other frame is the release.
    const bool shooting = f.pose == EnemyPose::Special;
    BipedPlan s;
    SetBody(s.build, 0.85f, kMain, kAccent);
    s.build.footMaterial = kSecond;
    s.build.handMaterial = kSecond;
    s.torso = [tier](CModel& m) {
        m.Ellipsoid({0, 0, 4.8f}, {4.6f, 3.8f, 5.8f}, kAccent);
        m.Ellipsoid({0, -4.2f, 7.0f}, {2.0f, 1.6f, 4.5f}, kDetail);  // the quiver
        Tail(m, {0, -3.5f, 1.5f}, {1.5f, -9, 1}, {-2, -13, 4}, 0.9f, kSecond);
        if (tier == 3) {
            m.Ellipsoid({0, -1.5f, 9.0f}, {4.8f, 3.0f, 1.2f}, kDetail);
        }
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {6.0f, 6.4f, 5.6f};
        face.eyeHeight = 1.2f;
        face.eyeSpread = 2.4f;
        face.mouthHeight = -2.5f;
        const Vec3 c = AddHead(m, face, mo);
        m.Limb(c + Vec3{0, 4, -1}, c + Vec3{0, 8.0f, -1.5f}, 2.6f, 0.9f, kMain);
        // The nose sits near the end of the muzzle limb above, so the two must be moved together.
        m.Sphere(c + Vec3{0, 8.4f, -1.4f}, 1.0f, kDark);
        for (const int side : {-1, 1}) {
            m.Ellipsoid(c + Vec3{side * 5.2f, -0.5f, 4.2f}, {3.6f, 1.0f, 3.6f}, kMain);
            // The inner ear is smaller and thinner than the outer disc but 0.7 further forwards,
            // so its front reaches 0.8 against the disc's 0.5 and it shows from ahead only.
            m.Ellipsoid(c + Vec3{side * 5.2f, 0.2f, 4.2f}, {2.4f, 0.6f, 2.4f}, kSecond);
        }
        if (tier >= 2) {
            m.Ellipsoid(c + Vec3{0, 0, 4.4f}, {5.0f, 5.0f, 1.3f}, kAccent);
        }
    };
    s.hand = [shooting, f](CModel& m, int side) {
        if (side < 0) {
            // The bow is in the left hand. Its drawn state uses the same frame 0 test as the right
            // arm's pose below, so string and hand change together.
            AddBow(m, 9, shooting && f.frame == 0, kWood, kWhite, kMetal);
        }
    };
    BodyPose pose = BipedPose(mo, false);
    if (shooting) {
        // Starts again from a default pose so that nothing from BipedPose, such as a walking step,
        // mixes into the shot.
        pose = BodyPose{};
        pose.turn = 10;
        pose.leftArm = {88, 4, 0};
        // Frame 0 folds the right arm to hold the string back, and the next frame opens it to let
        // go.
        pose.rightArm = f.frame == 0 ? LimbPose{80, -10, 95} : LimbPose{55, 30, 40};
        pose.leftLeg.swing = 12;
        pose.rightLeg.swing = -10;
    }
    // BuildBiped works from a Motion, so a builder with a pose of its own fills a Humanoid and
    // calls BuildHumanoid directly. Only these four members of the plan go with it; flags such as
    // clawAttack do not.
    Humanoid body{s.build, s.head, s.torso, s.hand};
    BuildHumanoid(b.model, body, pose);
    SetShadow(b, 8);
}

// 大砲ウサギ: a rabbit with a cannon on its shoulder; the special action fires it.
void BuildCannonRabbit(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    const bool firing = f.pose == EnemyPose::Special;
    BipedPlan s;
    SetBody(s.build, 0.9f, kMain, kMain);
    // An absolute length that replaces the 2.52 from SetBody, for the long hind feet.
    s.build.footLength = 4.0f;
    s.build.footMaterial = kMain;
    s.torso = [firing, f, tier](CModel& m) {
        m.Ellipsoid({0, 0, 4.8f}, {5.0f, 4.2f, 6.0f}, kMain);
        m.Ellipsoid({0, 2.0f, 4.0f}, {3.4f, 2.6f, 4.2f}, kSecond);
        m.Sphere({0, -4.2f, 2.5f}, 2.4f, kWhite);
        // The barrel rests on the right shoulder, aimed ahead; it kicks back when it fires.
        const float kick = firing && f.frame == 1 ? -2.5f : 0.0f;
        const Vec3 breech{4.5f, -5 + kick, 11};
        // At rest the barrel tilts up by 3 over its 15 forwards. Firing lowers that to 1, so the
        // shot leaves nearly level.
        const Vec3 muzzle = breech + Vec3{0, 15, firing ? 1.0f : 3.0f};
        m.Limb(breech, muzzle, 2.8f + tier * 0.2f, 2.4f + tier * 0.2f, kAccent);
        // The ring's radius stays at 3.0 while the barrel's end grows with tier: 2.4 at tier 0 and
        // 3.0 at tier 3, where the two are equal. A thicker barrel would need a larger ring.
        m.Ellipsoid(muzzle, {3.0f, 1.0f, 3.0f}, kDetail);
        m.Sphere(breech, 3.0f, kDetail);
        // The flash appears in the same frame as the recoil. Both fireballs hang from the muzzle,
        // the smaller one further out, so they follow the kick.
        if (firing && f.frame == 1) {
            m.Sphere(muzzle + Vec3{0, 3.5f, 0}, 3.6f, kFire);
            m.Sphere(muzzle + Vec3{0, 6.0f, 0.5f}, 2.2f, kFire);
        }
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {6.2f, 6.0f, 6.0f};
        face.eyes = EyeStyle::Big;
        face.eyeSpread = 2.6f;
        face.eyeHeight = 0.8f;
        face.mouthHeight = -2.6f;
        const Vec3 c = AddHead(m, face, mo);
        // Tier 1 has lop ears. The tips come down from z = 13 to 9 and go back from y = -2 to -6
        // while the roots stay put. The inner ear below subtracts the same droop to stay aligned.
        const float droop = tier == 1 ? 4.0f : 0.0f;
        for (const int side : {-1, 1}) {
            m.Limb(c + Vec3{side * 2.4f, -1, 4.5f}, c + Vec3{side * 3.2f, -2 - droop, 13 - droop}, 1.9f, 1.2f, kMain);
            m.Limb(c + Vec3{side * 2.4f, -0.2f, 5.5f}, c + Vec3{side * 3.2f, -1.4f - droop, 12 - droop}, 1.0f, 0.6f, kSecond);
        }
        if (tier == 2) {
            m.Ellipsoid(FrontPoint(c, face.radii, 0, 1.5f) + Vec3{0, -0.2f, 0}, {5.0f, 1.0f, 1.6f}, kDetail);
        }
    };
    BodyPose pose = BipedPose(mo, true);
    if (firing) {
        pose = BodyPose{};
        // Frame 0 braces and frame 1 rises and swings the lean from 6 to -10, in time with the
        // barrel's kick and the flash.
        pose.sit = f.frame == 0 ? 0.25f : 0.1f;
        pose.lean = f.frame == 0 ? 6.0f : -10.0f;
        pose.rightArm = {150, 20, 40};
        pose.leftArm = {60, 10, 30};
        pose.leftLeg.swing = 16;
        pose.rightLeg.swing = -14;
    }
    Humanoid body{s.build, s.head, s.torso, s.hand};
    BuildHumanoid(b.model, body, pose);
    SetShadow(b, 9);
}

// ミノタロウ: a bull-headed brute with a great axe, drawn in all eight facings.
void BuildMinotaur(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    Motion mo = MotionOf(f);
    const bool heavy = f.pose == EnemyPose::Special;
    if (heavy) {
        // The heavy blow borrows the motion of attack frame 1 and bends it further. It ignores
        // f.frame, so each frame of the special action looks the same. This has to be done before
        // the head callback copies mo.
        mo = MotionOf({EnemyPose::Attack, 1});
        mo.lean = 24;
    }
    BipedPlan s;
    SetBody(s.build, 1.12f, kMain, kMain);
    s.build.footMaterial = kDark;
    // Broader than the 6.27 and 2.13 that SetBody gives at this scale, for a top-heavy build.
    s.build.shoulderHalfWidth = 7.4f;
    s.build.armRadiusTop = 2.6f;
    s.torso = [](CModel& m) {
        m.Ellipsoid({0, 0, 6.5f}, {7.5f, 5.0f, 7.5f}, kMain);
        m.Ellipsoid({0, 2.5f, 7.5f}, {5.6f, 3.2f, 5.0f}, kSecond);
        m.Ellipsoid({0, 0, 0.8f}, {6.6f, 5.2f, 3.0f}, kAccent);
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {6.0f, 6.5f, 6.0f};
        face.eyeHeight = 1.8f;
        face.eyeSpread = 2.8f;
        face.mouth = false;
        const Vec3 c = AddHead(m, face, mo);
        // The muzzle takes the place of a drawn mouth. The nose ring below starts from the same
        // face point, moved 2.3 forwards to reach the front of the muzzle, which is 2.8 deep.
        m.Ellipsoid(FrontPoint(c, face.radii, 0, -2.0f), {3.6f, 2.8f, 2.8f}, kSecond);
        m.Ellipsoid(FrontPoint(c, face.radii, 0, -2.0f) + Vec3{0, 2.3f, 0}, {1.6f, 0.6f, 0.5f}, kGold);
        AddHorns(m, c + Vec3{5, 0, 3}, 7.0f + tier * 0.5f, -1.0f, kDetail);
        for (const int side : {-1, 1}) {
            m.Ellipsoid(c + Vec3{side * 6.5f, -0.5f, 1.5f}, {2.6f, 1.2f, 1.2f}, kMain);
        }
    };
    s.hand = [heavy](CModel& m, int side) {
        if (side > 0) {
            // The blade changes to the spark material for the heavy blow, which also sets it apart
            // from a plain attack.
            AddAxe(m, 15, heavy ? kSpark : kMetal, kWood);
        }
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 11);
}

// はがしトカゲ: a lizard fighter with a blade and a buckler; its special action grabs at gear.
void BuildLizardFighter(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    const bool grabbing = f.pose == EnemyPose::Special;
    BipedPlan s;
    SetBody(s.build, 1.0f, kMain, kAccent);
    s.build.footMaterial = kMain;
    s.torso = [tier](CModel& m) {
        m.Ellipsoid({0, 0, 5.5f}, {5.4f, 4.2f, 6.5f}, kAccent);
        m.Ellipsoid({0, 2.2f, 5.0f}, {3.4f, 2.4f, 5.0f}, kSecond);
        Tail(m, {0, -3, 1.5f}, {0, -9, 0.5f}, {1.5f, -14, 1}, 2.6f, kMain);
        if (tier >= 2) {
            for (const int side : {-1, 1}) {
                m.Ellipsoid({side * 5.6f, 0, 10.5f}, {3.0f, 3.0f, 1.8f}, kAccent);
            }
        }
    };
    s.head = [mo](CModel& m) {
        FacePlan face;
        face.radii = {5.2f, 6.0f, 5.0f};
        face.eyes = EyeStyle::Slit;
        face.eyeSpread = 3.0f;
        face.eyeHeight = 1.6f;
        face.mouth = false;
        const Vec3 c = AddHead(m, face, mo);
        // The long snout covers the spot where a mouth would be, so the mouth is drawn as a decal
        // on it. The decal's y of 9.2 lies almost exactly on the snout's surface at that height,
        // so shift or resize them together.
        m.Ellipsoid(c + Vec3{0, 5.5f, -1.5f}, {3.4f, 4.0f, 2.6f}, kMain);
        m.Decal(c + Vec3{0, 9.2f, -2.4f}, {0, 1, -0.2f}, kMask, kDark);
        // Three crest spines run from front to back and shrink: they rise 3.5, 2.8 and 2.1 from
        // their roots.
        for (int i = 0; i < 3; ++i) {
            m.Limb(c + Vec3{0, 2.0f - i * 3.0f, 5.0f - i * 0.5f}, c + Vec3{0, 0.5f - i * 3.0f, 8.5f - i * 1.2f}, 1.2f, 0.3f,
                   kDetail);
        }
    };
    s.hand = [grabbing](CModel& m, int side) {
        // Both the blade and the shield are put away during the grab, which leaves the left hand
        // free for claws.
        if (side > 0 && !grabbing) {
            AddSword(m, 10, kMetal, kGold);
        }
        if (side < 0) {
            if (grabbing) {
                for (int c = -1; c <= 1; ++c) {
                    // The claws start at the hand's own origin and fan out sideways at -1.2, 0 and
                    // 1.2.
                    m.Limb({0, 0, 0}, {c * 1.2f, 1.0f, -3.0f}, 0.7f, 0.3f, kDetail);
                }
            } else {
                AddRoundShield(m, 4.5f, kAccent, kMetal);
            }
        }
    };
    BodyPose pose = BipedPose(mo, false);
    if (grabbing) {
        // The grab replaces the usual pose entirely. Frame 0 leans in with the left arm stretched
        // out; the next frame bends the arm, turns and leans back to pull.
        pose = BodyPose{};
        pose.lean = f.frame == 0 ? 10.0f : -6.0f;
        pose.turn = f.frame == 0 ? -18.0f : 12.0f;
        pose.leftArm = f.frame == 0 ? LimbPose{92, 0, 0} : LimbPose{60, 30, 70};
        pose.rightArm = {20, 16, 30};
        pose.leftLeg.swing = 16;
        pose.rightLeg.swing = -12;
    }
    Humanoid body{s.build, s.head, s.torso, s.hand};
    BuildHumanoid(b.model, body, pose);
    SetShadow(b, 9);
}

// 魔女リリー: a witch with a pointed hat, a long dress and a wand.
void BuildWitch(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    // Skin is the second material here, so it is passed as main and the dress as clothes. The
    // sleeves then have to be set back to the dress colour.
    SetBody(s.build, 0.92f, kSecond, kMain);
    s.build.footMaterial = kDark;
    s.build.armMaterial = kMain;
    s.build.handMaterial = kSecond;
    s.torso = [tier](CModel& m) {
        m.Ellipsoid({0, 0, 6}, {4.6f, 3.6f, 6.0f}, kMain);
        // The skirt is a limb that widens from 3.5 to 8.0 and ends 6.5 below the torso's origin,
        // so it hides most of the 7.8 long legs. The flat ellipsoid after it trims the cloth.
        m.Limb({0, 0, 5}, {0, 0, -6.5f}, 3.5f, 8.0f, kMain);
        m.Ellipsoid({0, 0, -2.0f}, {7.6f, 7.6f, 1.0f}, kDetail);
        if (tier >= 2) {
            // The cape hangs behind the back, sloping away as it falls, and spreads from 10 wide
            // at the shoulders to 14 at the hem.
            m.Plate({0, -3.5f, 10}, {1, 0, 0}, {0, -0.3f, -1}, {{-5, 0}, {5, 0}, {7, 15}, {-7, 15}}, kDetail);
        }
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {6.2f, 5.8f, 6.0f};
        face.material = kSecond;
        face.eyes = EyeStyle::Big;
        face.eyeSpread = 2.4f;
        face.eyeHeight = 0.2f;
        face.mouthHeight = -2.8f;
        const Vec3 c = AddHead(m, face, mo);
        m.BeginGroup();
        // The hair is larger than the head but set 1.2 back, so its front reaches 5.2 where the
        // face reaches 5.8. That keeps the face clear while covering the crown and the back.
        m.Ellipsoid(c + Vec3{0, -1.2f, 1.4f}, {6.8f, 6.4f, 6.0f}, kAccent);
        m.Limb(c + Vec3{0, -4, 0}, c + Vec3{0, -6.5f, -9}, 4.5f, 2.5f, kAccent);
        m.EndGroup();
        // The hat takes only a height, measured from the head's centre, so it follows a change of
        // head radius but not a sideways shift.
        AddPointedHat(m, c.z + 4.0f, 5.5f + tier * 0.3f, 4.0f, kMain, kDetail);
    };
    s.hand = [mo](CModel& m, int side) {
        if (side > 0) {
            AddWand(m, 9, kWood, mo.glow ? kSpark : kGold);
        }
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 8);
}

// デビル男爵: a dapper devil in a suit with a cape, horns, small wings and a hat of its rank.
void BuildDevilNoble(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    // The suit is the second material, so it is used for the whole body and only the hands go back
    // to the skin colour. The face already uses it by default.
    SetBody(s.build, 0.95f, kSecond, kSecond);
    s.build.armMaterial = kSecond;
    s.build.handMaterial = kMain;
    s.build.footMaterial = kDark;
    s.clawAttack = false;
    s.torso = [mo](CModel& m) {
        m.Ellipsoid({0, 0, 5.5f}, {4.8f, 3.6f, 6.2f}, kSecond);
        m.Ellipsoid({0, 2.4f, 8.0f}, {2.0f, 1.8f, 3.0f}, kWhite);
        // The middle hem point at 12 lies between corners at 14, which cuts a notch into the
        // cape's lower edge.
        m.Plate({0, -3.4f, 11}, {1, 0, 0}, {0, -0.35f, -1}, {{-5, 0}, {5, 0}, {8, 14}, {0, 12}, {-8, 14}}, kAccent);
        m.Push();
        m.Translate({0, -3.6f, 9});
        AddWings(m, 3, 8, 6, mo.flap, WingStyle::Bat, kMain);
        // The wings' offset must be undone here, because the tail's coordinates are relative to
        // the torso.
        m.Pop();
        Tail(m, {0, -3, 1}, {2, -7, -1}, {1, -10, 3}, 0.8f, kMain);
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {6.0f, 5.6f, 6.0f};
        face.eyes = EyeStyle::Glow;
        face.eyeHeight = 0.8f;
        face.eyeSpread = 2.4f;
        face.mouthHeight = -2.6f;
        face.fangs = true;
        const Vec3 c = AddHead(m, face, mo);
        AddHorns(m, c + Vec3{3.5f, 0, 4}, 4.5f, 0.6f, kDetail);
        for (const int side : {-1, 1}) {
            m.Limb(c + Vec3{side * 5.5f, 0, 1}, c + Vec3{side * 8.5f, -1, 3}, 1.4f, 0.3f, kMain);
        }
        // The hat shows rank: a top hat up to tier 1, then a crown that widens with tier, 4.2 at
        // tier 2.
        if (tier <= 1) {
            AddTopHat(m, c.z + 5.0f, 4.2f, kDark, kAccent);
        } else {
            AddCrown(m, c.z + 5.2f, 3.6f + tier * 0.3f, kGold);
        }
    };
    s.hand = [](CModel& m, int side) {
        if (side > 0) {
            AddWand(m, 10, kWood, kAccent);
        }
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 8);
}

// ガーゴイル: a hunched stone fiend with horns, wings and claws.
void BuildGargoyle(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 1.0f, kMain, kMain);
    s.build.legLength = 7.5f;
    s.build.footMaterial = kDetail;
    s.build.handMaterial = kDetail;
    s.clawAttack = true;
    s.torso = [mo, tier](CModel& m) {
        // No Push comes before this turn, so it tilts whatever this callback draws after it, wings
        // and tail included. The Push further down only shields the tail from the wings' offset.
        m.RotateX(-18);
        m.Ellipsoid({0, 0, 5.5f}, {6.2f, 4.8f, 6.5f}, kMain);
        m.Ellipsoid({0, 2.5f, 5.0f}, {4.0f, 2.6f, 4.8f}, kSecond);
        m.Push();
        m.Translate({0, -4, 9});
        AddWings(m, 4, 12 + tier, 8, mo.flap, WingStyle::Bat, kSecond);
        m.Pop();
        Tail(m, {0, -3.5f, 1}, {0, -9, -1}, {3, -12, 1}, 1.4f, kMain);
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {5.8f, 6.0f, 5.4f};
        face.eyes = EyeStyle::Glow;
        face.eyeSpread = 2.6f;
        face.eyeHeight = 1.2f;
        face.mouthHeight = -2.8f;
        face.fangs = true;
        const Vec3 c = AddHead(m, face, mo);
        AddHorns(m, c + Vec3{3.5f, -1, 3.5f}, 6.0f + tier * 0.6f, 2.0f, kDetail);
        // The ears are mirrored from the right side: roots at x = 5 and -5, tips at 8 and -8. No
        // inner material is given, so they have no lining.
        AddEars(m, c, {5, 0, 1}, {3, -1, 2}, 1.5f, kMain);
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 10);
}

// ささやき人魚: a mermaid resting on her coiled tail; her special action is a song.
void BuildMermaid(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    const bool singing = f.pose == EnemyPose::Special;
    BipedPlan s;
    SetBody(s.build, 0.9f, kSecond, kSecond);
    s.build.drawLegs = false;
    // No legs are drawn, but the length still gets a value, close to the 6.5 that the tail drops
    // below the torso's origin.
    s.build.legLength = 7.0f;
    s.torso = [mo, tier](CModel& m) {
        m.Ellipsoid({0, 0, 5.5f}, {4.2f, 3.4f, 5.6f}, kSecond);
        for (const int side : {-1, 1}) {
            m.Ellipsoid({side * 1.9f, 2.6f, 7.0f}, {1.8f, 1.2f, 1.5f}, kDetail);
        }
        // The step cycle sways the tail instead of legs. With stride at 1 the third point moves 3
        // sideways and the last 4.5, so the swing grows towards the fin.
        const float swish = mo.stride * 3;
        AddTube(m, {{0, 0, 1}, {0, -2, -4}, {swish, -6, -6.5f}, {swish * 1.5f, -11, -5.5f}},
                {4.4f, 3.8f, 2.8f, 1.4f}, kMain);
        // The fin's origin repeats the tube's last point, and the two must stay equal or the fin
        // comes off the tail.
        m.Plate({swish * 1.5f, -11, -5.5f}, {1, 0, 0}, {0, -1, 0.35f}, {{0, 0}, {4.5f, 3.5f}, {0, 1.5f}, {-4.5f, 3.5f}},
                kMain);
        if (tier == 3) {
            m.Sphere({0, 3.2f, 9.6f}, 1.2f, kDetail);
        }
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {5.8f, 5.4f, 5.8f};
        face.material = kSecond;
        face.eyes = EyeStyle::Big;
        face.eyeSpread = 2.3f;
        face.eyeHeight = 0.2f;
        face.mouthHeight = -2.6f;
        const Vec3 c = AddHead(m, face, mo);
        m.BeginGroup();
        m.Ellipsoid(c + Vec3{0, -1.2f, 1.4f}, {6.4f, 6.0f, 5.8f}, kAccent);
        m.Limb(c + Vec3{0, -4, 0}, c + Vec3{0, -6, -12}, 4.8f, 2.0f, kAccent);
        m.EndGroup();
        m.Sphere(c + Vec3{-4.5f, 1, 4}, 1.4f, tier == 3 ? kGold : kDetail);
    };
    BodyPose pose = BipedPose(mo, true);
    // She has no legs to bend, so any crouch from BipedPose is cancelled.
    pose.sit = 0;
    if (singing) {
        pose = BodyPose{};
        pose.headPitch = -12;
        pose.leftArm = f.frame == 0 ? LimbPose{70, -18, 70} : LimbPose{120, 40, 10};
        // Copying the left arm makes the gesture symmetrical, and it must follow the frame's
        // choice above. The arms open from a gathered pose on frame 0 to a wide one.
        pose.rightArm = pose.leftArm;
    }
    Humanoid body{s.build, s.head, s.torso, s.hand};
    BuildHumanoid(b.model, body, pose);
    SetShadow(b, 9);
}

// サケバス: a horned shrieker on bat wings; her special action is a shout that calls for help.
void BuildShrieker(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    // There is no branch for the special action here. The shout shows only through what MotionOf
    // returns, which drives the face, the wings and the body.
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 0.92f, kSecond, kMain);
    s.build.armMaterial = kSecond;
    s.build.footMaterial = kMain;
    s.build.legMaterial = kMain;
    s.torso = [mo, tier](CModel& m) {
        m.Ellipsoid({0, 0, 5.5f}, {4.2f, 3.4f, 6.0f}, kMain);
        // The skirt stops 3.5 below the torso's origin, so the legs show and take the same
        // material as the dress.
        m.Limb({0, 0, 3}, {0, 0, -3.5f}, 4.0f, 6.5f, kMain);
        m.Push();
        m.Translate({0, -3.4f, 9});
        AddWings(m, 3, 11 + tier, 7, mo.flap, WingStyle::Bat, kDetail);
        m.Pop();
        Tail(m, {0, -3, 1}, {-2, -8, 0}, {-1, -10, 4}, 0.8f, kDetail);
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {5.8f, 5.4f, 5.8f};
        face.material = kSecond;
        face.eyes = EyeStyle::Big;
        face.eyeSpread = 2.3f;
        face.eyeHeight = 0.3f;
        face.mouthHeight = -2.6f;
        const Vec3 c = AddHead(m, face, mo);
        m.BeginGroup();
        m.Ellipsoid(c + Vec3{0, -1.2f, 1.2f}, {6.6f, 6.2f, 6.2f}, kAccent);
        // Adding the tier raises the lower end, so higher tiers have shorter hair: it ends at -10
        // for tier 0 and -7 for tier 3.
        m.Limb(c + Vec3{0, -4.5f, -1}, c + Vec3{0, -6.5f, -10.0f + tier}, 4.5f, 2.5f, kAccent);
        m.EndGroup();
        AddHorns(m, c + Vec3{3, 0, 4}, 4.0f + tier * 0.4f, 1.0f, kDetail);
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 8);
}

// 軍隊ミイラ: a bandaged soldier in a helmet, with a spear.
void BuildMummySoldier(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 1.0f, kMain, kMain);
    s.torso = [](CModel& m) {
        m.Ellipsoid({0, 0, 5.5f}, {5.2f, 4.0f, 6.2f}, kMain);
        for (int i = 0; i < 3; ++i) {
            // The bandage rings are at heights 2.5, 5.7 and 8.9. At 5.3 they are 0.1 wider than
            // the body at its widest, just enough to stand out.
            m.Ellipsoid({0, 0.3f, 2.5f + i * 3.2f}, {5.3f, 4.1f, 0.6f}, kSecond);
        }
        m.Limb({-4, 2, 9}, {4, 2.5f, 1}, 1.0f, 1.0f, kAccent);
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {5.8f, 5.6f, 6.0f};
        face.eyes = EyeStyle::Glow;
        face.eyeSpread = 2.2f;
        face.eyeHeight = 0.5f;
        face.mouth = false;
        const Vec3 c = AddHead(m, face, mo);
        // The wrapping at eye level is sunk 0.6 with a depth of 0.8, so only 0.2 shows in front of
        // the face.
        m.Ellipsoid(FrontPoint(c, face.radii, 0, 0.5f) + Vec3{0, -0.6f, 0}, {4.6f, 0.8f, 1.3f}, kSecond);
        m.Ellipsoid(c + Vec3{0, 0, -2.8f}, {6.0f, 5.8f, 0.7f}, kSecond);
        // Tier 3 swaps the brimmed helmet for a closer one with side flaps down to the shoulders
        // and a badge on the front.
        if (tier == 3) {
            m.Ellipsoid(c + Vec3{0, -0.5f, 2.5f}, {6.6f, 6.4f, 5.0f}, kAccent);
            for (const int side : {-1, 1}) {
                m.Limb(c + Vec3{side * 5.5f, 0, 1}, c + Vec3{side * 6.5f, -1, -7}, 2.0f, 2.6f, kAccent);
            }
            m.Ellipsoid(c + Vec3{0, 5.2f, 6.0f}, {1.2f, 1.0f, 1.6f}, kDetail);
        } else {
            m.Ellipsoid(c + Vec3{0, 0, 3.2f}, {6.6f, 6.6f, 4.2f}, kAccent);
            m.Ellipsoid(c + Vec3{0, 0, 1.8f}, {7.6f, 7.6f, 0.9f}, kAccent);
        }
    };
    s.hand = [](CModel& m, int side) {
        if (side > 0) {
            AddSpear(m, 14, kMetal, kWood);
        }
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 9);
}

// 盗みペンギン: a masked penguin burglar with a loot sack.
void BuildPenguinThief(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 0.9f, kMain, kMain);
    // Short legs under a tall body make the waddling shape: 3.5 replaces 7.65, and the torso's 13
    // replaces 9. All of these are absolute values set after SetBody.
    s.build.legLength = 3.5f;
    s.build.legMaterial = kGold;
    s.build.footMaterial = kGold;
    s.build.footLength = 3.6f;
    s.build.torsoHeight = 13;
    s.build.armLength = 9;
    s.build.armRadiusTop = 1.6f;
    s.build.armRadiusBottom = 0.8f;
    // The hand is as thick as the end of the arm, so no knob shows and the arm reads as a flipper.
    s.build.handRadius = 0.8f;
    s.stride = 14;
    s.torso = [tier](CModel& m) {
        m.Ellipsoid({0, 0, 6.5f}, {6.4f, 5.6f, 8.0f}, kMain);
        m.Ellipsoid({0, 2.2f, 6.0f}, {5.0f, 4.2f, 7.0f}, kSecond);
        m.Ellipsoid({0, -6.5f, 9.5f}, {4.8f + tier * 0.3f, 3.6f, 5.0f}, kDetail);
        m.Limb({-3, -4, 13}, {3, 3, 12}, 0.5f, 0.5f, kDetail);
    };
    s.head = [mo](CModel& m) {
        FacePlan face;
        face.radii = {5.4f, 5.0f, 5.0f};
        face.eyeSpread = 2.2f;
        face.eyeHeight = 1.0f;
        face.mouth = false;
        const Vec3 c = AddHead(m, face, mo);
        // The mask's band is at the same height as eyeHeight, 1.0, and should follow it. It is 0.2
        // wider than the head all round.
        m.Ellipsoid(c + Vec3{0, 0, 1.0f}, {5.6f, 5.2f, 1.6f}, kAccent);
        m.Limb(FrontPoint(c, face.radii, 0, -1.0f), FrontPoint(c, face.radii, 0, -1.0f) + Vec3{0, 3.0f, -0.6f}, 1.4f, 0.4f,
               kGold);
        m.Limb(c + Vec3{0, -4.5f, 1.5f}, c + Vec3{-1.5f, -7, 0}, 1.0f, 0.6f, kAccent);
    };
    // Setting this after the callbacks is fine, as the plan is not passed on until the next line.
    s.clawAttack = true;
    BuildBiped(b.model, s, mo);
    SetShadow(b, 8);
}

// 下っ端シーフ: a human thief with a bandana, a mask, a dagger and a sack.
void BuildThief(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 0.98f, kMain, kMain);
    s.build.armMaterial = kMain;
    s.build.handMaterial = kSecond;
    s.build.footMaterial = kDetail;
    s.torso = [tier](CModel& m) {
        m.Ellipsoid({0, 0, 5.5f}, {5.0f, 3.8f, 6.2f}, kMain);
        m.Ellipsoid({0, 0, 1.5f}, {5.2f, 4.0f, 1.2f}, kDetail);
        // The sack widens with tier, from 3.8 to 4.7 at tier 3, as the penguin's does.
        m.Ellipsoid({0, -5.0f, 8.0f}, {3.8f + tier * 0.3f, 3.0f, 4.2f}, kWhite);
        m.Limb({-3.5f, -3, 11}, {3.5f, 2.5f, 3}, 0.6f, 0.6f, kDetail);
    };
    s.head = [mo](CModel& m) {
        FacePlan face;
        face.radii = {5.8f, 5.6f, 6.0f};
        face.material = kSecond;
        face.eyeSpread = 2.3f;
        face.eyeHeight = 0.8f;
        face.mouthHeight = -2.8f;
        const Vec3 c = AddHead(m, face, mo);
        m.Ellipsoid(c + Vec3{0, -0.6f, 2.2f}, {6.3f, 6.1f, 4.6f}, kAccent);
        m.Limb(c + Vec3{0, -5.5f, 2}, c + Vec3{2, -8, -2}, 1.0f, 0.5f, kAccent);
        // The cloth spans heights -4 to 0 on the face, over the mouth at -2.8 and below the eyes
        // at 0.8. Changing either offset can uncover the mouth or hide the eyes.
        m.Ellipsoid(FrontPoint(c, face.radii, 0, -2.0f) + Vec3{0, -0.6f, 0}, {4.6f, 1.2f, 2.0f}, kDark);
    };
    s.hand = [](CModel& m, int side) {
        if (side > 0) {
            // The dagger is the ordinary sword made short, 5.5 against the lizard's 10.
            AddSword(m, 5.5f, kMetal, kDetail);
        }
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 8);
}

// 反射ガイコツ: a skeleton warrior; the reflecting kinds carry a mirror shield, the last a cape.
void BuildSkeleton(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    if (tier == 2) {
        // Tier 2 is the see-through kind. The value goes on the build and not into the model, and
        // other tiers leave it as it came.
        b.bodyAlpha = 190;
    }
    BipedPlan s;
    SetBody(s.build, 0.95f, kMain, kMain);
    // Bone-thin limbs replace the fleshy ones from SetBody; the thigh goes from 2.28 to 1.2.
    s.build.legRadiusTop = 1.2f;
    s.build.legRadiusBottom = 1.0f;
    s.build.armRadiusTop = 1.1f;
    s.build.armRadiusBottom = 0.9f;
    s.build.handRadius = 1.3f;
    s.torso = [tier](CModel& m) {
        m.Limb({0, -1, 0}, {0, -1, 10}, 1.1f, 1.1f, kSecond);
        m.Ellipsoid({0, 0, 1}, {3.6f, 2.4f, 1.6f}, kMain);
        for (int i = 0; i < 3; ++i) {
            // Three ribs at heights 5, 7.2 and 9.4 narrow towards the neck, from 4.4 to 4.0. The
            // gaps between them let the spine show.
            m.Ellipsoid({0, 0.2f, 5.0f + i * 2.2f}, {4.4f - i * 0.2f, 3.0f, 0.8f}, kMain);
        }
        if (tier == 3) {
            m.Plate({0, -2.6f, 10}, {1, 0, 0}, {0, -0.3f, -1}, {{-5, 0}, {5, 0}, {7, 13}, {-7, 13}}, kAccent);
        }
    };
    s.head = [mo](CModel& m) {
        FacePlan face;
        face.radii = {5.6f, 5.6f, 5.4f};
        face.eyes = EyeStyle::Glow;
        face.eyeSpread = 2.2f;
        face.eyeHeight = 0.6f;
        face.mouth = false;
        const Vec3 c = AddHead(m, face, mo);
        for (const int side : {-1, 1}) {
            // The sockets repeat the eyes' spread and height, 2.2 and 0.6, so the glow sits inside
            // a dark ring. Keep the numbers equal to those in the face plan.
            m.Ellipsoid(FrontPoint(c, face.radii, side * 2.2f, 0.6f) + Vec3{0, -0.5f, 0}, {1.8f, 0.8f, 1.9f}, kDark);
        }
        // With the drawn mouth turned off, the jaw does the opening: it drops from -4.0 to -5.2
        // below the head's centre while mouthOpen is set.
        m.Ellipsoid(c + Vec3{0, 2.4f, -4.0f - (mo.mouthOpen ? 1.2f : 0.0f)}, {3.6f, 2.8f, 1.5f}, kMain);
        m.Decal(FrontPoint(c, face.radii, 0, -2.0f), {0, 1, -0.3f}, kMask, kDark);
    };
    s.hand = [tier](CModel& m, int side) {
        if (side > 0) {
            AddSword(m, 9, kMetal, kSecond);
        } else if (tier <= 1) {
            // Only the left hand of tiers 0 and 1 gets here. The right hand always has the sword,
            // and the higher tiers carry no shield.
            AddRoundShield(m, 5.0f, kAccent, kMetal);
        }
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 8);
}

// 新米ゾンビ: a shambling zombie in rags, arms out in front; the general wears a plumed helmet.
void BuildZombie(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 1.0f, kMain, kSecond);
    s.build.legMaterial = kSecond;
    s.build.armMaterial = kMain;
    s.stride = 16;
    s.clawAttack = true;
    s.torso = [tier](CModel& m) {
        m.Ellipsoid({0, 0, 5.5f}, {5.2f, 4.0f, 6.2f}, kSecond);
        m.Plate({2, 3.8f, 3}, {1, 0, 0}, {0, 0.2f, -1}, {{-2, 0}, {1.5f, 0}, {0.5f, 3}, {-0.5f, 1.5f}}, kSecond);
        if (tier == 3) {
            for (const int side : {-1, 1}) {
                m.Ellipsoid({side * 5.4f, 0, 10}, {3.0f, 3.2f, 1.8f}, kAccent);
            }
        }
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {5.8f, 5.6f, 6.0f};
        face.eyes = EyeStyle::Glow;
        face.eyeSpread = 2.3f;
        face.eyeHeight = 0.8f;
        face.mouthHeight = -2.8f;
        const Vec3 c = AddHead(m, face, mo);
        // Shifting the hair 0.8 to one side makes it look unkempt.
        m.Ellipsoid(c + Vec3{0.8f, -1.0f, 2.6f}, {5.6f, 5.4f, 4.2f}, kDetail);
        if (tier == 3) {
            m.Ellipsoid(c + Vec3{0, 0, 3.0f}, {6.4f, 6.4f, 4.2f}, kAccent);
            m.Limb(c + Vec3{0, -1, 6.5f}, c + Vec3{0, -5, 10}, 1.8f, 0.8f, kSecond);
        }
    };
    // The 16 is the same figure as s.stride. Humanoid does not carry the plan's stride, so a
    // change of gait has to be made in this argument.
    BodyPose pose = BipedPose(mo, true, 16);
    pose.headRoll = 10;
    // The arms reach forwards only while nothing else claims them. Sleep, hurt, a raised or
    // striking arm and the glow keep the arms from BipedPose. Stride is not tested, so they stay
    // out while walking.
    if (!mo.asleep && !mo.hurt && mo.raise == 0 && mo.strike == 0 && !mo.glow) {
        pose.leftArm = {82, 6, 0};
        // A lower angle than the left arm's 82 keeps the reach uneven.
        pose.rightArm = {74, 6, 0};
    }
    Humanoid body{s.build, s.head, s.torso, s.hand};
    BuildHumanoid(b.model, body, pose);
    SetShadow(b, 9);
}

// ゴーレム: a walking heap of dressed stone with a glowing eye slit.
void BuildGolem(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 1.15f, kMain, kMain);
    s.build.legRadiusTop = 3.6f;
    s.build.legRadiusBottom = 3.2f;
    s.build.legLength = 8.0f;
    s.build.hipHalfWidth = 3.6f;
    s.build.armRadiusTop = 3.4f;
    // Thicker than the upper arm's 3.4, so the limbs swell towards the fists, the reverse of the
    // usual taper.
    s.build.armRadiusBottom = 3.8f;
    s.build.handRadius = 3.6f;
    // Wide enough for arms this thick to clear the 7.5 half-width of the block. The shoulder
    // stones below sit at 8.8 and should move with it.
    s.build.shoulderHalfWidth = 9.0f;
    s.build.footMaterial = kDetail;
    s.build.handMaterial = kSecond;
    s.stride = 16;
    s.clawAttack = true;
    s.torso = [tier](CModel& m) {
        m.Box({0, 0, 6.5f}, {7.5f, 5.0f, 6.5f}, kMain);
        m.Box({0, 0.6f, 2.0f}, {6.0f, 4.6f, 2.2f}, kSecond);
        m.Sphere({0, 5.0f, 8.0f}, 2.2f, kSpark);
        for (const int side : {-1, 1}) {
            m.Box({side * 8.8f, 0, 11.0f}, {3.2f, 3.8f, 2.6f}, kSecond);
        }
        if (tier == 1 || tier == 3) {
            m.Box({0, 5.2f, 11.0f}, {5.5f, 0.4f, 1.2f}, kGold);
        }
    };
    s.head = [mo](CModel& m) {
        // The head is built from boxes and not with AddHead, so no eyes or mouth follow the motion
        // here.
        m.Box({0, 0.5f, 3.2f}, {4.2f, 4.0f, 3.6f}, kMain);
        // The slit stands 0.4 out from the front of the head. Going dark is how the golem shows
        // sleep, as it has no lids to close.
        m.Box({0, 4.3f, 3.6f}, {3.2f, 0.6f, 0.8f}, mo.asleep ? kDark : kSpark);
    };
    BuildBiped(b.model, s, mo);
    SetShadow(b, 12);
}

// 妖精君: a small fairy on glassy wings, hovering.
void BuildFairy(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    BipedPlan s;
    SetBody(s.build, 0.72f, kSecond, kMain);
    s.build.footMaterial = kMain;
    s.torso = [mo, tier](CModel& m) {
        m.Ellipsoid({0, 0, 4.5f}, {3.6f, 2.8f, 4.8f}, kMain);
        m.Limb({0, 0, 3}, {0, 0, -2.5f}, 3.0f, 5.5f, kMain);
        m.Push();
        m.Translate({0, -2.6f, 6.5f});
        // The wings are drawn inside the shifted frame and beat with mo.flap. Their span grows by
        // 1 per tier.
        AddWings(m, 1.5f, 10 + tier, 8, mo.flap, WingStyle::Insect, kDetail);
        m.Pop();
    };
    s.head = [mo, tier](CModel& m) {
        FacePlan face;
        face.radii = {5.6f, 5.2f, 5.6f};
        face.material = kSecond;
        face.eyes = EyeStyle::Big;
        face.eyeSpread = 2.2f;
        face.eyeHeight = 0.2f;
        face.mouthHeight = -2.5f;
        const Vec3 c = AddHead(m, face, mo);
        m.Ellipsoid(c + Vec3{0, -1.0f, 1.4f}, {6.2f, 5.8f, 5.6f}, kAccent);
        for (const int side : {-1, 1}) {
            m.Limb(c + Vec3{side * 1.5f, 0, 5}, c + Vec3{side * 3.0f, 2, 9}, 0.3f, 0.3f, kDark);
            // The knob uses the same end point as the feeler above, so both must change together.
            m.Sphere(c + Vec3{side * 3.0f, 2, 9}, 0.9f, kSpark);
        }
        if (tier == 3) {
            AddCrown(m, c.z + 5.0f, 2.8f, kGold);
        }
    };
    s.clawAttack = true;
    b.model.Push();
    // Lifts the whole body to hover at 10 and bob with the stride: 11.5 at stride 1 and 8.5 at -1.
    // Asleep it drops to 2 and the bob stops.
    b.model.Translate({0, 0, 10 + (mo.asleep ? -8.0f : mo.stride * 1.5f)});
    BuildBiped(b.model, s, mo);
    // The lift must be taken off again once the body is built, or it would carry over to anything
    // drawn into the model later.
    b.model.Pop();
    SetShadow(b, 6);
}
