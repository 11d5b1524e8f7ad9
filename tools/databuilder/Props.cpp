/*
 * Builds held and worn props by adding boxes, limbs, plates and ellipsoids to the caller's model.
 * Props that turn or move the frame do so between Push and Pop, so the caller's frame comes back
 * unchanged; the bow, hats, crown and horns add their shapes straight into the current frame.
 * Sizes follow a length, size or radius argument, but the weapons' thicknesses are fixed, so a
 * longer weapon is not a thicker one.
 */
#include "Props.h"

#include <cmath>

void AddSword(CModel& m, float length, int blade, int hilt, float restAngle)
{
    m.Push();
    m.RotateX(restAngle);
    m.Box({0, 0, -1.2f}, {2.6f, 0.9f, 0.7f}, hilt);
    m.Box({0, 0, -1.4f - length / 2}, {1.1f, 0.45f, length / 2}, blade);
    m.Pop();
}

void AddAxe(CModel& m, float length, int head, int shaft)
{
    m.Push();
    m.RotateX(80);
    m.Limb({0, 0, 3}, {0, 0, -length}, 0.9f, 0.9f, shaft);
    // The outline lies in the x-z plane around a point 2 short of the shaft's end, with the edge
    // reaching 6.5 out along x. For length 20 it is centred at z -18 and spans -23.5 to -11.5.
    m.Plate({0, 0, -length + 2}, {1, 0, 0}, {0, 0, 1},
            {{0, -3}, {4, -5.5f}, {6.5f, -2}, {6.5f, 4}, {4, 6.5f}, {0, 3}}, head);
    m.Box({0.6f, 0, -length + 2.2f}, {1.2f, 1.0f, 3.0f}, head);
    m.Pop();
}

void AddClub(CModel& m, float length, int material)
{
    m.Push();
    m.RotateX(80);
    m.Limb({0, 0, 2}, {0, 0, -length}, 1.0f, 2.6f, material);
    m.Pop();
}

void AddSpear(CModel& m, float length, int tip, int shaft)
{
    m.Push();
    m.RotateX(80);
    // The butt reaches behind the hand: length 20 runs from z 7 to -20, and the tip adds 4 more.
    m.Limb({0, 0, length * 0.35f}, {0, 0, -length}, 0.7f, 0.7f, shaft);
    m.Limb({0, 0, -length}, {0, 0, -length - 4}, 1.5f, 0.2f, tip);
    m.Pop();
}

void AddScythe(CModel& m, float length, int blade, int shaft)
{
    m.Push();
    m.RotateX(10);
    m.Limb({0, 0, length * 0.3f}, {0, 0, -length * 0.1f}, 0.8f, 0.8f, shaft);
    // The long part runs towards +z, the opposite way to the other weapons here, and the blade is
    // fixed at that end.
    m.Limb({0, 0, -length * 0.1f}, {0, 0, length}, 0.8f, 0.8f, shaft);
    m.Plate({0, 0, length}, {0, 1, 0}, {0, 0, 1},
            {{0, 1.2f}, {5, 1.8f}, {10, 0}, {14, -4}, {9, -1.5f}, {4, -1}, {0, -1.2f}}, blade);
    m.Pop();
}

void AddWand(CModel& m, float length, int shaft, int gem)
{
    m.Push();
    m.RotateX(80);
    m.Limb({0, 0, 3}, {0, 0, -length}, 0.85f, 0.85f, shaft);
    m.Sphere({0, 0, -length - 1.5f}, 2.0f, gem);
    m.Pop();
}

void AddBow(CModel& m, float size, bool drawn, int wood, int string, int arrowHead)
{
    // The hand frame's -z points where the arm points (ahead); y is up when the arm is held out.
    auto limbPoint = [size](float a) { return Vec3{0, std::sin(a) * size, 1.5f - std::cos(a) * size * 0.35f}; };
    const int steps = 8;
    for (int i = 0; i < steps; ++i) {
        // The angle runs from -1.1 to 1.1 radians in eight steps of 0.275, and the string below
        // must use the same end angles to meet the tips.
        const float a0 = (i / static_cast<float>(steps) - 0.5f) * 2.2f;
        const float a1 = ((i + 1) / static_cast<float>(steps) - 0.5f) * 2.2f;
        m.Limb(limbPoint(a0), limbPoint(a1), 0.9f, 0.9f, wood);
    }
    // At rest the string bends at z 0, close to the line between the tips; for size 10 they lie at
    // about z -0.09. Drawn, the bend moves back to z 7.
    const Vec3 pull{0, 0, drawn ? size * 0.7f : 0.0f};
    m.Limb(limbPoint(-1.1f), pull, 0.3f, 0.3f, string);
    m.Limb(pull, limbPoint(1.1f), 0.3f, 0.3f, string);
    if (drawn) {
        m.Limb(pull, {0, 0, -size * 0.6f}, 0.45f, 0.45f, wood);
        m.Sphere({0, 0, -size * 0.66f}, 0.9f, arrowHead);
    }
}

void AddRoundShield(CModel& m, float radius, int face, int rim, bool facingOut)
{
    m.Push();
    m.Translate({-1.8f, 1.0f, 1.0f});
    if (facingOut) {
        m.RotateZ(-90);
    }
    m.Ellipsoid({0, 0, 0}, {1.0f, radius, radius * 1.1f}, rim);
    m.Ellipsoid({-0.5f, 0, 0}, {0.9f, radius * 0.8f, radius * 0.9f}, face);
    m.Sphere({-1.2f, 0, 0}, radius * 0.22f, rim);
    m.Pop();
}

void AddTopHat(CModel& m, float z, float size, int material, int band)
{
    m.Ellipsoid({0, 0, z}, {size * 1.1f, size * 1.1f, size * 0.18f}, material);
    m.Box({0, 0, z + size * 0.75f}, {size * 0.62f, size * 0.62f, size * 0.75f}, material);
    // Slightly wider than the hat's body, or the band would be hidden inside it.
    m.Box({0, 0, z + size * 0.35f}, {size * 0.66f, size * 0.66f, size * 0.18f}, band);
}

void AddPointedHat(CModel& m, float z, float size, float tilt, int material, int band)
{
    m.Ellipsoid({0, 0, z}, {size * 1.5f, size * 1.5f, size * 0.2f}, material);
    m.Ellipsoid({0, 0, z + size * 0.25f}, {size * 0.78f, size * 0.78f, size * 0.22f}, band);
    m.Limb({0, 0, z + size * 0.2f}, {0, -tilt, z + size * 2.0f}, size * 0.75f, size * 0.12f, material);
}

void AddCrown(CModel& m, float z, float size, int material)
{
    m.Ellipsoid({0, 0, z}, {size, size, size * 0.35f}, material);
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2 * kPi / 5;
        m.Limb({std::sin(a) * size * 0.8f, std::cos(a) * size * 0.8f, z},
               {std::sin(a) * size * 0.9f, std::cos(a) * size * 0.9f, z + size * 0.8f}, size * 0.3f, size * 0.12f, material);
    }
}

void AddHorns(CModel& m, Vec3 root, float length, float curl, int material)
{
    for (const int side : {-1, 1}) {
        const Vec3 base{side * root.x, root.y, root.z};
        const Vec3 mid = base + Vec3{side * length * 0.45f, -curl * 0.3f, length * 0.5f};
        // With length 10 and curl 2 the tip is 0.5 further out, 2 along y and 4.5 higher than the
        // middle. A curl above 3 makes the tip turn inwards.
        const Vec3 tip = mid + Vec3{side * length * (0.15f - curl * 0.05f), curl, length * 0.45f};
        m.BeginGroup();
        m.Limb(base, mid, length * 0.22f, length * 0.15f, material);
        m.Limb(mid, tip, length * 0.15f, length * 0.04f, material);
        m.EndGroup();
    }
}
