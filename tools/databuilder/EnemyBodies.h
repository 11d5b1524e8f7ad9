// Body plans the enemy families are built from: a two-legged body posed by the motion, a
// four-legged one, wings, a coiled serpent, and the props they carry (weapons and hats).
#pragma once

#include <functional>
#include <vector>

#include "EnemyModel.h"
#include "Humanoid.h"

struct BipedPlan {
    BodyBuild build;
    std::function<void(CModel&)> head;
    std::function<void(CModel&)> torso;
    std::function<void(CModel&, int side)> hand;
    bool clawAttack = false;  // both arms strike instead of the right one swinging a weapon
    float stride = 26;
};

BodyPose BipedPose(const Motion& motion, bool clawAttack, float stride = 26);
void BuildBiped(CModel& m, const BipedPlan& plan, const Motion& motion);

struct QuadrupedPlan {
    Vec3 body{5, 9, 5};  // body radii (x across, y along, z up)
    float legLength = 7;
    float legRadius = 1.8f;
    float footRadius = 2.0f;
    float legInset = 1.5f;  // legs this far in from the body's sides
    float legReach = 0.6f;  // legs at this fraction of the body's length front and back
    Vec3 headOffset{0, 11, 6};  // from the body centre
    float neckRadius = 2.5f;
    int bodyMaterial = kMain;
    int legMaterial = kMain;
    int footMaterial = kDetail;
    int neckMaterial = kMain;
    // Frames: head at its centre looking along +y; tail at the rump; back at the body centre.
    std::function<void(CModel&)> head;
    std::function<void(CModel&)> tail;
    std::function<void(CModel&)> back;
};

void BuildQuadruped(CModel& m, const QuadrupedPlan& plan, const Motion& motion);

enum class WingStyle { Bat, Feather, Insect };

// A pair of wings rooted half `rootGap` to each side of the current origin, flapped by flap
// (-1 down .. +1 up).
void AddWings(CModel& m, float rootGap, float span, float chord, float flap, WingStyle style, int material);

// A round body along a path of points (radius per point), one group.
void AddTube(CModel& m, const std::vector<Vec3>& path, const std::vector<float>& radii, int material);

// Props in a hand frame (-z along the forearm).
void AddSword(CModel& m, float length, int bladeMaterial = kMetal, int hiltMaterial = kGold);
void AddAxe(CModel& m, float length, int headMaterial = kMetal);
void AddClub(CModel& m, float length, int material = kWood);
void AddSpear(CModel& m, float length, int tipMaterial = kMetal);
void AddScythe(CModel& m, float length, int bladeMaterial = kMetal);
void AddWandProp(CModel& m, float length, int gemMaterial, bool glow);
void AddBowProp(CModel& m, bool drawn);
void AddRoundShield(CModel& m, float radius, int faceMaterial, int rimMaterial);
// Hats on a head frame, sitting at height z.
void AddTopHat(CModel& m, float z, float size, int material, int bandMaterial);
void AddPointedHat(CModel& m, float z, float size, float tilt, int material, int bandMaterial);
void AddCrown(CModel& m, float z, float size, int material);
void AddHorns(CModel& m, Vec3 root, float length, float curl, int material);
