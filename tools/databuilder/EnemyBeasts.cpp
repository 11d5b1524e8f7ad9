// Enemy families of beasts and birds: chameleons, dragons, bulls, hounds, horses, sheep, roast
// birds, snakes, sand fish, bats, crows, owls and wyverns.
#include <cmath>

#include "EnemyFamilies.h"

namespace {

// A snout-forward animal head: the skull, a muzzle ahead of it and the eyes on its front.
struct SnoutPlan {
    Vec3 skull{4.5f, 4.5f, 4.2f};
    Vec3 muzzle{2.6f, 3.2f, 2.2f};
    // Distance of the muzzle's centre below the skull's centre; a larger value hangs the snout
    // lower.
    float muzzleDrop = 1.0f;
    int skullMaterial = kMain;
    int muzzleMaterial = kMain;
    EyeStyle eyes = EyeStyle::Round;
    float eyeSpread = 2.4f;
    float eyeHeight = 1.2f;
    bool fangs = false;
};

// Draws the head around the local origin with +y ahead and +z up, so the caller's transform
// decides where it goes. The muzzle's centre lies 85% of the skull's y radius ahead and muzzleDrop
// below: with the default plan that is y 3.825, z -1.
void AddSnoutHead(CModel& m, const SnoutPlan& s, const Motion& mo)
{
    m.Ellipsoid({0, 0, 0}, s.skull, s.skullMaterial);
    const Vec3 muzzle{0, s.skull.y * 0.85f, -s.muzzleDrop};
    m.Ellipsoid(muzzle, s.muzzle, s.muzzleMaterial);
    // An open mouth adds two shapes under the muzzle: the dark inside at 0.9 of its z radius below
    // the centre, and a lower jaw in the muzzle's material at 1.4. The mouth shows as a gap
    // between muzzle and jaw, so the two offsets belong together.
    if (mo.mouthOpen) {
        m.Ellipsoid(muzzle + Vec3{0, 0.5f, -s.muzzle.z * 0.9f}, {s.muzzle.x * 0.8f, s.muzzle.y * 0.9f, 0.9f}, kMouth);
        m.Ellipsoid(muzzle + Vec3{0, -0.2f, -s.muzzle.z * 1.4f}, {s.muzzle.x * 0.85f, s.muzzle.y * 0.85f, 1.0f},
                    s.muzzleMaterial);
    }
    m.Sphere(muzzle + Vec3{0, s.muzzle.y * 0.95f, s.muzzle.z * 0.35f}, 0.8f, kDark);
    AddEyes(m, {0, 0, 0}, s.skull, s.eyeSpread, s.eyeHeight, s.eyes, mo);
}

}  // namespace

// カメレオン: a chameleon with a curled tail, a crest and bulging eyes.
void BuildChameleon(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    // The plan only collects measurements and callbacks for the back, tail and head. It has to be
    // complete before BuildQuadruped receives it at the end, and the callbacks copy the motion and
    // tier they need.
    QuadrupedPlan s;
    s.body = {5.0f, 8.5f, 5.0f};
    s.legLength = 4.0f;
    s.legRadius = 1.3f;
    s.footRadius = 1.5f;
    s.footMaterial = kMain;
    s.headOffset = {0, 10, 3};
    s.neckRadius = 0;
    s.back = [](CModel& m) {
        // Four crest spikes run from y 4 back to y -6.5. The distance from 1.5 makes the row arch:
        // the two middle tips reach z 6.1, the outer two only 5.1.
        for (int i = 0; i < 4; ++i) {
            m.Limb({0, 4.0f - i * 3.5f, 4.2f - std::abs(i - 1.5f) * 0.5f}, {0, 3.5f - i * 3.5f, 6.6f - std::abs(i - 1.5f)},
                   1.2f, 0.3f, kDetail);
        }
        // Odd and even spots take opposite flanks, giving x -3.6, 3.6, -3.6 from front to back.
        for (int i = 0; i < 3; ++i) {
            m.Ellipsoid({(i % 2 ? 3.6f : -3.6f), 3.0f - i * 3.5f, 2.6f}, {1.6f, 1.6f, 1.2f}, kAccent);
        }
    };
    s.tail = [](CModel& m) {
        // The points go back as far as y -7, then return to -3.5 while the last one rises again,
        // which closes the curl. Each point has one radius in the second list.
        AddTube(m, {{0, 0, 0}, {0, -5, -1}, {0, -7, -4}, {0, -5, -6}, {0, -3.5f, -4.5f}}, {2.6f, 2.0f, 1.5f, 1.2f, 0.9f},
                kMain);
    };
    s.head = [mo, tier](CModel& m) {
        SnoutPlan head;
        head.skull = {4.2f, 4.8f, 4.0f};
        head.muzzle = {2.8f, 3.2f, 2.0f};
        head.eyes = EyeStyle::Dot;
        head.eyeSpread = 3.4f;
        AddSnoutHead(m, head, mo);
        // Bumps at the sides of the skull, set apart from the eyes that AddSnoutHead places.
        for (const int side : {-1, 1}) {
            m.Sphere({side * 3.2f, 1.5f, 1.4f}, 2.0f, kMain);
        }
        m.Limb({0, -2, 3}, {0, -5, 5 + tier * 0.6f}, 2.4f, 0.6f, kDetail);
        // The tongue shoots out during a strike, or when the motion has both glow and an open
        // mouth; an open mouth alone does not show it. Its round tip reaches past the end of the
        // limb.
        if (mo.strike > 0 || (mo.glow && mo.mouthOpen)) {
            m.Limb({0, 6, -1.5f}, {0, 14, -2}, 0.8f, 0.8f, kAccent);
            m.Sphere({0, 14.5f, -2}, 1.6f, kAccent);
        }
    };
    BuildQuadruped(b.model, s, mo);
    SetShadow(b, 10);
}

// ドラゴン: a horned, winged dragon; its special action is a breath of fire.
void BuildDragon(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    // Only the second special frame breathes fire, so the first can serve as the wind-up.
    const bool breathing = f.pose == EnemyPose::Special && f.frame == 1;
    QuadrupedPlan s;
    s.body = {6.4f, 9.0f, 6.4f};
    s.legLength = 5.0f;
    s.legRadius = 2.4f;
    s.footRadius = 2.6f;
    s.footMaterial = kDetail;
    s.headOffset = {0, 11, 12};
    s.neckRadius = 3.0f;
    s.back = [mo, tier](CModel& m) {
        m.Ellipsoid({0, 2.0f, -2.5f}, {4.8f, 7.0f, 4.2f}, kSecond);
        // Push and Pop keep the shift to the shoulders from reaching anything drawn after the
        // wings.
        m.Push();
        m.Translate({0, 2, 5});
        AddWings(m, 6, 10 + tier * 0.6f, 9, mo.flap, WingStyle::Bat, kAccent);
        m.Pop();
    };
    s.tail = [mo](CModel& m) {
        // The root stays at x 0 so the tail never parts from the body, while the later points
        // swing by 2, 4 and 3 times the stride. The smaller last factor bends the tip back.
        AddTube(m, {{0, 0, 0}, {mo.stride * 2, -6, -3}, {mo.stride * 4, -11, -4}, {mo.stride * 3, -15, -2}},
                {4.0f, 3.0f, 2.0f, 0.8f}, kMain);
    };
    s.head = [mo, breathing, tier](CModel& m) {
        SnoutPlan head;
        head.skull = {4.6f, 5.0f, 4.4f};
        head.muzzle = {3.0f, 4.2f, 2.4f};
        head.eyes = EyeStyle::Slit;
        head.eyeSpread = 2.8f;
        head.fangs = true;
        // A copy of the motion gets its mouth forced open while breathing, so the flame has an
        // open jaw to come from whatever the frame's own motion says.
        Motion headMotion = mo;
        headMotion.mouthOpen = mo.mouthOpen || breathing;
        AddSnoutHead(m, head, headMotion);
        AddHorns(m, {3, -2, 3}, 5.5f + tier * 0.6f, 2.5f, kDetail);
        if (breathing) {
            // Two overlapping balls make the flame: radius 2.2 at y 8.5, then radius 3.0 at y 12
            // and slightly lower, so it widens away from the mouth.
            for (int i = 0; i < 2; ++i) {
                m.Sphere({0, 8.5f + i * 3.5f, -2.0f - i * 0.6f}, 2.2f + i * 0.8f, kFire);
            }
        }
    };
    BuildQuadruped(b.model, s, mo);
    // BuildQuadruped is given only the model, so the view origin has to be set here.
    b.view.originY = 58;
    SetShadow(b, 13);
}

// 暴れビーフ: a charging bull with broad horns.
void BuildBull(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    QuadrupedPlan s;
    s.body = {7.0f, 10.5f, 6.4f};
    s.legLength = 6.0f;
    s.legRadius = 2.4f;
    s.footRadius = 2.4f;
    s.footMaterial = kDetail;
    s.headOffset = {0, 12.5f, 4.5f};
    s.neckRadius = 4.5f;
    s.back = [tier](CModel& m) {
        // The two hide patches differ in size, side and position on purpose of shape: one sits
        // behind the middle on +x, the other ahead of it on -x, so the flanks do not match.
        m.Ellipsoid({3.5f, -2, 3.5f}, {3.8f, 4.0f, 3.2f}, kSecond);
        m.Ellipsoid({-4.0f, 4, 2.5f}, {3.0f, 3.0f, 3.2f}, kSecond);
        if (tier == 3) {
            m.Ellipsoid({0, 6, 5.5f}, {4.0f, 2.0f, 1.4f}, kGold);
        }
    };
    s.tail = [mo](CModel& m) {
        // The tuft below repeats the x and y of this limb's end, so a change to the swing must be
        // made in both.
        m.Limb({0, 0, 2}, {mo.stride * 2, -3, -6}, 0.8f, 0.6f, kMain);
        m.Sphere({mo.stride * 2, -3, -6.5f}, 1.3f, kDark);
    };
    s.head = [mo, tier](CModel& m) {
        SnoutPlan head;
        head.skull = {5.0f, 4.8f, 4.6f};
        head.muzzle = {3.4f, 2.6f, 2.6f};
        head.muzzleMaterial = kSecond;
        head.muzzleDrop = 1.8f;
        head.eyeSpread = 3.0f;
        head.eyeHeight = 1.6f;
        AddSnoutHead(m, head, mo);
        AddHorns(m, {4, 0, 3}, 6.0f + tier * 0.5f, -1.5f, kAccent);
        // The muzzle's front lies at y 6.68 (4.8 * 0.85 + 2.6), so the ring at 6.8 just breaks the
        // surface there. Changing the skull or muzzle length means moving it too.
        m.Ellipsoid({0, 6.8f, -2.0f}, {1.6f, 0.6f, 0.6f}, kGold);
    };
    BuildQuadruped(b.model, s, mo);
    SetShadow(b, 13);
}

// ハウンド: a lean hound; the hell hound burns, the last wears the jackal god's collar.
void BuildHound(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    QuadrupedPlan s;
    s.body = {4.6f, 8.5f, 4.6f};
    s.legLength = 7.0f;
    s.legRadius = 1.6f;
    s.footRadius = 1.8f;
    s.footMaterial = kMain;
    s.headOffset = {0, 10, 8};
    s.neckRadius = 2.4f;
    s.back = [](CModel& m) { m.Ellipsoid({0, 5.8f, 2.0f}, {4.2f, 1.6f, 3.2f}, kAccent); };
    s.tail = [mo, tier](CModel& m) {
        // Only the tip swings with the stride; the root is fixed to the body. The tip ends higher
        // than the root, so the tail is carried up.
        m.Limb({0, 0, 1}, {mo.stride * 1.5f, -6, 5}, 1.4f, 0.7f, tier == 1 ? kAccent : kMain);
    };
    s.head = [mo, tier](CModel& m) {
        SnoutPlan head;
        head.skull = {4.0f, 4.4f, 3.8f};
        head.muzzle = {2.2f, 4.0f, 2.0f};
        // Tier 0 has a muzzle of a different material from the skull, while later tiers use the
        // main one throughout.
        head.muzzleMaterial = tier == 0 ? kSecond : kMain;
        head.eyeSpread = 2.0f;
        head.eyeHeight = 1.4f;
        head.eyes = tier == 1 ? EyeStyle::Glow : EyeStyle::Round;
        AddSnoutHead(m, head, mo);
        for (const int side : {-1, 1}) {
            // Tier 3 gets tall ears pointing up to z 9. The other tiers have ears that fold
            // outwards, with the tip at z -1 for tier 0, 0 for tier 1 and 1 for tier 2.
            if (tier == 3) {
                m.Limb({side * 2.4f, -1, 2.5f}, {side * 3.0f, -1.5f, 9.0f}, 1.5f, 0.3f, kMain);
            } else {
                m.Limb({side * 3.0f, -1, 2.5f}, {side * 4.5f, 0, -1.0f + tier}, 1.6f, 0.8f, tier == 1 ? kSecond : kDetail);
            }
        }
        if (tier == 1) {
            // Three flames lean back from the crown and fan out sideways; the middle one ends at z
            // 8.5, the outer two at 7.
            for (int i = -1; i <= 1; ++i) {
                m.Limb({i * 1.5f, -2, 3}, {i * 2.0f, -4, 7 + (i == 0 ? 1.5f : 0.0f)}, 1.4f, 0.3f, kFire);
            }
        }
    };
    BuildQuadruped(b.model, s, mo);
    SetShadow(b, 11);
}

// ハミングホース: a horse with a flowing mane and a bridle.
void BuildHorse(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    QuadrupedPlan s;
    s.body = {5.0f, 9.5f, 5.4f};
    s.legLength = 9.0f;
    s.legRadius = 1.6f;
    s.footRadius = 1.8f;
    s.footMaterial = kDetail;
    s.headOffset = {0, 12, 12};
    s.neckRadius = 2.8f;
    s.back = [tier](CModel& m) {
        m.Ellipsoid({0, 1.5f, 4.6f}, {4.8f, 3.6f, 1.2f}, kAccent);
        if (tier == 3) {
            for (const int side : {-1, 1}) {
                // The body's x radius is 5.0, so boxes centred at 5.0 sit half sunk in the flanks.
                m.Box({side * 5.0f, 0, -1}, {0.6f, 4.0f, 2.5f}, kGold);
            }
        }
    };
    s.tail = [mo](CModel& m) {
        // The root is fixed and the swing grows from one stride to two at the tip, so the hair
        // trails behind the movement.
        AddTube(m, {{0, 0, 2}, {mo.stride, -4, 0}, {mo.stride * 2, -6, -6}}, {1.8f, 1.8f, 1.0f}, kSecond);
    };
    s.head = [mo, tier](CModel& m) {
        SnoutPlan head;
        head.skull = {3.4f, 4.0f, 3.8f};
        head.muzzle = {2.4f, 3.6f, 2.4f};
        head.muzzleDrop = 2.0f;
        head.eyeSpread = 2.4f;
        head.eyeHeight = 1.6f;
        AddSnoutHead(m, head, mo);
        // The limb fills the mane down the back of the neck, and the tube after it adds a thicker
        // ridge that starts above the crown.
        m.Limb({0, -3, 3}, {0, -6, -5}, 2.0f, 1.5f, kSecond);
        AddTube(m, {{0, -1, 4}, {0, -4, 2}, {0, -6.5f, -3}}, {1.8f, 1.8f, 1.2f}, kSecond);
        for (const int side : {-1, 1}) {
            m.Limb({side * 2.0f, -0.5f, 3}, {side * 2.4f, -0.5f, 6}, 1.0f, 0.3f, kMain);
        }
        // Tiers 0 and 2 carry a horn on the forehead, gold for the first and accent-coloured for
        // the other.
        if (tier == 0 || tier == 2) {
            m.Limb({0, 2.5f, 3.5f}, {0, 5.5f, 9}, 1.0f, 0.2f, tier == 0 ? kGold : kAccent);
        }
        // The noseband's x radius of 2.6 exceeds the muzzle's 2.4, which is what lets it show as a
        // strap around the snout.
        m.Ellipsoid({0, 3.5f, -1.2f}, {2.6f, 0.6f, 2.6f}, kAccent);
    };
    BuildQuadruped(b.model, s, mo);
    SetShadow(b, 11);
}

// メーメー: a woolly sheep with curled horns.
void BuildSheep(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    QuadrupedPlan s;
    s.body = {7.0f, 8.5f, 6.4f};
    s.legLength = 4.5f;
    s.legRadius = 1.2f;
    s.footRadius = 1.4f;
    // The legs take the same material as the skull and muzzle, so face and legs stand out from the
    // wool.
    s.legMaterial = kSecond;
    s.footMaterial = kDetail;
    s.headOffset = {0, 9.5f, 5.5f};
    s.neckRadius = 0;
    s.back = [](CModel& m) {
        m.BeginGroup();
        for (int i = 0; i < 10; ++i) {
            // Spreads ten wool puffs over an ellipsoid. Each turns 2.39996 radians, about 137.5
            // degrees, from the last, so they do not line up in columns. Here z steps evenly from
            // 0.9 to -0.9, and the square root narrows the ring towards both ends: puff 0 lands
            // near x 2.4, y 0, z 4.6.
            const float a = i * 2.39996f;
            const float z = 1 - 2 * (i + 0.5f) / 10;
            m.Sphere({std::cos(a) * 5.5f * std::sqrt(1 - z * z), std::sin(a) * 6.5f * std::sqrt(1 - z * z), z * 4.0f + 1},
                     3.6f, kMain);
        }
        m.EndGroup();
    };
    s.tail = [](CModel& m) { m.Sphere({0, 0, 1}, 2.0f, kMain); };
    s.head = [mo, tier](CModel& m) {
        SnoutPlan head;
        head.skull = {3.6f, 4.0f, 3.8f};
        head.muzzle = {2.4f, 2.6f, 2.0f};
        head.skullMaterial = kSecond;
        head.muzzleMaterial = kSecond;
        head.eyeSpread = 2.0f;
        head.eyes = tier == 2 ? EyeStyle::Glow : EyeStyle::Round;
        AddSnoutHead(m, head, mo);
        m.Sphere({0, -0.5f, 3.0f}, 3.0f, kMain);
        for (const int side : {-1, 1}) {
            // Size sets only the thickness of the horn, not its path: the root radius is 1.32 at
            // tier 0 and 2.145 at tier 3. The points go out and back, then down and forward again
            // to make the curl.
            const float size = 2.4f + tier * 0.5f;
            AddTube(m, {{side * 3.0f, -0.5f, 2.0f}, {side * 5.5f, -2.5f, 2.5f}, {side * 6.0f, -1.0f, -1.5f},
                        {side * 4.5f, 1.5f, -1.0f}},
                    {size * 0.55f, size * 0.5f, size * 0.4f, size * 0.25f}, kAccent);
            m.Limb({side * 3.5f, 0, 0.5f}, {side * 5.5f, 0.5f, -0.5f}, 1.2f, 0.6f, kSecond);
        }
    };
    BuildQuadruped(b.model, s, mo);
    SetShadow(b, 11);
}

// ロースト: a plump roast bird strutting on drumsticks, a comb on its little head.
void BuildRoastBird(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    b.glossy = true;
    m.Push();
    // Sleep lowers the whole bird by 3.5, legs included, since everything up to the last Pop is
    // drawn under this transform.
    m.Translate({0, 0, mo.bob * 0.5f + (mo.asleep ? -3.5f : 0.0f)});
    m.RotateX(-mo.lean * 0.6f);
    for (const int side : {-1, 1}) {
        m.Push();
        m.Translate({side * 3.5f, 0, 6});
        // The side factor turns the legs in opposite directions, so one steps forward as the other
        // goes back. The leg is drawn from the hip at the local origin.
        m.RotateX(side * mo.stride * 25);
        m.Limb({0, 0, 0}, {0, 0.5f, -4.5f}, 2.6f, 1.0f, kMain);
        m.Limb({0, 0.5f, -4.5f}, {0, 1.0f, -6.0f}, 0.9f, 0.9f, kDetail);
        m.Sphere({0, 1.0f, -6.2f}, 1.3f, kDetail);
        m.Pop();
    }
    const Vec3 body{0, 0, 12};
    m.Ellipsoid(body, {8.5f + tier * 0.3f, 8.0f, 7.0f}, kMain);
    m.Ellipsoid(body + Vec3{0, -1, 5.2f}, {5.5f, 5.5f, 2.8f}, kSecond);
    for (const int side : {-1, 1}) {
        m.Ellipsoid(body + Vec3{side * 8.0f, 0, 1 + mo.raise * 3}, {2.2f, 4.5f, 3.0f}, kSecond);
    }
    // The beak, comb, wattle and eyes are all placed from this point, so a strike or a raised head
    // moves them together.
    const Vec3 head = body + Vec3{0, 7.5f + mo.strike * 2, 6 + mo.raise};
    const Vec3 radii{3.4f, 3.2f, 3.4f};
    m.Sphere(head, 3.4f, kMain);
    m.Limb(head + Vec3{0, 2.5f, -0.5f}, head + Vec3{0, 5.2f, -1.2f}, 1.2f, 0.3f, kGold);
    // The middle lobe of the comb sits at 3.6 above the head's centre and the outer two at 3.0,
    // which gives it an arched top.
    for (int i = -1; i <= 1; ++i) {
        m.Sphere(head + Vec3{0, i * 1.4f, 3.6f - std::abs(i) * 0.6f}, 1.3f, kAccent);
    }
    m.Limb(head + Vec3{0, 2.6f, -1.6f}, head + Vec3{0, 2.9f, -3.2f}, 0.8f, 0.5f, kAccent);
    AddEyes(m, head, radii, 1.6f, 0.8f, EyeStyle::Dot, mo);
    m.Pop();
    SetShadow(b, 10);
}

// スネイカー: a coiled snake with its head raised; the strike lunges.
void BuildSnake(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float r = 3.6f + tier * 0.35f;
    const float sway = mo.stride * 2.0f;
    std::vector<Vec3> path;
    std::vector<float> radii;
    // Thirteen points turn 0.62 radians each, 7.44 in all, a little more than one full circle. The
    // ring shrinks from 8.5 to 4.9 meanwhile, so the overlapping end passes inside the start.
    // Radii grow from 0.55r at the tail to r.
    for (int i = 0; i <= 12; ++i) {
        const float a = i * 0.62f;
        const float ring = 8.5f - i * 0.3f;
        // Only the last four coil points sway with the neck; the rest of the coil stays still on
        // the ground.
        path.push_back({std::cos(a) * ring + (i > 8 ? sway : 0), std::sin(a) * ring - 2, r * 0.9f});
        radii.push_back(r * (0.55f + 0.45f * (i / 12.0f)));
    }
    // Sleep wins over a raised head, and a raised head over being hurt. The neck ends at 2, 16, 13
    // or, at rest, 12.
    const float rise = mo.asleep ? 2.0f : mo.raise > 0 ? 16.0f : mo.hurt ? 13.0f : 12.0f;
    const Vec3 neck{sway, 2.5f + mo.strike * 4.0f, rise};
    // This extra point eases the tube from the flat coil into the upright neck. Every path point
    // needs its radius pushed as well, because the spots below index both lists with the same
    // number.
    path.push_back(path.back() + Vec3{0, 2.5f, 3});
    radii.push_back(r);
    path.push_back(neck);
    radii.push_back(r * 0.9f);
    AddTube(m, path, radii, kMain);
    // Of the 15 points, spots go on 2, 5, 8 and 11, which keeps them off the rising neck.
    for (std::size_t i = 2; i + 3 < path.size(); i += 3) {
        m.Sphere(path[i] + Vec3{0, 0, radii[i] * 0.7f}, radii[i] * 0.45f, kAccent);
    }
    // A strike moves the head by 7 in all: 4 already in the neck and 3 more here, so the head
    // lunges ahead of it.
    const Vec3 head = neck + Vec3{0, 3.0f + mo.strike * 3.0f, 1.5f};
    const Vec3 headRadii{r * 1.3f, r * 1.6f, r * 1.0f};
    m.Ellipsoid(head, headRadii, kMain);
    m.Ellipsoid(head + Vec3{0, 0.5f, -r * 0.6f}, {r * 1.1f, r * 1.4f, r * 0.5f}, kSecond);
    if (mo.mouthOpen) {
        m.Ellipsoid(head + Vec3{0, r * 1.0f, -r * 0.8f}, {r, r * 0.9f, 0.9f}, kMouth);
        m.Limb(head + Vec3{0, r * 1.5f, -r * 0.8f}, head + Vec3{0, r * 1.5f + 3, -r * 0.9f}, 0.4f, 0.3f, kAccent);
    }
    AddEyes(m, head, headRadii, r * 0.7f, r * 0.35f, EyeStyle::Slit, mo);
    if (tier == 2) {
        for (const int side : {-1, 1}) {
            const Vec3 extra = neck + Vec3{side * 6.0f, 0, -2};
            // The third point from the end is the last one of the coil, where both side necks
            // branch off. Adding points to the neck would shift this joint.
            m.Limb(path[path.size() - 3], extra, r * 0.8f, r * 0.75f, kMain);
            m.Ellipsoid(extra + Vec3{0, 2.5f, 1}, headRadii * 0.85f, kMain);
            AddEyes(m, extra + Vec3{0, 2.5f, 1}, headRadii * 0.85f, r * 0.6f, r * 0.3f, EyeStyle::Slit, mo);
        }
    }
    SetShadow(b, 11);
}

// 砂食い魚: a fish that swims through sand and rock, its wide mouth ready to bite.
void BuildSandFish(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    // Asleep, the fish rests low at 3; awake, it bobs around 8 by 1.2 times the stride.
    const float lift = mo.asleep ? 3.0f : 8.0f + mo.stride * 1.2f;
    m.Push();
    m.Translate({0, mo.strike * 4, lift});
    m.RotateX(-mo.lean * 0.5f);
    m.Scale({1.25f, 1.25f, 1.25f});
    const float tailSwing = mo.stride * 16;
    const Vec3 body{0, 0, 4};
    // Higher tiers are wider but no longer or taller. The belly, fins, mouth and eyes take their
    // places from these radii and follow the change.
    const Vec3 radii{5.0f + tier * 0.3f, 10.0f, 6.0f};
    m.Ellipsoid(body, radii, kMain);
    m.Ellipsoid(body + Vec3{0, 1, -2.5f}, {radii.x * 0.85f, radii.y * 0.85f, radii.z * 0.55f}, kSecond);
    m.Push();
    m.Translate(body + Vec3{0, -9, 0});
    // Both tail fins are drawn from the local origin, so they swing about the joint at the rear of
    // the body.
    m.RotateZ(tailSwing);
    // The two fins lie at right angles, one upright and one flat, so the tail can be seen from the
    // side and from above.
    m.Plate({0, 0, 0}, {0, -1, 0}, {0, 0, 1}, {{0, 0}, {6, -5}, {4.5f, 0}, {6, 5}}, kAccent);
    m.Plate({0, 0, 0}, {0, -1, 0.001f}, {1, 0, 0}, {{0, 0}, {6, -4}, {4.5f, 0}, {6, 4}}, kAccent);
    m.Pop();
    // The back fin starts 0.5 inside the body so that no gap shows at its root; the side fins
    // below do the same.
    m.Plate(body + Vec3{0, -1, radii.z - 0.5f}, {0, -1, 0}, {0, 0, 1}, {{-4, 0}, {5, 0}, {3, 5}}, kAccent);
    for (const int side : {-1, 1}) {
        m.Plate(body + Vec3{side * (radii.x - 0.5f), 3, -1.5f}, {side * 1.0f, -0.6f, -0.3f}, {0, 1, 0},
                {{0, -1.5f}, {4.5f, -2.5f}, {3.5f, 2}}, kAccent);
    }
    // The mouth is drawn in every frame, as a thin line when closed and about four times as tall
    // when open. Only the open one has teeth.
    const float gape = mo.mouthOpen ? 2.5f : 0.6f;
    m.Ellipsoid(body + Vec3{0, radii.y * 0.78f, -1.0f}, {radii.x * 0.7f, 2.5f, gape}, kMouth);
    if (mo.mouthOpen) {
        for (int i = -1; i <= 1; ++i) {
            m.Limb(body + Vec3{i * 1.8f, radii.y * 0.85f, 1.0f}, body + Vec3{i * 1.8f, radii.y * 0.85f, -0.8f}, 0.5f, 0.2f,
                   kWhite);
        }
    }
    AddEyes(m, body + Vec3{0, 2, 1.5f}, radii, radii.x * 0.75f, 1.2f, EyeStyle::Round, mo);
    m.Pop();
    SetShadow(b, 10);
}

// 吸血コウモリ: a bat on broad wings; the vampire wears a cape.
void BuildBat(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    // A sleeping bat hangs lower, at a fixed height, while an awake one rises and falls with its
    // wingbeat.
    const float lift = mo.asleep ? 5.0f : 16.0f + mo.flap * 1.5f;
    m.Push();
    m.Translate({0, mo.strike * 4, lift});
    m.RotateX(-mo.lean * 0.5f);
    m.Scale({1.3f, 1.3f, 1.3f});
    const Vec3 body{0, 0, 0};
    const Vec3 radii{4.8f, 4.2f, 5.6f};
    m.Ellipsoid(body, radii, kMain);
    m.Push();
    m.Translate({0, -1, 1.5f});
    // Sleep replaces the flap with -1, so the wings keep one position whatever the frame's motion
    // holds.
    AddWings(m, 5, 13 + tier, 9, mo.asleep ? -1.0f : mo.flap, WingStyle::Bat, kSecond);
    m.Pop();
    for (const int side : {-1, 1}) {
        m.Limb({side * 2.5f, -0.5f, 3.5f}, {side * 4.0f, -1, 8.5f}, 1.8f, 0.4f, kMain);
        m.Limb({side * 2.0f, 0, -5}, {side * 2.5f, 0, -7.5f}, 0.6f, 0.4f, kDetail);
    }
    if (tier == 3) {
        // The cape hangs behind the body, 8 wide at the shoulders and 12 at the hem. Its down axis
        // also tilts back a little, so the hem stands away from the body.
        m.Plate({0, -3.8f, 3}, {1, 0, 0}, {0, -0.25f, -1}, {{-4, 0}, {4, 0}, {6, 9}, {-6, 9}}, kSecond);
        m.Ellipsoid({0, 1, 3.8f}, {3.6f, 3.2f, 1.2f}, kAccent);
    }
    // Eyes and mouth use the same centre, raised by 1; moving one without the other would pull the
    // face apart.
    AddEyes(m, body + Vec3{0, 0, 1}, radii, 1.9f, 1.0f, EyeStyle::Glow, mo);
    AddMouth(m, body + Vec3{0, 0, 1}, radii, -1.6f, mo, true);
    m.Pop();
    SetShadow(b, 7);
}

// クロウ: a crow on black wings; the sun crow has three legs, the last is a flame-bright garuda.
void BuildCrow(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = mo.asleep ? 3.0f : 14.0f + mo.flap * 1.5f;
    m.Push();
    m.Translate({0, mo.strike * 4, lift});
    // The fixed 10 tilts the crow even when it does not lean.
    m.RotateX(-mo.lean * 0.5f - 10);
    m.Scale({1.2f, 1.2f, 1.2f});
    const Vec3 body{0, 0, 0};
    m.Ellipsoid(body, {4.8f, 7.0f, 4.8f}, kMain);
    m.Plate(body + Vec3{0, -6, 0.5f}, {1, 0, 0}, {0, -1, 0.3f}, {{-3, 0}, {3, 0}, {4, 6}, {0, 5}, {-4, 6}}, kMain);
    m.Push();
    m.Translate({0, 0, 2});
    AddWings(m, 6, 14 + tier, 9, mo.asleep ? -1.0f : mo.flap, WingStyle::Feather, tier == 3 ? kAccent : kMain);
    m.Pop();
    const int legs = tier == 2 ? 3 : 2;
    for (int i = 0; i < legs; ++i) {
        // Centres the legs for either count: two stand at x -1.1 and 1.1, three at -2.2, 0 and
        // 2.2. Dividing by 2.0f keeps the half that whole-number division would drop.
        const float x = (i - (legs - 1) / 2.0f) * 2.2f;
        m.Limb(body + Vec3{x, 0, -3.5f}, body + Vec3{x, 1, -8}, 0.6f, 0.5f, kSecond);
    }
    const Vec3 head = body + Vec3{0, 6.5f, 3.5f};
    const Vec3 radii{3.6f, 3.6f, 3.6f};
    m.Sphere(head, 3.6f, kMain);
    m.Limb(head + Vec3{0, 2.5f, -0.5f}, head + Vec3{0, 7.0f, -1.5f}, 1.5f, 0.3f, kSecond);
    // The upper beak is always there; the lower half appears only when the mouth opens.
    if (mo.mouthOpen) {
        m.Limb(head + Vec3{0, 2.5f, -1.5f}, head + Vec3{0, 5.5f, -3.5f}, 0.8f, 0.3f, kSecond);
    }
    if (tier >= 2) {
        m.Ellipsoid(body + Vec3{0, 4.5f, -1}, {2.4f, 1.0f, 2.4f}, kAccent);
    }
    AddEyes(m, head, radii, 1.8f, 0.8f, EyeStyle::Glow, mo);
    m.Pop();
    SetShadow(b, 7);
}

// アウル: a round owl hovering on soft wings; the scholar wears spectacles.
void BuildOwl(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    // Sleep brings the owl down to 1, and its wings are held at -1 below, so it perches instead of
    // hovering.
    const float lift = mo.asleep ? 1.0f : 9.0f + mo.flap * 1.5f;
    m.Push();
    m.Translate({0, mo.strike * 3, lift});
    m.RotateX(-mo.lean * 0.5f);
    const Vec3 body{0, 0, 8};
    m.Ellipsoid(body, {7.0f, 6.0f, 8.0f}, kMain);
    m.Ellipsoid(body + Vec3{0, 2.5f, -1.5f}, {5.0f, 4.0f, 5.5f}, kSecond);
    m.Push();
    m.Translate(body + Vec3{0, -1, 2});
    AddWings(m, 11, 11, 8, mo.asleep ? -1.0f : mo.flap, WingStyle::Feather, kMain);
    m.Pop();
    for (const int side : {-1, 1}) {
        m.Limb(body + Vec3{side * 2.5f, 2, -7}, body + Vec3{side * 2.5f, 3.5f, -9}, 0.9f, 0.6f, kAccent);
    }
    const Vec3 head = body + Vec3{0, 1.0f, 9.0f};
    const Vec3 radii{6.2f, 5.4f, 5.2f};
    m.Ellipsoid(head, radii, kMain);
    for (const int side : {-1, 1}) {
        // The pale discs use the same spread of 2.6 and height of 0.2 as the eyes, so each eye
        // lands in the middle of its disc. They are set 0.8 back, while the eyes are moved 0.8
        // forward to stay in front of them.
        m.Ellipsoid(FrontPoint(head, radii, side * 2.6f, 0.2f) + Vec3{0, -0.8f, 0}, {2.6f, 1.2f, 2.6f}, kSecond);
        m.Limb(head + Vec3{side * 4.0f, 0, 3.5f}, head + Vec3{side * 5.5f, -0.5f, 7.5f}, 1.5f, 0.3f, kDetail);
    }
    m.Limb(FrontPoint(head, radii, 0, -0.8f), FrontPoint(head, radii, 0, -0.8f) + Vec3{0, 1.8f, -1.6f}, 0.9f, 0.3f, kAccent);
    AddEyes(m, head + Vec3{0, 0.8f, 0}, radii, 2.6f, 0.2f, EyeStyle::Big, mo);
    if (tier == 2) {
        // The head's top is at z 22.2, so starting the hat at 21.2 sinks it slightly and leaves no
        // gap. The crown for tier 3 starts at 21 for the same effect.
        AddTopHat(m, head.z + 4.2f, 3.4f, kDark, kAccent);
    }
    if (tier == 3) {
        AddCrown(m, head.z + 4.0f, 3.0f, kGold);
    }
    m.Pop();
    SetShadow(b, 8);
}

// ワイバーン: a two-legged wyvern with wide wings and a barbed tail.
void BuildWyvern(EnemyBuild& b, const EnemyFrame& f, int tier, int)
{
    const Motion mo = MotionOf(f);
    CModel& m = b.model;
    const float lift = mo.asleep ? 0.0f : 3.0f + mo.flap * 1.2f;
    m.Push();
    m.Translate({0, 0, lift});
    m.RotateX(-mo.lean * 0.5f - 8);
    for (const int side : {-1, 1}) {
        m.Push();
        m.Translate({side * 3.5f, 0, 9});
        // The legs swing against each other through the side factor, and Push and Pop give each
        // its own hip.
        m.RotateX(side * mo.stride * 20);
        m.Limb({0, 0, 0}, {0, 1, -5}, 2.4f, 1.6f, kMain);
        m.Limb({0, 1, -5}, {0, 0, -8.5f}, 1.6f, 1.2f, kMain);
        m.Sphere({0, 1.0f, -9}, 1.6f, kDetail);
        m.Pop();
    }
    const Vec3 body{0, 0, 12};
    m.Ellipsoid(body, {5.0f, 7.5f, 5.4f}, kMain);
    m.Ellipsoid(body + Vec3{0, 2, -2}, {3.6f, 5.5f, 3.4f}, kSecond);
    AddTube(m, {body + Vec3{0, -6, -1}, body + Vec3{mo.stride * 2, -11, -4}, body + Vec3{mo.stride * 4, -15, -5}},
            {3.0f, 1.8f, 0.8f}, kMain);
    // The barb starts at the tube's last point, so the two must keep the same expression or it
    // would come loose when the tail swings.
    m.Plate(body + Vec3{mo.stride * 4, -15, -5}, {1, 0, 0}, {0, -1, 0}, {{-2, 0}, {2, 0}, {0, 3.5f}}, kDetail);
    m.Push();
    m.Translate(body + Vec3{0, 1, 3.5f});
    AddWings(m, 6, 15 + tier, 10, mo.asleep ? -1.0f : mo.flap, WingStyle::Bat, kAccent);
    m.Pop();
    m.Limb(body + Vec3{0, 5, 3}, body + Vec3{0, 8 + mo.strike * 2, 9}, 2.6f, 2.0f, kMain);
    m.Push();
    // At rest the head's centre is 1.5 ahead of the neck's end; a strike of 1 widens that to 2.5,
    // still within the skull's y radius of 4.
    m.Translate(body + Vec3{0, 9.5f + mo.strike * 3, 10.5f});
    SnoutPlan head;
    head.skull = {3.6f, 4.0f, 3.4f};
    head.muzzle = {2.4f, 3.4f, 1.8f};
    head.eyes = EyeStyle::Slit;
    head.eyeSpread = 2.2f;
    head.fangs = true;
    AddSnoutHead(m, head, mo);
    AddHorns(m, {2.4f, -2, 2.5f}, 4.5f + tier * 0.5f, 2.0f, kDetail);
    // Only tier 1 shows a fireball, with either an open mouth or a glow. The muzzle ends at y 6.8
    // and the ball spans 5.6 to 10.4, so it touches the snout.
    if (tier == 1 && (mo.mouthOpen || mo.glow)) {
        m.Sphere({0, 8.0f, -1.5f}, 2.4f, kFire);
    }
    // The first Pop ends the head's transform and the second the body's lift and tilt.
    m.Pop();
    m.Pop();
    SetShadow(b, 11);
}
