// What the enemy families share: the pose being drawn, the motion it implies, the kind's colours
// turned into a palette, and helpers for eyes and mouths. Each family has a builder that makes
// its model for a pose (EnemyFamilies*.cpp); EnemyArt.cpp lays the poses out in the textures.
#pragma once

#include <cstdint>

#include "Model.h"
#include "ModelRenderer.h"

enum class EnemyPose { Walk, Sleep, Attack, Special, Hurt };

struct EnemyFrame {
    EnemyPose pose = EnemyPose::Walk;
    int frame = 1;  // walk 0..2 (1 standing), attack and special 0 (wind-up) and 1 (strike)
};

// Material slots of an enemy palette.
enum EnemyMaterial {
    kMain,
    kSecond,
    kAccent,
    kDetail,
    kIris,
    kMetal,
    kWhite,
    kMouth,
    kDark,
    kGold,
    kWood,
    kGlow,   // glowing eyes, in the kind's eye colour (or its accent when the eyes are dark)
    kSpark,  // magic in the kind's accent colour
    kFire,
    kEnemyMaterialCount
};

struct KindColours {
    std::uint32_t main;
    std::uint32_t second;
    std::uint32_t accent;
    std::uint32_t detail;
    std::uint32_t iris;
};

const KindColours& KindColoursOf(int kind);
ModelPalette EnemyPalette(int kind);

// How a pose moves the body, for the builders to read.
struct Motion {
    float stride = 0;  // walk: +1 left foot ahead, -1 right foot ahead
    float bob = 0;     // up and down
    float lean = 0;    // forwards (degrees)
    float raise = 0;   // arms or weapon raised (wind-up, casting) 0..1
    float strike = 0;  // arms or weapon thrust forwards 0..1
    float flap = 0;    // wings: +1 up, -1 down
    float squash = 0;  // -1 flattened .. +1 stretched
    bool mouthOpen = false;
    bool glow = false;
    bool asleep = false;
    bool hurt = false;
    bool angry = false;
};

Motion MotionOf(const EnemyFrame& frame);

enum class EyeStyle { Round, Big, Dot, Slit, Glow, Narrow };

// Two eyes on the front of an ellipsoid head (centre and radii in the current frame), `spread`
// to each side at height `height` above the centre, drawn for the pose's mood.
void AddEyes(CModel& m, Vec3 centre, Vec3 radii, float spread, float height, EyeStyle style, const Motion& motion,
             int material = kIris);
// One eye in the middle (cyclops eyes, the evil eye).
void AddSingleEye(CModel& m, Vec3 centre, Vec3 radii, float height, const Motion& motion, int material = kIris);
// A mouth on the front of the same kind of head: closed, smiling or open by the pose.
void AddMouth(CModel& m, Vec3 centre, Vec3 radii, float height, const Motion& motion, bool fangs = false);
// A point on the front of an ellipsoid at (x, z) from its centre, and the surface normal there.
Vec3 FrontPoint(Vec3 centre, Vec3 radii, float x, float z);
Vec3 FrontNormal(Vec3 radii, float x, float z);

struct EnemyBuild {
    CModel model;
    ModelView view;
    bool glossy = false;            // the main colour shines (slimes, gems, armour)
    std::uint8_t bodyAlpha = 255;   // below 255: the whole sprite is see-through (ghosts, jelly)
};

// The ground shadow under an enemy (radii before the family's scale); ry defaults to 0.4 rx.
void SetShadow(EnemyBuild& build, float rx, float ry = -1);

// tier: the kind's place in its family (0 weakest .. 3 strongest; the shopkeeper and the
// bodyguard get 4).
using FamilyBuilder = void (*)(EnemyBuild& build, const EnemyFrame& frame, int tier, int kind);

FamilyBuilder FamilyBuilderOf(int family);
int KindTier(int kind);

// Draws one enemy kind in a pose and facing into a 64-pixel cell.
void DrawEnemy(CImage& image, const PixelRect& cell, int kind, const EnemyFrame& frame, int facing);
