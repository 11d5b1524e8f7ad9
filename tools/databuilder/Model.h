// A sprite model: ellipsoids, boxes and flat plates placed through a transform stack, plus
// pixel decals (eyes, mouths) pinned to its surface. Characters and objects are built as models
// in their own frame (x right, y forward, z up, ground at z = 0, one unit = one pixel) and the
// renderer turns them to a facing and draws them as outlined pixel art.
#pragma once

#include <vector>

#include "Geometry.h"

enum class ShapeKind { Ellipsoid, Box, Plate };

struct ModelShape {
    ShapeKind kind = ShapeKind::Ellipsoid;
    Vec3 centre;
    // Columns: the half-extent axes of an ellipsoid or box; for a plate the u and v axes.
    Mat3 axes;
    std::vector<Vec2> polygon;  // a plate's outline in (u, v) units
    int material = 0;
    int group = 0;  // no line is drawn between shapes of one group
};

// A small picture stamped where a surface point faces the viewer. Characters of a row:
// '.' nothing, 'K' near black, 'W' white, 'o' 's' 'c' 'l' 'h' the decal material's outline,
// shadow, base, light and highlight.
struct DecalPattern {
    const char* rows;        // rows separated by '/'
    const char* narrowRows;  // used when the surface is seen from the side; null: rows
};

struct ModelDecal {
    Vec3 position;
    Vec3 normal;
    const DecalPattern* pattern = nullptr;
    int material = 0;
    bool mirrored = false;
};

class CModel {
public:
    void Push();
    void Pop();
    void Translate(Vec3 offset);
    void Rotate(const Mat3& rotation);
    void RotateX(float degrees) { Rotate(Mat3::RotationX(degrees)); }
    void RotateY(float degrees) { Rotate(Mat3::RotationY(degrees)); }
    void RotateZ(float degrees) { Rotate(Mat3::RotationZ(degrees)); }
    void Scale(Vec3 factors);

    // Shapes added between BeginGroup and EndGroup share a group; otherwise each is its own.
    void BeginGroup();
    void EndGroup();

    void Ellipsoid(Vec3 centre, Vec3 radii, int material);
    void Sphere(Vec3 centre, float radius, int material) { Ellipsoid(centre, {radius, radius, radius}, material); }
    // A tapered round limb from a to b, as a chain of spheres in one group.
    void Limb(Vec3 a, Vec3 b, float radiusA, float radiusB, int material);
    void Box(Vec3 centre, Vec3 halfExtents, int material);
    // A flat shape: polygon points p become origin + p.x * u + p.y * v.
    void Plate(Vec3 origin, Vec3 u, Vec3 v, std::vector<Vec2> polygon, int material);
    void Decal(Vec3 position, Vec3 normal, const DecalPattern& pattern, int material, bool mirrored = false);

    // Transforms a point or direction of the current frame into the model frame.
    Vec3 ToModel(Vec3 point) const;
    Vec3 DirectionToModel(Vec3 direction) const;

    const std::vector<ModelShape>& Shapes() const { return m_shapes; }
    const std::vector<ModelDecal>& Decals() const { return m_decals; }

private:
    struct Frame {
        Mat3 linear;
        Vec3 offset;
    };

    int NextGroup();

    Frame m_frame;
    std::vector<Frame> m_stack;
    std::vector<ModelShape> m_shapes;
    std::vector<ModelDecal> m_decals;
    int m_groupCount = 0;
    int m_openGroup = -1;
};
