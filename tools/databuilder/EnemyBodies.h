// Body plans the enemy families are built from: a two-legged body posed by the motion, a
// four-legged one, wings and a coiled serpent.
#pragma once

#include <functional>
#include <vector>

#include "EnemyModel.h"
#include "Humanoid.h"
#include "Props.h"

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

