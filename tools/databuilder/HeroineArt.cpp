/*
 * Models the heroine in each of her poses and paints her sprite sheets. SetUpPose turns a pose
 * into joint angles, a face and held items; HeroineBody wraps the head, torso and hand shapes in
 * callbacks for BuildHumanoid. DrawHeroine then adds what she holds in front of her with both
 * hands, chooses the view and renders one cell. AddHeroineTextures only queues jobs: each one
 * draws a complete sheet when it is run, one cell after another.
 */
#include "HeroineArt.h"

#include <cmath>

#include "DataParts.h"
#include "Humanoid.h"
#include "InterfaceArt.h"
#include "ModelRenderer.h"
#include "Painter.h"
#include "Props.h"

namespace {

// These values index the palette, so HeroinePalette must fill each one, and kMaterialCount has to
// stay last to give its size.
enum Material {
    kSkin,
    kHair,
    kTunic,
    kCollar,
    kSkirt,
    kBoot,
    kBelt,
    kEye,
    kBlade,
    kHilt,
    kShieldFace,
    kShieldRim,
    kRibbon,
    kWood,
    kPaper,
    kMouth,
    kGlow,
    kRice,
    kSeaweed,
    kGem,
    kMaterialCount
};

ModelPalette HeroinePalette()
{
    ModelPalette p(kMaterialCount);
    p[kSkin] = MakeMaterial(Hex(0xfad7bd));
    p[kHair] = MakeMaterial(Hex(0x9a3f26), true);
    p[kTunic] = MakeMaterial(Hex(0x3d7ad0));
    p[kCollar] = MakeMaterial(Hex(0xf1ede2));
    p[kSkirt] = MakeMaterial(Hex(0x2c4c92));
    p[kBoot] = MakeMaterial(Hex(0x7d4a2a));
    p[kBelt] = MakeMaterial(Hex(0x5e3b22));
    p[kEye] = MakeMaterial(Hex(0x2f5cb8));
    p[kBlade] = MakeMaterial(Hex(0xc4ceda), true);
    p[kHilt] = MakeMaterial(Hex(0xd4a238), true);
    p[kShieldFace] = MakeMaterial(Hex(0xb8402e));
    p[kShieldRim] = MakeMaterial(Hex(0xd8c070), true);
    p[kRibbon] = MakeMaterial(Hex(0xe84a64));
    p[kWood] = MakeMaterial(Hex(0x9a6634));
    p[kPaper] = MakeMaterial(Hex(0xf2e4bc));
    p[kMouth] = MakeMaterial(Hex(0xb8444e));
    // The one emissive material here. It replaces the paper of a glowing scroll and the gem of a
    // glowing staff.
    p[kGlow] = MakeEmissive(Hex(0xfff4a0));
    p[kRice] = MakeMaterial(Hex(0xf6f4ec));
    p[kSeaweed] = MakeMaterial(Hex(0x2c3a30));
    p[kGem] = MakeMaterial(Hex(0x48d8b0), true);
    return p;
}

const DecalPattern kEyeOpen{"KK/cW/cc", "K/c/c"};
const DecalPattern kEyeClosed{"KK", "K"};
const DecalPattern kEyeSqueezed{"K./.K/K.", "K/K/K"};
const DecalPattern kEyeWide{"KK/KW/KK", "K/K/K"};
const DecalPattern kMouthSmall{"c", nullptr};
const DecalPattern kMouthOpen{"cc/cc", "c/c"};
const DecalPattern kMouthChew{"ccc", "cc"};

// Each value picks a pair of eye and mouth patterns in BuildHead; Open is the pair set before the
// switch.
enum class Face { Open, Closed, Squeezed, Surprised, Chewing, Biting };

// BuildHead reads only the face. The sword and shield flags record the variant, while what appears
// in her hands is decided by HeldItems, which a pose may clear.
struct Look {
    bool sword = false;
    bool shield = false;
    Face face = Face::Open;
};

// Everything is placed around the centre of the head, with +y as the front of the face. Push and
// Pop keep that shift from leaking into the caller's frame.
void BuildHead(CModel& m, const Look& look)
{
    const float r = 8.6f;
    m.Push();
    // Lifts the centre by 7.9, less than the radius of 8.6, so the head sinks about 0.7 into the
    // neck instead of just touching it.
    m.Translate({0, 0, r * 0.92f});
    m.Sphere({0, 0, 0}, r, kSkin);
    // Hair: a cap over the top and back, a fringe, and a ponytail with its ribbon.
    m.BeginGroup();
    // The cap is wider and higher than the skull but set back by 1.6: it reaches y = 7.4 in front,
    // where the skin reaches 8.6, so the face stays clear.
    m.Ellipsoid({0, -1.6f, 1.8f}, {r + 0.8f, r + 0.4f, r - 0.2f}, kHair);
    m.Ellipsoid({0, 2.6f, 5.8f}, {r - 1.0f, 5.2f, 3.0f}, kHair);
    m.Ellipsoid({-6.8f, 1.0f, -1.0f}, {2.2f, 3.2f, 5.0f}, kHair);
    m.Ellipsoid({6.8f, 1.0f, -1.0f}, {2.2f, 3.2f, 5.0f}, kHair);
    m.EndGroup();
    m.Limb({0, -8.6f, 3.0f}, {0, -11.5f, -6.0f}, 3.0f, 1.6f, kHair);
    m.Ellipsoid({-2.2f, -9.0f, 3.8f}, {2.2f, 1.4f, 1.8f}, kRibbon);
    m.Ellipsoid({2.2f, -9.0f, 3.8f}, {2.2f, 1.4f, 1.8f}, kRibbon);

    const DecalPattern* eye = &kEyeOpen;
    const DecalPattern* mouth = &kMouthSmall;
    switch (look.face) {
    case Face::Open: break;
    case Face::Closed: eye = &kEyeClosed; break;
    case Face::Squeezed: eye = &kEyeSqueezed; mouth = &kMouthOpen; break;
    case Face::Surprised: eye = &kEyeWide; mouth = &kMouthOpen; break;
    case Face::Chewing: eye = &kEyeClosed; mouth = &kMouthChew; break;
    // Biting opens the mouth but keeps the eyes open, unlike chewing.
    case Face::Biting: mouth = &kMouthOpen; break;
    }
    for (const int side : {-1, 1}) {
        // The x part matches the sphere's own slope, 3.1 / 8.6 = 0.36, so each eye turns outwards
        // with the head. The z part is flatter than the sphere's -0.16, so the eyes look less
        // downwards.
        const Vec3 normal = Normalize({side * 0.36f, 0.93f, -0.05f});
        const float x = side * 3.1f, z = -1.4f;
        // Solves the sphere for y, giving about 7.9, and goes 0.3 below the surface. The root
        // needs x and z to stay inside the radius. Only the eye on the positive side is mirrored,
        // so the pair is symmetric.
        m.Decal({x, std::sqrt(r * r - x * x - z * z) - 0.3f, z}, normal, *eye, kEye, side > 0);
    }
    // At this height the sphere's surface is at y = 7.3, so at 8.1 the mouth stands a little in
    // front of it.
    m.Decal({0, r - 0.5f, -4.6f}, {0, 1, -0.25f}, *mouth, kMouth);
    m.Pop();
}

void BuildTorso(CModel& m)
{
    m.BeginGroup();
    m.Ellipsoid({0, 0, 6.0f}, {5.2f, 3.8f, 6.2f}, kTunic);
    m.EndGroup();
    m.Ellipsoid({0, 0, 1.2f}, {5.4f, 4.2f, 1.3f}, kBelt);
    // The skirt flares below the belt.
    m.Ellipsoid({0, 0, -1.2f}, {6.6f, 5.4f, 3.0f}, kSkirt);
    m.Ellipsoid({0, 1.6f, 11.0f}, {3.6f, 2.6f, 1.6f}, kCollar);
}

// The flags are independent, and nothing here stops two items from sharing a hand; SetUpPose has
// to choose a fitting set. The arrow and the glow flags matter only together with their bow, staff
// or scroll.
struct HeldItems {
    bool sword = false;
    bool shield = false;
    bool shieldFacingOut = false;
    bool bow = false;
    bool arrow = false;
    bool staff = false;
    bool staffGlow = false;
    bool riceBall = false;
    bool scroll = false;
    bool scrollGlow = false;
    bool amulet = false;
};

void BuildRiceBall(CModel& m)
{
    m.Ellipsoid({0, 1.5f, 1.0f}, {3.2f, 2.6f, 2.8f}, kRice);
    // The seaweed reaches y = 4.4 and the rice 4.1, so it shows as a thin patch on the front
    // instead of vanishing inside.
    m.Ellipsoid({0, 3.6f, -0.2f}, {2.0f, 0.8f, 1.6f}, kSeaweed);
}

// The sheet ends at x = -7 and 7, inside the rods, which are centred at 7.5 with a radius of 1.2,
// so no gap shows. The glow changes the sheet only.
void BuildScroll(CModel& m, bool glow)
{
    m.Plate({0, 2.5f, 0}, {1, 0, 0}, {0, 0.2f, 1}, {{-7, -4}, {7, -4}, {7, 5}, {-7, 5}}, glow ? kGlow : kPaper);
    m.Limb({-7.5f, 2.5f, -4.5f}, {-7.5f, 2.5f, 5.5f}, 1.2f, 1.2f, kWood);
    m.Limb({7.5f, 2.5f, -4.5f}, {7.5f, 2.5f, 5.5f}, 1.2f, 1.2f, kWood);
}

Humanoid HeroineBody(const Look& look, const HeldItems& items)
{
    Humanoid body;
    BodyBuild& b = body.build;
    b.legLength = 10.5f;
    b.legRadiusTop = 2.2f;
    b.legRadiusBottom = 1.9f;
    b.hipHalfWidth = 2.5f;
    b.torsoHeight = 11.5f;
    b.shoulderHalfWidth = 5.4f;
    b.armLength = 9.5f;
    b.armRadiusTop = 1.8f;
    b.armRadiusBottom = 1.5f;
    b.handRadius = 1.7f;
    b.legMaterial = kSkin;
    b.footMaterial = kBoot;
    b.torsoMaterial = kTunic;
    b.armMaterial = kTunic;
    b.handMaterial = kSkin;
    // The callbacks copy look and items, because they run after this function has returned and
    // must not refer to its arguments.
    body.head = [look](CModel& m) { BuildHead(m, look); };
    body.torso = [](CModel& m) { BuildTorso(m); };
    // The positive side takes the sword, staff, rice ball and amulet, the other side the shield
    // and bow. This has to agree with the arms that SetUpPose moves: a raised sword needs
    // rightArm, a raised shield leftArm.
    body.hand = [items](CModel& m, int side) {
        if (side > 0) {
            if (items.sword) {
                AddSword(m, 17, kBlade, kHilt, 96);
            }
            if (items.staff) {
                AddWand(m, 14, kWood, items.staffGlow ? kGlow : kGem);
            }
            if (items.riceBall) {
                BuildRiceBall(m);
            }
            if (items.amulet) {
                // A thin cord hangs 4 units below the hand, and the gem's top at -3.3 overlaps its
                // end, so the two look joined.
                m.Limb({0, 0, 0}, {0, 0, -4}, 0.3f, 0.3f, kHilt);
                m.Sphere({0, 0.5f, -5.2f}, 1.9f, kGem);
            }
        } else {
            if (items.shield) {
                AddRoundShield(m, 5.6f, kShieldFace, kShieldRim, items.shieldFacingOut);
            }
            if (items.bow) {
                AddBow(m, 10, items.arrow, kWood, kCollar, kBlade);
            }
        }
    };
    return body;
}

// Everything DrawHeroine needs to know about a pose. The default facing of 4 is the one towards
// the viewer.
struct PoseSetup {
    BodyPose pose;
    Look look;
    HeldItems items;
    int facing = 4;
    bool frontOnly = false;  // drawn towards the viewer whatever the facing
    // Set for the pose with two paper rolls, which DrawHeroine adds itself, as they belong to
    // neither hand callback.
    bool copy = false;
    Vec3 shift;  // moves the whole figure (a body lying down is centred on its middle)
};

// The variant's equipment is filled in first and the pose then changes it. Walking, recoiling and
// swinging keep it; the other poses clear the items and add only their own, so the variant makes
// no difference to them.
PoseSetup SetUpPose(HeroinePose kind, int facing, int variant)
{
    PoseSetup s;
    s.facing = facing;
    // The variant is a pair of bits: 1 is the sword, 2 the shield, 3 both and 0 neither.
    s.look.sword = (variant & 1) != 0;
    s.look.shield = (variant & 2) != 0;
    s.items.sword = s.look.sword;
    s.items.shield = s.look.shield;
    BodyPose& p = s.pose;
    switch (kind) {
    case HeroinePose::WalkStride0: p = WalkPose(0); break;
    case HeroinePose::Stand: p = WalkPose(1); break;
    case HeroinePose::WalkStride2: p = WalkPose(2); break;
    case HeroinePose::Recoil:
        p.lean = -16;
        p.headPitch = -12;
        p.leftArm = {20, 40, 30};
        p.rightArm = {20, 40, 30};
        p.leftLeg.swing = 14;
        p.rightLeg.swing = -10;
        s.look.face = Face::Squeezed;
        break;
    case HeroinePose::SwingWindUp:
        p.turn = -20;
        p.lean = -6;
        // With a sword the arm goes up past vertical at 190 degrees; with an empty hand it is
        // drawn back to -40 and bent more. The test reads items, which still hold the variant's
        // equipment here.
        p.rightArm = {s.items.sword ? 190.0f : -40.0f, s.items.sword ? 32.0f : 18.0f, s.items.sword ? 10.0f : 70.0f};
        p.leftArm = {40, 10, 30};
        p.leftLeg.swing = 14;
        p.rightLeg.swing = -12;
        break;
    case HeroinePose::SwingStrike:
        // The body twists from -20 in the wind-up to 16 here and its lean goes from -6 to 12, so
        // the two frames read as one blow.
        p.turn = 16;
        p.lean = 12;
        p.rightArm = {s.items.sword ? 70.0f : 92.0f, 4, s.items.sword ? 0.0f : 6.0f};
        p.leftArm = {-20, 14, 20};
        p.leftLeg.swing = 22;
        p.rightLeg.swing = -18;
        p.rightLeg.bend = 14;
        break;
    case HeroinePose::BowDraw:
    case HeroinePose::BowRelease:
        // Clears the sword and shield first, since the bow needs both hands.
        s.items = {};
        s.items.bow = true;
        s.items.arrow = kind == HeroinePose::BowDraw;
        p.turn = 10;
        p.leftArm = {88, 4, 0};
        // Drawing bends the arm by 95 with the arrow in place; on release it opens to 40 and the
        // arrow is gone.
        p.rightArm = kind == HeroinePose::BowDraw ? LimbPose{80, -10, 95} : LimbPose{55, 30, 40};
        p.leftLeg.swing = 12;
        p.rightLeg.swing = -10;
        break;
    case HeroinePose::Collapse:
        // Pitched almost flat, she would stretch forwards from her feet, so the shift of -17 below
        // brings her middle back to the cell's centre, and bob raises the lying body.
        p.pitch = 78;
        p.bob = 4.5f;
        p.leftArm = {160, 20, 10};
        p.rightArm = {160, 20, 10};
        p.leftLeg.swing = -6;
        p.rightLeg.swing = 4;
        p.headPitch = -40;
        s.look.face = Face::Squeezed;
        s.items = {};
        s.shift = {0, -17, 0};
        break;
    case HeroinePose::StaffRaise:
    case HeroinePose::StaffPoint:
        s.items = {};
        s.items.staff = true;
        s.items.staffGlow = kind == HeroinePose::StaffPoint;
        p.rightArm = kind == HeroinePose::StaffRaise ? LimbPose{168, 34, 0} : LimbPose{82, 0, 0};
        p.leftArm = {10, 16, 20};
        p.lean = kind == HeroinePose::StaffPoint ? 8.0f : -4.0f;
        p.leftLeg.swing = 10;
        p.rightLeg.swing = -8;
        break;
    case HeroinePose::Asleep:
        s.frontOnly = true;
        // Lying down is drawn from facing 3, and the check after the switch leaves that value
        // alone.
        s.facing = 3;
        p.roll = -84;
        p.bob = 5.0f;
        p.sit = 0.35f;
        p.leftArm = {50, 0, 80};
        p.rightArm = {40, 10, 70};
        p.headPitch = 10;
        s.look.face = Face::Closed;
        s.items = {};
        break;
    case HeroinePose::EatBite:
    case HeroinePose::EatChew0:
    case HeroinePose::EatChew1:
        s.frontOnly = true;
        s.items = {};
        p.rightArm = kind == HeroinePose::EatBite ? LimbPose{95, -18, 30} : LimbPose{60, -10, 70};
        p.leftArm = {30, 10, 40};
        s.items.riceBall = kind == HeroinePose::EatBite;
        s.look.face = kind == HeroinePose::EatBite ? Face::Biting : Face::Chewing;
        // The second chewing frame differs from the first only in this small dip and the nod
        // below, which is enough to animate the chewing.
        p.bob = kind == HeroinePose::EatChew1 ? -0.8f : 0.0f;
        p.headPitch = kind == HeroinePose::EatChew1 ? 6.0f : 0.0f;
        break;
    case HeroinePose::Tumble:
        // Spread limbs and a lifted body show her in mid-air; DrawHeroine takes away the shadow to
        // match.
        s.frontOnly = true;
        s.items = {};
        p.leftArm = {10, 120, 20};
        p.rightArm = {10, 120, 20};
        p.leftLeg = {20, 30, 40};
        p.rightLeg = {-10, 30, 40};
        p.bob = 3;
        s.look.face = Face::Surprised;
        break;
    case HeroinePose::ReadScroll:
    case HeroinePose::ReadScrollGlow:
        s.frontOnly = true;
        s.items = {};
        // The scroll is held by both hands, so the hand callback ignores it and DrawHeroine places
        // it in front of her.
        s.items.scroll = true;
        s.items.scrollGlow = kind == HeroinePose::ReadScrollGlow;
        p.leftArm = {70, -6, 40};
        p.rightArm = {70, -6, 40};
        p.headPitch = kind == HeroinePose::ReadScroll ? 10.0f : -4.0f;
        break;
    case HeroinePose::RaiseWeapon:
        s.frontOnly = true;
        s.items = {};
        // She raises a sword whatever the variant says, since the items have just been cleared.
        s.items.sword = true;
        p.rightArm = {165, 34, 0};
        p.leftArm = {-10, 30, 30};
        break;
    case HeroinePose::RaiseShield:
        s.frontOnly = true;
        s.items = {};
        s.items.shield = true;
        s.items.shieldFacingOut = true;
        p.leftArm = {160, 36, 0};
        p.rightArm = {-10, 30, 30};
        break;
    case HeroinePose::RaiseAmulet:
        s.frontOnly = true;
        s.items = {};
        s.items.amulet = true;
        p.rightArm = {165, 34, 0};
        p.leftArm = {-10, 30, 30};
        break;
    case HeroinePose::RaiseStaff:
        s.frontOnly = true;
        s.items = {};
        s.items.staff = true;
        s.items.staffGlow = true;
        p.rightArm = {165, 34, 0};
        p.leftArm = {-10, 30, 30};
        break;
    case HeroinePose::HoldCopy:
        s.frontOnly = true;
        s.items = {};
        s.copy = true;
        p.leftArm = {60, 20, 50};
        p.rightArm = {60, 20, 50};
        break;
    }
    // Overrides the caller's facing for the poses that exist in one view only.
    if (s.frontOnly && kind != HeroinePose::Asleep) {
        s.facing = 4;
    }
    return s;
}

}  // namespace

void DrawHeroine(CImage& image, const PixelRect& cell, HeroinePose kind, int facing, int variant)
{
    // Built once, on the first call, and only read afterwards; the language makes that first call
    // safe from several threads at once.
    static const ModelPalette palette = HeroinePalette();
    const PoseSetup setup = SetUpPose(kind, facing, variant);
    CModel model;
    // Has to come before the body is built, because it moves only shapes added after it.
    model.Translate(setup.shift);
    BuildHumanoid(model, HeroineBody(setup.look, setup.items), setup.pose);
    if (setup.items.scroll) {
        model.Push();
        // Places the scroll in the figure's own frame, ahead of the chest, not in a hand's frame.
        // If the arm angles of the reading poses change, this has to be matched by hand.
        model.Translate({0, 6.5f, 15.5f});
        BuildScroll(model, setup.items.scrollGlow);
        model.Pop();
    }
    if (setup.copy) {
        for (const int side : {-1, 1}) {
            model.Push();
            // The two rolls mirror each other: side sets both the offset of 6 and the tilt of 8
            // degrees, so they lean symmetrically.
            model.Translate({side * 6.0f, 6.0f, 15.0f});
            model.RotateZ(side * 8.0f);
            model.Limb({0, 0, -5}, {0, 0, 5}, 2.0f, 2.0f, kPaper);
            model.Sphere({0, 0, 5.5f}, 1.4f, kWood);
            model.Sphere({0, 0, -5.5f}, 1.4f, kWood);
            model.Pop();
        }
    }
    ModelView view;
    view.facingDegrees = FacingDegrees(setup.facing);
    view.scale = 1.12f;
    view.originY = 56;
    view.shadowRadiusX = 9;
    view.shadowRadiusY = 3.5f;
    // A lying body is low and wide, so the ground line moves up 8 pixels, from 56 to 48, and the
    // shadow grows from 9 to 13.
    if (kind == HeroinePose::Asleep || kind == HeroinePose::Collapse) {
        view.originY = 48;
        view.shadowRadiusX = 13;
        view.shadowRadiusY = 5;
    }
    if (kind == HeroinePose::Tumble) {
        view.shadowRadiusX = 0;
    }
    if (kind == HeroinePose::Asleep) {
        // Lying down she is as wide as the cell: centre her.
        const ModelExtent extent = MeasureModel(model, view);
        // The extents are distances from the origin. With 30 to the left and 22 to the right the
        // origin goes to 36, so she spans 6 to 58 and has 6 pixels free on both sides. The scale
        // must be set before measuring.
        view.originX = 32 + (extent.left - extent.right) / 2;
    }
    RenderModel(model, palette, view, image, cell);
}

// Draws the standing pose without sword or shield, large enough that the cell can frame her face.
void DrawHeroinePortrait(CImage& image, const PixelRect& cell, float scale)
{
    static const ModelPalette palette = HeroinePalette();
    const PoseSetup setup = SetUpPose(HeroinePose::Stand, 4, 0);
    CModel model;
    BuildHumanoid(model, HeroineBody(setup.look, setup.items), setup.pose);
    ModelView view;
    view.facingDegrees = FacingDegrees(4);
    view.elevationDegrees = 15;
    // The larger the scale, the lower the ground line goes: in a cell 96 high with scale 2 it is
    // 48 + 58.9 = 106.9, below the edge, so her legs are cut off and the face stays centred.
    view.scale = scale;
    view.originX = cell.width / 2.0f;
    // Her face (about 31 units up) in the middle of the cell.
    view.originY = cell.height * 0.5f + 31 * scale * 0.95f;
    RenderModel(model, palette, view, image, cell);
}

void DrawLobbedApple(CImage& image, const PixelRect& cell)
{
    // The numbers 0, 1 and 2 below index this small palette, not the Material values.
    ModelPalette palette{MakeMaterial(Hex(0xd8303a), true), MakeMaterial(Hex(0x6a4424)), MakeMaterial(Hex(0x4cb040))};
    CModel model;
    model.Ellipsoid({0, 0, 9}, {8.5f, 8.5f, 8.0f}, 0);
    // The stalk starts at 16, inside the body whose top is at 17, so it looks rooted.
    model.Limb({0, 0, 16}, {0.6f, 0, 20}, 0.8f, 0.6f, 1);
    model.Plate({0.8f, 0, 18.5f}, {1, 0, 0.4f}, {0, 1, 0}, {{0, 0}, {3, -1.6f}, {6, 0}, {3, 1.6f}}, 2);
    ModelView view;
    view.facingDegrees = 20;
    view.originY = 46;
    RenderModel(model, palette, view, image, cell);
}

// Queues the sheets without drawing them. Each job makes its own image and shares only constant
// palettes with the others, and its lambda captures by value, because the loop variables and
// arguments are gone when it runs.
void AddHeroineTextures(TextureJobs& jobs)
{
    for (int variant = 0; variant < kHeroineVariantCount; ++variant) {
        jobs.push_back({kHeroineBodySheetEntry + variant, [variant]() {
                            // Four poses across and eight facings down, in cells of 64 pixels. The
                            // position of a cell is the only record of what it shows, so the order
                            // of columns must not change alone.
                            CImage sheet(256, 512);
                            const HeroinePose columns[4] = {HeroinePose::WalkStride0, HeroinePose::Stand,
                                                            HeroinePose::WalkStride2, HeroinePose::Recoil};
                            for (int facing = 0; facing < 8; ++facing) {
                                for (int column = 0; column < 4; ++column) {
                                    DrawHeroine(sheet, {column * 64, facing * 64, 64, 64}, columns[column], facing, variant);
                                }
                            }
                            return sheet;
                        }});
        jobs.push_back({kHeroineSecondSheetEntry + variant, [variant]() {
                            CImage sheet(128, 512);
                            for (int facing = 0; facing < 8; ++facing) {
                                DrawHeroine(sheet, {0, facing * 64, 64, 64}, HeroinePose::SwingWindUp, facing, variant);
                                DrawHeroine(sheet, {64, facing * 64, 64, 64}, HeroinePose::SwingStrike, facing, variant);
                            }
                            return sheet;
                        }});
    }
    auto facingSheet = [](int entry, std::initializer_list<HeroinePose> columns) {
        // The list's elements live only as long as the call, so they are copied into a vector that
        // the job can keep.
        const std::vector<HeroinePose> poses(columns);
        return TextureJob{entry, [poses]() {
                              // One column per pose: two poses make a sheet 128 wide, a single one
                              // 64.
                              CImage sheet(64 * static_cast<int>(poses.size()), 512);
                              for (int facing = 0; facing < 8; ++facing) {
                                  for (std::size_t c = 0; c < poses.size(); ++c) {
                                      // Variant 0 is enough, as the poses given below clear the
                                      // carried items anyway.
                                      DrawHeroine(sheet, {static_cast<int>(c) * 64, facing * 64, 64, 64}, poses[c], facing, 0);
                                  }
                              }
                              return sheet;
                          }};
    };
    jobs.push_back(facingSheet(kHeroineBowSheetEntry, {HeroinePose::BowDraw, HeroinePose::BowRelease}));
    jobs.push_back(facingSheet(kHeroineCollapseSheetEntry, {HeroinePose::Collapse}));
    jobs.push_back(facingSheet(kHeroineStaffSheetEntry, {HeroinePose::StaffRaise, HeroinePose::StaffPoint}));
    jobs.push_back({kHeroineRaiseSheetEntry, []() {
                        CImage sheet(256, 256);
                        DrawHeroine(sheet, {0, 0, 64, 64}, HeroinePose::RaiseAmulet, 4, 0);
                        DrawHeroine(sheet, {64, 0, 64, 64}, HeroinePose::RaiseStaff, 4, 0);
                        DrawHeroine(sheet, {128, 0, 64, 64}, HeroinePose::HoldCopy, 4, 0);
                        DrawLobbedApple(sheet, {192, 0, 64, 64});
                        for (int tile = 0; tile < 9; ++tile) {
                            // The tiles fill rows of four below the first row: tile 6 lands at x =
                            // 128, y = 128, and tile 8 starts the last row at x = 0, y = 192.
                            DrawTitleTile(sheet, {tile % 4 * 64, 64 + tile / 4 * 64, 64, 64}, tile);
                        }
                        return sheet;
                    }});
}
