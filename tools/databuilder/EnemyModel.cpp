/*
 * Draws one enemy sprite from a kind, a pose frame and a facing. MotionOf boils the pose down to a
 * few amounts of movement, and BuildEnemy has the kind's family builder make the model, with the
 * eye and mouth helpers here to put a face on a rounded head. DrawEnemy then sets the scale and
 * ground line, adjusts the kind's palette to the build and renders. The first draw of a family
 * measures all its kinds, poses and facings, and the cached result is shared by every later draw,
 * so the sprites of one family keep the same size and footing.
 */
#include "EnemyModel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Colour.h"
#include "common/DungeonRecords.h"
#include "common/EnemyFamilies.h"
#include "common/EnemySpriteLayout.h"

namespace {

// Eyes by style: open, closed, hurt (squeezed shut), angry. Symmetric patterns are not mirrored.
struct EyeSet {
    DecalPattern open;
    DecalPattern closed;
    DecalPattern hurt;
    DecalPattern angry;
};

// An open eye may be lopsided too, but it is drawn the same way on both sides: the W of WK/KK then
// falls on the same side of each eye, as a highlight from one light would.
const EyeSet kRoundEyes{{"WK/KK", "K/K"}, {"KK", "K"}, {"K../.K./K..", "K/K"}, {"K./KK", "K/K"}};
const EyeSet kBigEyes{{"KK/Wc/cc", "K/c/c"}, {"KK", "K"}, {"K../.K./K..", "K/K"}, {"K./Kc/cc", "K/c"}};
const EyeSet kDotEyes{{"KK/KK", "K/K"}, {"KK", "K"}, {"K../.K./K..", "K/K"}, {"K./KK", "K/K"}};
const EyeSet kSlitEyes{{"cK/cK", "K/K"}, {"KK", "K"}, {"K../.K./K..", "K/K"}, {"K./cK", "K/K"}};
const EyeSet kGlowEyes{{"cc/cc", "c/c"}, {"cc", "c"}, {"c../.c./c..", "c/c"}, {"c./cc", "c/c"}};
const EyeSet kNarrowEyes{{"KK/cc", "K/c"}, {"KK", "K"}, {"K../.K./K..", "K/K"}, {"K./cc", "K/c"}};

const EyeSet& EyesOf(EyeStyle style)
{
    switch (style) {
    case EyeStyle::Round: return kRoundEyes;
    case EyeStyle::Big: return kBigEyes;
    case EyeStyle::Dot: return kDotEyes;
    case EyeStyle::Slit: return kSlitEyes;
    case EyeStyle::Glow: return kGlowEyes;
    case EyeStyle::Narrow: return kNarrowEyes;
    }
    return kRoundEyes;
}

const DecalPattern kMouthClosed{"KK", "K"};
const DecalPattern kMouthOpen{"KKK/KcK", "K/c"};
const DecalPattern kMouthFangs{"KKKK/WccW", "KK/Wc"};
const DecalPattern kMouthFangsClosed{"KKKK/W..W", "KK/W."};

// The tests run in order of weight: hurt wins over asleep, asleep over angry, and open is what
// remains. The result points into the given set, so the set must outlive its use; mirrored is
// written on every path.
const DecalPattern* EyePattern(const EyeSet& set, const Motion& motion, bool* mirrored)
{
    *mirrored = false;
    if (motion.hurt) {
        *mirrored = true;
        return &set.hurt;
    }
    if (motion.asleep) {
        return &set.closed;
    }
    if (motion.angry) {
        *mirrored = true;
        return &set.angry;
    }
    return &set.open;
}

}  // namespace

// Starts from a neutral Motion and sets only what the pose changes. In an attack any frame other
// than 0 counts as the strike; sleep and hurt ignore the frame number.
Motion MotionOf(const EnemyFrame& frame)
{
    Motion m;
    switch (frame.pose) {
    case EnemyPose::Walk:
        // Frames 0 and 2 are opposite strides with the same bob of -0.7, so the body dips once per
        // step, while flap and squash differ between the two strides.
        m.stride = frame.frame == 0 ? 1.0f : frame.frame == 2 ? -1.0f : 0.0f;
        m.bob = frame.frame == 1 ? 0.0f : -0.7f;
        m.flap = frame.frame == 0 ? 1.0f : frame.frame == 2 ? -1.0f : 0.2f;
        m.squash = frame.frame == 0 ? -0.6f : frame.frame == 2 ? 0.5f : 0.0f;
        break;
    case EnemyPose::Sleep:
        m.asleep = true;
        m.squash = -0.5f;
        m.bob = -1;
        m.flap = -0.6f;
        break;
    case EnemyPose::Attack:
        m.angry = true;
        if (frame.frame == 0) {
            m.lean = -12;
            m.raise = 1;
            m.flap = 1;
            m.squash = -0.7f;
        } else {
            m.lean = 16;
            m.strike = 1;
            m.mouthOpen = true;
            m.flap = -1;
            m.squash = 0.6f;
        }
        break;
    // Unlike an attack, raise and glow stay on in both frames. Only the second frame turns angry,
    // opens the mouth and adds a partial strike of 0.6, with the lean going from -6 to 8.
    case EnemyPose::Special:
        m.angry = frame.frame == 1;
        m.raise = 1;
        m.glow = true;
        m.flap = frame.frame == 0 ? 0.6f : -0.6f;
        m.mouthOpen = frame.frame == 1;
        m.squash = frame.frame == 0 ? -0.3f : 0.4f;
        m.lean = frame.frame == 0 ? -6.0f : 8.0f;
        m.strike = frame.frame == 1 ? 0.6f : 0.0f;
        break;
    case EnemyPose::Hurt:
        m.hurt = true;
        m.lean = -16;
        m.mouthOpen = true;
        m.flap = 0.8f;
        m.squash = -0.3f;
        m.bob = 1;
        break;
    }
    return m;
}

Vec3 FrontNormal(Vec3 radii, float x, float z)
{
    const float fx = x / radii.x, fz = z / radii.z;
    const float fy = std::sqrt(std::max(0.0f, 1 - fx * fx - fz * fz));
    return Normalize({fx / radii.x, fy / radii.y, fz / radii.z});
}

// The front is +y. With radii {10, 5, 10} and x = 6, z = 0 the offset is {6, 3.7, 0}: 5 * 0.8,
// less 0.3 to sink the point slightly into the surface. Outside the outline the root is held at 0,
// so y stays a number, but x and z are kept as given.
Vec3 FrontPoint(Vec3 centre, Vec3 radii, float x, float z)
{
    const float fx = x / radii.x, fz = z / radii.z;
    const float fy = std::sqrt(std::max(0.0f, 1 - fx * fx - fz * fz));
    return centre + Vec3{x, radii.y * fy - 0.3f, z};
}

void AddEyes(CModel& m, Vec3 centre, Vec3 radii, float spread, float height, EyeStyle style, const Motion& motion,
             int material)
{
    bool mirrored = false;
    const DecalPattern* pattern = EyePattern(EyesOf(style), motion, &mirrored);
    // Glowing eyes need the emissive slot, so this style overrides the material the caller passed.
    const int eyeMaterial = style == EyeStyle::Glow ? kGlow : material;
    for (const int side : {-1, 1}) {
        const float x = side * spread;
        m.Decal(FrontPoint(centre, radii, x, height), FrontNormal(radii, x, height), *pattern, eyeMaterial,
                mirrored && side > 0);
    }
}

// Uses the big eyes for every mood. The mirrored flag is dropped, since a lone eye has no partner
// to match.
void AddSingleEye(CModel& m, Vec3 centre, Vec3 radii, float height, const Motion& motion, int material)
{
    bool mirrored = false;
    const DecalPattern* pattern = EyePattern(kBigEyes, motion, &mirrored);
    m.Decal(FrontPoint(centre, radii, 0, height), FrontNormal(radii, 0, height), *pattern, material);
}

void AddMouth(CModel& m, Vec3 centre, Vec3 radii, float height, const Motion& motion, bool fangs)
{
    const DecalPattern* pattern = fangs ? (motion.mouthOpen ? &kMouthFangs : &kMouthFangsClosed)
                                        : (motion.mouthOpen ? &kMouthOpen : &kMouthClosed);
    // A sleeper without fangs keeps its mouth shut even if the motion asks for mouthOpen; with
    // fangs the choice above stands, so they still show.
    if (motion.asleep && !fangs) {
        pattern = &kMouthClosed;
    }
    m.Decal(FrontPoint(centre, radii, 0, height), FrontNormal(radii, 0, height), *pattern, kMouth);
}

// Five slots come from the kind's colours, the glowing ones are partly derived from them, and the
// rest are the same for all enemies. Every slot of EnemyMaterial is filled; a new slot needs a
// line here.
ModelPalette EnemyPalette(int kind)
{
    const KindColours& c = KindColoursOf(kind);
    ModelPalette p(kEnemyMaterialCount);
    p[kMain] = MakeMaterial(Hex(c.main));
    p[kSecond] = MakeMaterial(Hex(c.second));
    p[kAccent] = MakeMaterial(Hex(c.accent));
    p[kDetail] = MakeMaterial(Hex(c.detail));
    p[kIris] = MakeMaterial(Hex(c.iris));
    p[kMetal] = MakeMaterial(Hex(0xaab4c4), true);
    p[kWhite] = MakeMaterial(Hex(0xf4f2ea));
    p[kMouth] = MakeMaterial(Hex(0x8c2434));
    p[kDark] = MakeMaterial(Hex(0x38303c));
    p[kGold] = MakeMaterial(Hex(0xe2b23c), true);
    p[kWood] = MakeMaterial(Hex(0x8c5a30));
    const Rgba iris = Hex(c.iris);
    // Dark means the channels average below 90. An iris of 64, 48, 80 sums to 192, under 270, so
    // the glow is made from the accent instead, as a lightened dark eye would hardly look lit.
    const bool darkIris = iris.r + iris.g + iris.b < 3 * 90;
    p[kGlow] = MakeEmissive(Lighter(darkIris ? Hex(c.accent) : iris, 0.35f));
    p[kSpark] = MakeEmissive(Lighter(Hex(c.accent), 0.45f));
    p[kFire] = MakeEmissive(Hex(0xffb83a));
    return p;
}

// Any negative ry asks for the default, so rx = 10 gives ry = 4; an explicit 0 is kept.
void SetShadow(EnemyBuild& build, float rx, float ry)
{
    build.view.shadowRadiusX = rx;
    build.view.shadowRadiusY = ry < 0 ? rx * 0.4f : ry;
}

int KindTier(int kind)
{
    if (kind == 8 || kind == 13) {
        return 4;
    }
    if (kind < 4) {
        return kind;
    }
    if (kind < 9) {
        return kind - 4;
    }
    if (kind < 14) {
        return kind - 9;
    }
    // From kind 14 on, the tiers repeat in fours: kind 14 gives 12 % 4 = 0, kind 17 gives 3 and
    // kind 18 starts again at 0.
    return (kind - 2) % 4;
}

namespace {

constexpr float kEnemyScale = 1.25f;
constexpr float kEnemyOriginY = 57;

// The usual scale and origin are set before the builder runs. Both callers replace the scale
// afterwards: FitFamily to measure, DrawEnemy with the fitted value.
EnemyBuild BuildEnemy(int kind, const EnemyFrame& frame)
{
    EnemyBuild build;
    build.view.originY = kEnemyOriginY;
    build.view.scale = kEnemyScale;
    FamilyBuilderOf(FamilyOfKind(kind))(build, frame, KindTier(kind), kind);
    return build;
}

struct FamilyFit {
    float scale;
    float originY;
};

// The largest scale up to the usual one at which every kind of a family, in every pose and
// facing, stays inside its cell, and where its ground line goes: big creatures are drawn a little
// smaller instead of being cut off, and parts that hang low lift the whole family's ground line.
FamilyFit FitFamily(int family)
{
    ModelExtent most;
    // This list must name every pose and frame that gets drawn. One left out is not measured and
    // could reach past its cell.
    const EnemyFrame frames[] = {{EnemyPose::Walk, 0},   {EnemyPose::Walk, 1},    {EnemyPose::Walk, 2},
                                 {EnemyPose::Sleep, 0},  {EnemyPose::Attack, 0},  {EnemyPose::Attack, 1},
                                 {EnemyPose::Special, 0}, {EnemyPose::Special, 1}, {EnemyPose::Hurt, 0}};
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        if (FamilyOfKind(kind) != family) {
            continue;
        }
        for (const EnemyFrame& frame : frames) {
            EnemyBuild build = BuildEnemy(kind, frame);
            // Measured at scale 1, the extents can simply be multiplied by a candidate scale
            // below.
            build.view.scale = 1;
            for (int facing = 0; facing < kEnemyFacingCount; ++facing) {
                build.view.facingDegrees = FacingDegrees(facing);
                const ModelExtent extent = MeasureModel(build.model, build.view);
                most.left = std::max(most.left, extent.left);
                most.right = std::max(most.right, extent.right);
                most.up = std::max(most.up, extent.up);
                most.down = std::max(most.down, extent.down);
            }
        }
    }
    // Keep two pixels free at the top and bottom and three at the sides, for the outline.
    constexpr float kTop = 2, kBottom = kEnemyCellSide - 2.0f, kHalfWidth = kEnemyCellSide / 2 - 3.0f;
    float scale = kEnemyScale;
    // The lower bound of 1 keeps a tiny or empty model from dividing by zero. In a 64-pixel cell
    // 60 rows are usable, so a family reaching 45 up and 5 down gets at most 60 / 50 = 1.2.
    scale = std::min(scale, (kBottom - kTop) / std::max(1.0f, most.up + most.down));
    scale = std::min(scale, kHalfWidth / std::max(1.0f, std::max(most.left, most.right)));
    // For 30 up and 10 down at scale 1.25, the ground line may lie between 39.5 and 49.5 in a
    // 64-pixel cell, so the usual 57 is lifted to 49.5.
    const float originY = std::clamp(kEnemyOriginY, kTop + most.up * scale, kBottom - most.down * scale);
    return {scale, originY};
}

// Each family has its own once flag: threads that need the same family wait for a single
// measurement, while other families can be measured meanwhile. After that the fit is only read,
// and the reference stays valid. The family must be a valid index into both arrays.
const FamilyFit& FamilyFitOf(int family)
{
    static std::once_flag once[kEnemyFamilyCount];
    static FamilyFit fits[kEnemyFamilyCount];
    std::call_once(once[family], [family] { fits[family] = FitFamily(family); });
    return fits[family];
}

}  // namespace

void DrawEnemy(CImage& image, const PixelRect& cell, int kind, const EnemyFrame& frame, int facing)
{
    EnemyBuild build = BuildEnemy(kind, frame);
    const FamilyFit& fit = FamilyFitOf(FamilyOfKind(kind));
    build.view.scale = fit.scale;
    build.view.originY = fit.originY;
    // Builders give the shadow in unscaled units, so this has to follow the fitted scale above.
    build.view.shadowRadiusX *= build.view.scale;
    build.view.shadowRadiusY *= build.view.scale;
    // A sleeping enemy is drawn the same whatever its facing; a three-quarter view reads best.
    build.view.facingDegrees = FacingDegrees(frame.pose == EnemyPose::Sleep ? 3 : facing);
    // The palette is this call's own, so the changes below don't reach other sprites.
    ModelPalette palette = EnemyPalette(kind);
    if (build.glossy) {
        palette[kMain].glossy = true;
    }
    // Taking the smaller alpha makes eyes and metal fade with the body, yet a material that is
    // already more see-through keeps its own value.
    for (ModelMaterial& material : palette) {
        material.alpha = std::min(material.alpha, build.bodyAlpha);
    }
    RenderModel(build.model, palette, build.view, image, cell);
}
