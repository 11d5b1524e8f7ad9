// Enemy families without legs: slimes, living wands, ghosts, genies, skulls, wraiths, fluffballs,
// evil eyes, the reaper, mandrakes, chess dragons, snowmen and tree folk.
#include <cmath>

#include "EnemyFamilies.h"

namespace {

// Floating height for the walk frames: the three frames rise, hover and sink.
float Hover(const Motion& mo, float base)
{
    // Sleep ignores the stride and settles at 0.6 of the base height: a base of 9 gives 5.4.
    if (mo.asleep) {
        return base * 0.6f;
    }
    // For a base of 9, strides of 1, 0 and -1 give 10.5, 9 and 7.5; being hurt jolts the body up
    // by a further 1.5.
    return base + mo.stride * 1.5f + (mo.hurt ? 1.5f : 0.0f);
}

}  // namespace

// スライム: a glossy drop of jelly that squashes as it hops.
void BuildSlime(EnemyBuild& b, const EnemyFrame& f, int tier, int kind)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    b.glossy = true;
    if (kind == 3) {
        b.bodyAlpha = 215;
    }
    const float r = 11.0f + tier * 0.7f;
    // A positive squash makes the drop narrow and tall, a negative one wide and flat: 1 gives 0.84
    // wide and 1.22 tall, -1 gives 1.16 and 0.78.
    const float wide = 1 - mo.squash * 0.16f, tall = 1 + mo.squash * 0.22f;
    const Vec3 radii{r * wide, r * wide * 0.92f, r * 0.78f * tall};
    // The centre sits exactly one vertical radius up, so the underside stays at height 0 however
    // much the body is squashed.
    const Vec3 centre{0, mo.strike * 3.0f, radii.z};
    m.Push();
    m.RotateX(-mo.lean * 0.6f);
    m.BeginGroup();
    m.Ellipsoid(centre, radii, kMain);
    m.Limb(centre + Vec3{0, -1.0f, radii.z * 0.7f}, centre + Vec3{0, -3.0f, radii.z * 1.25f}, r * 0.42f, 0.8f, kMain);
    m.EndGroup();
    // At 0.8 of the way down, the body has narrowed to 0.6 of its full width, so this flat disc at
    // 0.95 and 0.9 stands out as a rim round the base.
    m.Ellipsoid(centre + Vec3{0, 0, -radii.z * 0.8f}, {radii.x * 0.95f, radii.y * 0.9f, 1.2f}, kAccent);
    if (kind == 1) {
        for (const int side : {-1, 0, 1}) {
            // Three tongues of flame in a row; side * side takes 1 off the height of the outer
            // two, leaving the middle one tallest.
            m.Limb(centre + Vec3{side * 3.5f, -1, radii.z * 0.8f}, centre + Vec3{side * 4.5f, -2.5f, radii.z * 1.5f - side * side},
                   1.8f, 0.4f, kFire);
        }
    }
    // The face is given the squashed centre and radii, so the eyes and mouth move with the surface
    // as the body changes shape.
    AddEyes(m, centre, radii, r * 0.36f, radii.z * 0.12f, EyeStyle::Big, mo);
    AddMouth(m, centre, radii, -radii.z * 0.3f, mo);
    m.Pop();
    // Sized from r rather than from radii, so the shadow does not pulse with the squash.
    SetShadow(b, r * 1.05f, r * 0.42f);
}

// マジカルワンド: a living wand that floats upright, its gem an eye of sorts.
void BuildLivingWand(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = Hover(mo, 7);
    // The first match wins: raise tips the wand by -28, strike by 48, hurt by -24. A glowing wand
    // skips the first two and stays upright unless it is hurt, and sleep overrides them all by
    // laying it nearly flat at 78.
    float tilt = mo.raise > 0 && !mo.glow ? -28.0f : mo.strike > 0 && !mo.glow ? 48.0f : mo.hurt ? -24.0f : 0.0f;
    if (mo.asleep) {
        tilt = 78;
    }
    m.Push();
    m.Translate({0, 0, lift});
    // The rotation comes after the lift, so the wand tips about its lower end and the gem at
    // height 28 sweeps the widest arc.
    m.RotateX(-tilt);
    m.Limb({0, 0, 0}, {0, 0, 22}, 1.5f, 1.9f, kMain);
    m.Sphere({0, 0, 0}, 2.0f, kSecond);
    m.Ellipsoid({0, 0, 22.5f}, {4.2f, 4.2f, 1.4f}, kSecond);
    const Vec3 gem{0, 0, 28};
    const Vec3 gemRadii{5.2f, 5.0f, 5.2f};
    m.Ellipsoid(gem, gemRadii, mo.glow ? kSpark : kAccent);
    for (const int side : {-1, 1}) {
        m.Limb({side * 4.0f, 0, 23}, {side * 6.0f, 0, 30}, 1.2f, 0.6f, kSecond);
    }
    // The extras add up with the tier: 1 has wings, 2 has wings and a spike, and 3 also wears the
    // crown.
    if (tier >= 1) {
        AddWings(m, 3.5f, 9, 6, mo.flap, WingStyle::Feather, kWhite);
    }
    if (tier >= 2) {
        m.Limb({0, 0, 32.5f}, {0, 0, 37}, 1.3f, 0.3f, kSecond);
    }
    if (tier == 3) {
        m.Push();
        m.Translate({0, 0, 31});
        AddCrown(m, 0, 3.2f, kGold);
        m.Pop();
    }
    AddEyes(m, gem, gemRadii, 2.0f, 0.2f, EyeStyle::Round, mo);
    m.Pop();
    SetShadow(b, 6, 2.5f);
}

// お化け: a sheet ghost with a curling tail and stubby arms.
void BuildGhost(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    b.bodyAlpha = 225;
    const float lift = Hover(mo, 9);
    m.Push();
    m.Translate({0, 0, lift});
    m.RotateX(-mo.lean * 0.7f);
    // A strike pushes only the head forward. The lower end of the body limb is a fixed point, so
    // the sheet stretches between the two during the lunge.
    const Vec3 head{0, mo.strike * 3, 16};
    const Vec3 radii{9.5f, 8.5f, 9.5f};
    m.BeginGroup();
    m.Ellipsoid(head, radii, kMain);
    m.Limb(head + Vec3{0, -1, -5}, {0, -6, 2}, 7.5f, 3.5f, kMain);
    // The tail starts where the body limb ends, with the same radius of 3.5, so the joint is
    // smooth; its tip sways sideways with the stride, 3 units each way at a stride of 1 or -1.
    m.Limb({0, -6, 2}, {3 * mo.stride, -11, 4}, 3.5f, 0.8f, kMain);
    m.EndGroup();
    // Any positive raise lifts the hands by the full 9, from 1 below the shoulder ends to 8 above
    // them; raise is tested first, so it wins over strike.
    const float armLift = mo.raise > 0 ? 9.0f : mo.strike > 0 ? 2.0f : 0.0f;
    for (const int side : {-1, 1}) {
        m.Limb(head + Vec3{side * 7.5f, 1, -3}, head + Vec3{side * 11.0f, 4 + mo.strike * 4, -4 + armLift}, 2.6f, 1.6f,
               kMain);
    }
    if (tier == 2) {
        m.Ellipsoid(head + Vec3{0, 7.5f, 1}, {6.5f, 1.6f, 4.0f}, kAccent);  // the mask of a double
    }
    AddEyes(m, head, radii, 3.2f, 1.0f, tier == 2 ? EyeStyle::Glow : EyeStyle::Dot, mo);
    AddMouth(m, head, radii, -3.5f, mo);
    // Only an awake ghost of tier 0 shows this blob, placed just under the mouth at -5.5 against
    // -3.5.
    if (tier == 0 && !mo.asleep) {
        m.Ellipsoid(FrontPoint(head, radii, 0, -5.5f) + Vec3{0, 0.4f, 0}, {1.6f, 1.0f, 2.0f}, kAccent);
    }
    m.Pop();
    SetShadow(b, 8, 3);
}

// チョコ魔人: a genie whose body trails away in a swirl instead of legs.
void BuildGenie(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = Hover(mo, 4);
    m.Push();
    m.Translate({0, 0, lift});
    m.RotateX(-mo.lean * 0.6f);
    // Four points with four radii make three limbs, widening upwards from 2 to 6.5. The top point
    // is at 13 and the chest reaches down to 19 - 7 = 12, so the swirl and the chest overlap
    // without a gap.
    AddTube(m, {{2, -3, 1}, {-2, -1, 4}, {1, 1, 8}, {0, 0, 13}}, {2.0f, 3.5f, 5.0f, 6.5f}, kSecond);
    const Vec3 chest{0, 0.5f, 19};
    m.Ellipsoid(chest, {8.0f, 5.5f, 7.0f}, kMain);
    // Raise is turned into an on or off value, while strike is used in proportion below. From the
    // shoulder, the fist hangs 5 down at rest and stands 5 + 5 = 10 up when raised; a full strike
    // moves it forward from 6 to 15.
    const float raise = mo.raise > 0 ? 1.0f : 0.0f;
    for (const int side : {-1, 1}) {
        const Vec3 shoulder = chest + Vec3{side * 7.5f, 0, 3};
        // The arm is chained from shoulder to elbow to fist, so a change to one joint carries on
        // to those after it.
        const Vec3 elbow = shoulder + Vec3{side * 3.5f, 2 + mo.strike * 4, -4 + raise * 9};
        const Vec3 fist = elbow + Vec3{-side * 1.0f, 4 + mo.strike * 5, -1 + raise * 6};
        m.BeginGroup();
        m.Sphere(shoulder, 3.6f, kMain);
        m.Limb(shoulder, elbow, 3.0f, 2.6f, kMain);
        m.Limb(elbow, fist, 2.6f, 2.4f, kMain);
        m.EndGroup();
        m.Ellipsoid(elbow + Vec3{0, 0, -0.5f}, {2.9f, 2.9f, 1.2f}, kDetail);
    }
    const Vec3 head = chest + Vec3{0, 1.5f, 10.5f};
    const Vec3 radii{5.5f, 5.0f, 5.5f};
    m.Sphere(head, 5.5f, kMain);
    AddHorns(m, head + Vec3{3.0f, 0, 3.5f}, 5.5f + tier, 0.5f, kDetail);
    m.Ellipsoid(head + Vec3{0, 0, 4.5f}, {4.5f, 4.5f, 1.4f}, kAccent);
    AddEyes(m, head, radii, 2.2f, 0.8f, EyeStyle::Glow, mo);
    AddMouth(m, head, radii, -2.6f, mo, true);
    m.Pop();
    SetShadow(b, 7, 3);
}

// 呪いドクロ: a floating skull in a cold fire.
void BuildCursedSkull(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = Hover(mo, 13);
    m.Push();
    m.Translate({0, mo.strike * 4, lift});
    m.RotateX(-mo.lean);
    const float flicker = mo.stride * 1.5f;
    for (int i = -2; i <= 2; ++i) {
        // Neighbouring flames flicker in opposite directions. At stride 1 the middle one is 13.5
        // high, the next pair 8 and the outer pair 8.5; at stride -1 they are 10.5, 11 and 5.5.
        const float height = 12 - std::abs(i) * 2.5f + (i % 2 == 0 ? flicker : -flicker);
        m.Limb({i * 3.0f, -4, 6}, {i * 4.0f, -8, 6 + height}, 3.2f, 0.5f, kSpark);
    }
    const Vec3 skull{0, 0, 9};
    const Vec3 radii{8.0f, 7.5f, 7.5f};
    m.Ellipsoid(skull, radii, kMain);
    // An open mouth lowers the separate jaw piece by 3, from 6 to 9 below the skull's centre.
    const float jawDrop = mo.mouthOpen ? 3.0f : 0.0f;
    m.Ellipsoid(skull + Vec3{0, 2.5f, -6.0f - jawDrop}, {5.5f, 4.5f, 2.6f}, kSecond);
    for (const int side : {-1, 1}) {
        m.Ellipsoid(FrontPoint(skull, radii, side * 3.0f, 0.2f), {2.2f, 1.2f, 2.4f}, kDark);
    }
    m.Ellipsoid(FrontPoint(skull, radii, 0, -3.0f), {0.9f, 0.8f, 1.2f}, kDark);
    // A sleeping skull shows just its dark sockets. Awake, the glowing eyes use the same sideways
    // offset of 3 as the sockets and are moved 0.8 forward so that the sockets do not swallow
    // them.
    if (!mo.asleep) {
        AddEyes(m, skull + Vec3{0, 0.8f, 0}, radii, 3.0f, 0.2f, EyeStyle::Glow, mo);
    }
    if (tier >= 2) {
        AddHorns(m, skull + Vec3{5, -1, 4}, 5 + tier, 1.5f, kSecond);
    }
    m.Pop();
    SetShadow(b, 6, 2.5f);
}

// ボギー: a hooded wraith with long claws that drifts through walls.
void BuildWraith(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    b.bodyAlpha = 235;
    const float lift = Hover(mo, 6);
    m.Push();
    m.Translate({0, 0, lift});
    m.RotateX(-mo.lean * 0.7f);
    m.BeginGroup();
    m.Limb({0, -2, 2}, {0, 0, 20}, 3.0f, 7.0f, kMain);
    m.Ellipsoid({0, 0, 22}, {7.5f, 7.0f, 7.5f}, kMain);
    m.EndGroup();
    for (int i = -1; i <= 1; ++i) {
        // The torn hem is three strips; the outer two end 1 lower than the middle one, and their
        // tips drift sideways with the stride.
        m.Limb({i * 2.5f, -2, 3}, {i * 3.5f + mo.stride, -5, -1.0f - static_cast<float>(std::abs(i))}, 2.0f, 0.4f, kMain);
    }
    // The face reaches forward to 3.5 + 4 = 7.5, just past the hood's front at 7, so it shows as a
    // patch set into the hood.
    const Vec3 face{0, 3.5f, 22};
    const Vec3 faceRadii{5.0f, 4.0f, 5.2f};
    m.Ellipsoid(face, faceRadii, kSecond);
    AddEyes(m, face, faceRadii, 2.0f, 0.5f, EyeStyle::Glow, mo);
    // Both values are switches: any strike above 0 adds the full reach, any raise above 0 the full
    // lift, and the two add together if both are set.
    const float reach = mo.strike > 0 ? 6.0f : 0.0f, lift2 = mo.raise > 0 ? 10.0f : 0.0f;
    for (const int side : {-1, 1}) {
        const Vec3 shoulder{side * 6.0f, 1, 16};
        const Vec3 hand = shoulder + Vec3{side * 3.5f, 6 + reach, -3 + lift2};
        m.Limb(shoulder, hand, 3.0f, 2.0f, kMain);
        for (int c = -1; c <= 1; ++c) {
            // The three claws start at the hand and fan out by 1.2 sideways each; every tier makes
            // them reach 0.5 further forward.
            m.Limb(hand, hand + Vec3{side * 1.0f + c * 1.2f, 4.5f + tier * 0.5f, -2.5f}, 0.8f, 0.2f, kDetail);
        }
    }
    m.Pop();
    SetShadow(b, 7, 3);
}

// ケサラン: a floating puff of fluff.
void BuildFluffball(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = Hover(mo, 9);
    const float r = 7.5f + tier * 0.6f;
    m.Push();
    // Adding r to the lift puts the underside of the inner ball, not its centre, at the hover
    // height, so larger tiers do not hang lower.
    m.Translate({0, mo.strike * 3, lift + r});
    m.BeginGroup();
    m.Sphere({0, 0, 0}, r, kMain);
    for (int i = 0; i < 14; ++i) {
        const float a = i * 2.39996f;  // golden angle: tufts spread evenly round the ball
        // The half step keeps z off the poles: 14 tufts run from about 0.93 down to -0.93, so the
        // square root below never gets a negative value and no tuft lands exactly on the axis.
        const float z = 1 - 2 * (i + 0.5f) / 14;
        const float ring = std::sqrt(1 - z * z);
        // Tufts sit at 0.8 r with a radius of 0.42 r, so they bulge out to 1.22 r past the ball's
        // own surface.
        m.Sphere({std::cos(a) * ring * r * 0.8f, std::sin(a) * ring * r * 0.8f, z * r * 0.8f}, r * 0.42f, kMain);
    }
    m.EndGroup();
    // The face is laid on a slightly larger ball, 1.05 r, to keep it from sinking into the fluff.
    const Vec3 radii{r * 1.05f, r * 1.05f, r * 1.05f};
    AddEyes(m, {0, 0, 0}, radii, r * 0.35f, 0.5f, EyeStyle::Dot, mo);
    for (const int side : {-1, 1}) {
        m.Ellipsoid(FrontPoint({0, 0, 0}, radii, side * r * 0.6f, -r * 0.2f), {1.4f, 0.6f, 0.9f}, kAccent);
    }
    m.Pop();
    SetShadow(b, r * 0.8f, r * 0.33f);
}

// イビルアイ: a floating eyeball on leathery wings, trailing feelers.
void BuildEvilEye(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = Hover(mo, 14);
    m.Push();
    m.Translate({0, mo.strike * 4, lift});
    m.RotateX(-mo.lean * 0.5f);
    // Scaling after the move and the tilt enlarges the body, wings and feelers by 15 percent but
    // leaves the hover height and the lunge as they are.
    m.Scale({1.15f, 1.15f, 1.15f});
    const float r = 8.5f + tier * 0.4f;
    m.Sphere({0, 0, 0}, r, kMain);
    m.Push();
    m.Translate({0, -1, 1});
    // Half of the root gap is 0.6 r, which puts the wing roots inside the ball and hides where
    // they join.
    AddWings(m, r * 1.2f, 11, 8, mo.flap, WingStyle::Bat, kAccent);
    m.Pop();
    for (int i = -1; i <= 1; ++i) {
        m.Limb({i * 3.0f, -1, -r * 0.8f}, {i * 4.0f + mo.stride * 1.5f, -2, -r - 6}, 1.4f, 0.4f, kDetail);
    }
    // The eye: white, iris and pupil on the front; a lid closes over it in sleep and pain.
    m.Ellipsoid({0, r * 0.55f, 0.5f}, {r * 0.72f, r * 0.5f, r * 0.72f}, kSecond);
    // The layers depend on how far each one reaches forward: the white ends at 1.05 r and the lid
    // at 1.12 r, so the lid covers it, and the dark crease stands out in front of the lid.
    if (mo.asleep || mo.hurt) {
        m.Ellipsoid({0, r * 0.62f, 0.5f}, {r * 0.78f, r * 0.5f, r * 0.78f}, kMain);
        m.Ellipsoid({0, r * 1.08f, mo.hurt ? 1.5f : 0.0f}, {r * 0.6f, 0.5f, 0.5f}, kDark);
    } else {
        // Anger lowers iris and pupil together by 0.6. The iris reaches 1.18 r and the pupil 1.26
        // r, so each shows in front of the layer behind it.
        const float look = mo.angry ? -0.6f : 0.0f;
        m.Ellipsoid({0, r * 0.93f, 0.5f + look}, {r * 0.38f, r * 0.25f, r * 0.38f}, mo.glow ? kGlow : kIris);
        m.Ellipsoid({0, r * 1.08f, 0.5f + look}, {r * 0.16f, r * 0.18f, r * 0.22f}, kDark);
    }
    m.Pop();
    SetShadow(b, 7, 3);
}

// 闇の使い: a cloaked reaper with a scythe, drifting a hand's breadth above the floor.
void BuildReaper(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = Hover(mo, 5);
    m.Push();
    m.Translate({0, 0, lift});
    m.RotateX(-mo.lean * 0.6f);
    m.BeginGroup();
    m.Limb({0, -1.5f, 1}, {0, 0, 19}, 8.0f, 5.0f, kMain);
    m.Sphere({0, 0.5f, 22}, 6.4f, kMain);
    m.EndGroup();
    m.Limb({0, -3, 1}, {mo.stride * 2, -9, 0}, 4.0f, 0.8f, kMain);
    const Vec3 face{0, 3.6f, 21.5f};
    const Vec3 faceRadii{4.2f, 3.6f, 4.5f};
    m.Ellipsoid(face, faceRadii, kSecond);
    AddEyes(m, face, faceRadii, 1.8f, 0.4f, EyeStyle::Glow, mo);
    if (tier == 3) {
        m.Ellipsoid(face + Vec3{0, 0.8f, -1.2f}, {2.6f, 2.4f, 2.2f}, kWhite);
    }
    const bool swinging = mo.raise > 0 || mo.strike > 0;
    // Raise is tested before strike, so the scythe arm goes from 150 when raised to 70 on the
    // blow, and rests at 40.
    const float armSwing = mo.raise > 0 ? 150.0f : mo.strike > 0 ? 70.0f : 40.0f;
    for (const int side : {-1, 1}) {
        m.Push();
        m.Translate({side * 5.5f, 0.5f, 16});
        // The arm on the positive side carries the scythe and takes the swing. The other arm is
        // held at 30 during an attack and otherwise matches it at 40.
        m.RotateX(side > 0 || !swinging ? armSwing : 30.0f);
        m.RotateY(-side * 14.0f);
        m.Limb({0, 0, 0}, {0, 0, -8}, 2.6f, 2.2f, kMain);
        // Moves the origin to the end of the arm, so the hand and the scythe drawn next follow
        // every rotation of the arm.
        m.Translate({0, 0, -8.5f});
        m.Sphere({0, 0, 0}, 1.5f, kDetail);
        if (side > 0) {
            m.RotateX(-60);
            AddScythe(m, 14 + tier, kMetal, kWood);
        }
        m.Pop();
    }
    m.Pop();
    SetShadow(b, 8, 3);
}

// マンドラボム: a root with a face, leaves and a fuse, hopping on its rootlets.
void BuildMandrake(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    // The hop is a plain step, not a curve: any positive stride lifts the whole plant by 2.5, and
    // sleep lowers it by 2.
    const float hop = mo.asleep ? -2.0f : mo.stride > 0 ? 2.5f : 0.0f;
    const float tall = 1 + mo.squash * 0.15f;
    m.Push();
    m.Translate({0, mo.strike * 3, hop});
    m.RotateX(-mo.lean * 0.6f);
    for (const int side : {-1, 1}) {
        m.Limb({side * 2.5f, 0, 5}, {side * 4.0f + mo.stride * side, 1, 0.5f}, 1.4f, 0.6f, kMain);
    }
    // Centre and height are scaled by the same factor, so the underside stays near the rootlets:
    // it lies at 3.5 normally and about 4 at a squash of 1, still below their upper ends at 5.
    const Vec3 body{0, 0, 11 * tall};
    const Vec3 radii{7.5f + tier * 0.3f, 7.0f, 7.5f * tall};
    m.BeginGroup();
    m.Ellipsoid(body, radii, mo.glow ? kAccent : kMain);
    m.EndGroup();
    for (int i = 0; i < 5; ++i) {
        // The five leaves fan from -1.1 to 1.1 radians, about 63 degrees to either side, with the
        // middle one pointing straight up.
        const float a = (i - 2) * 0.55f;
        m.Plate(body + Vec3{0, 0, radii.z - 1}, {std::sin(a), 0, std::cos(a)}, {0, 1, 0},
                {{0, -1.5f}, {4, -2.5f}, {9, 0}, {4, 2.5f}, {0, 1.5f}}, kSecond);
    }
    m.Limb(body + Vec3{-1, -2, radii.z - 1}, body + Vec3{-3, -4, radii.z + 5}, 0.6f, 0.6f, kWood);
    // The glow state is the lit fuse: the spark grows from 1.4 to 2.2 while the body above
    // switches to the accent material.
    m.Sphere(body + Vec3{-3, -4, radii.z + 5.5f}, mo.glow ? 2.2f : 1.4f, kFire);
    for (const int side : {-1, 1}) {
        m.Limb(body + Vec3{side * 6.5f, 1, 0}, body + Vec3{side * 9.5f, 2 + mo.strike * 3, -3 + mo.raise * 6}, 1.2f, 0.6f,
               kMain);
    }
    AddEyes(m, body, radii, 2.6f, 1.0f, EyeStyle::Dot, mo);
    AddMouth(m, body, radii, -2.5f, mo);
    m.Pop();
    SetShadow(b, 8, 3);
}

// ドラポーン: a chess piece with a dragon's head and little wings, hopping square to square.
void BuildChessDragon(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    b.glossy = true;
    const float hop = mo.asleep ? 0.0f : mo.stride > 0 ? 3.0f : 0.0f;
    m.Push();
    m.Translate({0, mo.strike * 3, hop});
    m.RotateX(-mo.lean * 0.5f);
    m.Ellipsoid({0, 0, 1.5f}, {8.5f, 8.5f, 1.8f}, kSecond);
    m.Ellipsoid({0, 0, 3.5f}, {7.0f, 7.0f, 1.4f}, kMain);
    m.Limb({0, 0, 3}, {0, 0, 14}, 5.5f, 3.6f, kMain);
    m.Ellipsoid({0, 0, 14.5f}, {5.0f, 5.0f, 1.3f}, kSecond);
    m.Push();
    m.Translate({0, -2, 12});
    AddWings(m, 6, 7, 5, mo.flap, WingStyle::Bat, kAccent);
    m.Pop();
    const Vec3 head{0, 1.5f, 20};
    // Starts with the values for tier 0. A case that draws another head shape must also update
    // radii, because the snout and eyes below are placed from it.
    Vec3 radii{5.2f, 5.0f, 5.2f};
    switch (tier) {
    case 0: m.Sphere(head, 5.2f, kMain); break;
    case 1:
        radii = {5.6f, 5.6f, 5.0f};
        m.Box(head, {5.0f, 5.0f, 4.6f}, kMain);
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the side and i / 2 the front or back, so 0 to 3 visit the four corners
            // once each.
            m.Box(head + Vec3{(i % 2 ? 3.4f : -3.4f), (i / 2 ? 3.4f : -3.4f), 5.6f}, {1.4f, 1.4f, 1.4f}, kMain);
        }
        break;
    case 2:
        radii = {4.4f, 6.0f, 5.4f};
        m.Ellipsoid(head, radii, kMain);
        m.Limb(head + Vec3{0, -3, 4}, head + Vec3{0, -5, -3}, 1.8f, 1.2f, kAccent);
        break;
    default:
        radii = {4.6f, 4.6f, 6.0f};
        m.Ellipsoid(head, radii, kMain);
        m.Limb(head + Vec3{0, 0, 5}, head + Vec3{0, 0, 9}, 1.8f, 0.4f, kMain);
        m.Ellipsoid(head + Vec3{0, 0, 1}, {4.8f, 4.8f, 0.8f}, kAccent);
        break;
    }
    m.Ellipsoid(head + Vec3{0, radii.y - 0.5f, -1.8f}, {2.8f, 2.6f, 2.0f}, kMain);
    AddHorns(m, head + Vec3{3, -1, 3.5f}, 4.5f, 1.0f, kAccent);
    AddEyes(m, head, radii, 2.2f, 0.6f, EyeStyle::Slit, mo);
    m.Pop();
    SetShadow(b, 9, 3.5f);
}

// ホワイトスノー: a snowman with a hat, a scarf, a carrot nose and twig arms; it slides about.
void BuildSnowman(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float sway = mo.stride * 6;
    m.Push();
    m.RotateY(sway);
    m.RotateX(-mo.lean * 0.6f);
    // Sleep lowers the centres but not the radii, so the balls sink into each other: the head
    // drops from 21 to 16.8 and the lower ball from 8 to 6.4. Parts placed on the body need the
    // same factor to stay attached.
    const float squat = mo.asleep ? 0.8f : 1.0f;
    m.Sphere({0, 0, 8 * squat}, 8.5f, kMain);
    const Vec3 head{0, mo.strike * 2, 21 * squat};
    const Vec3 radii{6.2f, 6.0f, 6.2f};
    m.Sphere(head, 6.2f, kMain);
    m.Ellipsoid(head + Vec3{0, 0, -5.2f}, {5.6f, 5.4f, 1.7f}, kAccent);
    m.Limb(head + Vec3{-3, -3, -5.5f}, head + Vec3{-4, -6, -10}, 1.4f, 1.2f, kAccent);
    m.Limb(FrontPoint(head, radii, 0, -0.8f), FrontPoint(head, radii, 0, -0.8f) + Vec3{0, 4.5f, -0.6f}, 1.2f, 0.3f, kDetail);
    if (tier == 0) {
        // The hat takes a height instead of a point, so it is given head.z and follows the squat;
        // other tiers get a cap with a white bobble.
        AddTopHat(m, head.z + 4.5f, 4.5f, kSecond, kAccent);
    } else {
        m.Ellipsoid(head + Vec3{0, -0.5f, 4}, {5.6f, 5.6f, 3.6f}, kSecond);
        m.Sphere(head + Vec3{0, -1, 8}, 1.8f, kWhite);
    }
    for (int i = 0; i < 2; ++i) {
        m.Sphere(FrontPoint({0, 0, 8 * squat}, {8.5f, 8.5f, 8.5f}, 0, 2.5f - i * 4.0f), 0.9f, kDark);
    }
    const float armLift = mo.raise > 0 ? 8.0f : mo.glow ? 6.0f : 0.0f;
    for (const int side : {-1, 1}) {
        const Vec3 root{side * 7.0f, 0, 12 * squat};
        const Vec3 tip = root + Vec3{side * 7.0f, 2 + mo.strike * 5, 2 + armLift};
        m.Limb(root, tip, 0.8f, 0.5f, kWood);
        // A second twig starts 2 units back from the tip and rises past it, which makes the fork
        // of the hand.
        m.Limb(tip - Vec3{side * 2.0f, 0, 0}, tip + Vec3{0, 1, 2.5f}, 0.5f, 0.4f, kWood);
    }
    AddEyes(m, head, radii, 2.2f, 1.3f, EyeStyle::Dot, mo);
    AddMouth(m, head, radii, -2.6f, mo);
    m.Pop();
    SetShadow(b, 9, 3.5f);
}

// トレント: a walking tree, its face in the bark and its crown heavy with leaves.
void BuildTreeFolk(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    m.Push();
    m.RotateX(-mo.lean * 0.5f);
    const float crouch = mo.asleep ? -3.0f : 0.0f;
    for (int i = 0; i < 3; ++i) {
        // The three roots stand at 30, 150 and 270 degrees, measured from the front because sine
        // goes to x and cosine to y. The first one steps against the other two.
        const float a = (i * 120.0f + 30.0f) * kPi / 180.0f;
        const float step = (i == 0 ? mo.stride : -mo.stride) * 2.5f;
        // Only the upper end follows the crouch; the foot stays at 0.8, so a sleeping tree sinks
        // onto its spread roots.
        m.Limb({std::sin(a) * 2.5f, std::cos(a) * 2.5f, 6 + crouch}, {std::sin(a) * 7.5f, std::cos(a) * 7.5f + step, 0.8f},
               2.4f, 1.2f, kMain);
    }
    const Vec3 trunk{0, 0, 12 + crouch};
    const Vec3 radii{6.5f, 5.5f, 8.0f};
    m.Ellipsoid(trunk, radii, kMain);
    const float armLift = mo.raise > 0 ? 9.0f : mo.glow ? 7.0f : 0.0f;
    for (const int side : {-1, 1}) {
        const Vec3 root = trunk + Vec3{side * 5.5f, 0, 3};
        const Vec3 tip = root + Vec3{side * 6.0f, 3 + mo.strike * 5, 1 + armLift};
        m.Limb(root, tip, 2.0f, 1.0f, kMain);
        m.Limb(tip, tip + Vec3{side * 1.5f, 1.5f, 3}, 0.9f, 0.4f, kMain);
        m.Sphere(tip + Vec3{side * 1.0f, 1, 3.5f}, 2.4f, kSecond);
    }
    m.BeginGroup();
    // Placed from the trunk, so the crown and the fruit on it sink with the crouch as well.
    const Vec3 crown = trunk + Vec3{0, -1, 14};
    const float size = 9.0f + tier * 0.6f;
    m.Sphere(crown, size, kSecond);
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3;
        // Six puffs ring the crown at 60 degree steps, and sin(a * 2) varies their height between
        // about -1.7 and 1.7 to break up the outline.
        m.Sphere(crown + Vec3{std::cos(a) * size * 0.7f, std::sin(a) * size * 0.6f, std::sin(a * 2) * 2.0f}, size * 0.55f,
                 kSecond);
    }
    m.EndGroup();
    // Tier 1 bears no fruit. The others get five, 1.3 radians apart, which spans 5.2 and so stays
    // short of a full turn of about 6.28; the extra 2 in y moves them towards the side with the
    // face.
    if (tier != 1) {
        for (int i = 0; i < 5; ++i) {
            const float a = i * 1.3f + 0.4f;
            m.Sphere(crown + Vec3{std::cos(a) * size * 0.8f, std::sin(a) * size * 0.75f + 2, 2 + std::sin(a * 3) * 3},
                     tier == 2 ? 1.6f : 1.3f, kAccent);
        }
    }
    AddEyes(m, trunk, radii, 2.4f, 3.0f, EyeStyle::Glow, mo);
    AddMouth(m, trunk, radii, -1.5f, mo);
    m.Pop();
    SetShadow(b, 11, 4);
}
