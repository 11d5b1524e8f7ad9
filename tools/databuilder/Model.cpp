/*
 * Collects shapes and decals in model space, applying the current frame to each one as it is
 * added, so later changes to the frame leave earlier shapes where they are. Push and Pop save and
 * restore that frame around a part, and group numbers tell which shapes belong together.
 */
#include "Model.h"

#include <algorithm>
#include <cmath>

void CModel::Push()
{
    m_stack.push_back(m_frame);
}

void CModel::Pop()
{
    // A Pop without a matching Push leaves the frame as it is.
    if (!m_stack.empty()) {
        m_frame = m_stack.back();
        m_stack.pop_back();
    }
}

void CModel::Translate(Vec3 offset)
{
    // The offset is measured in the current frame: after a scale of 2, moving by 1 shifts the
    // model by 2.
    m_frame.offset = m_frame.offset + m_frame.linear * offset;
}

void CModel::Rotate(const Mat3& rotation)
{
    m_frame.linear = m_frame.linear * rotation;
}

void CModel::Scale(Vec3 factors)
{
    m_frame.linear = m_frame.linear * Mat3::Scaling(factors);
}

void CModel::BeginGroup()
{
    // Groups do not nest; a second call simply starts a new number.
    m_openGroup = m_groupCount++;
}

void CModel::EndGroup()
{
    m_openGroup = -1;
}

int CModel::NextGroup()
{
    return m_openGroup >= 0 ? m_openGroup : m_groupCount++;
}

Vec3 CModel::ToModel(Vec3 point) const
{
    return m_frame.linear * point + m_frame.offset;
}

Vec3 CModel::DirectionToModel(Vec3 direction) const
{
    // The frame's offset is left out, since a direction has no position.
    return Normalize(m_frame.linear * direction);
}

void CModel::Ellipsoid(Vec3 centre, Vec3 radii, int material)
{
    ModelShape shape;
    shape.kind = ShapeKind::Ellipsoid;
    shape.centre = ToModel(centre);
    shape.axes = m_frame.linear * Mat3::Scaling(radii);
    shape.material = material;
    shape.group = NextGroup();
    m_shapes.push_back(std::move(shape));
}

void CModel::Limb(Vec3 a, Vec3 b, float radiusA, float radiusB, int material)
{
    const float length = Length(b - a);
    // Spheres sit closer together on thin limbs, but never under 0.35 apart. The arrow tip, length
    // 5 with radii 1.8 and 0.2, gives 5 / 0.35, rounded up to 15 steps and 16 spheres.
    const float step = std::max(0.35f, std::min(radiusA, radiusB) * 0.45f);
    // At least one step, so a limb of length zero does not divide by zero below.
    const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
    const int group = NextGroup();
    for (int i = 0; i <= count; ++i) {
        const float t = static_cast<float>(i) / count;
        const float radius = radiusA + (radiusB - radiusA) * t;
        ModelShape shape;
        shape.kind = ShapeKind::Ellipsoid;
        shape.centre = ToModel(Lerp(a, b, t));
        shape.axes = m_frame.linear * Mat3::Scaling({radius, radius, radius});
        shape.material = material;
        shape.group = group;
        m_shapes.push_back(std::move(shape));
    }
}

void CModel::Box(Vec3 centre, Vec3 halfExtents, int material)
{
    ModelShape shape;
    shape.kind = ShapeKind::Box;
    shape.centre = ToModel(centre);
    shape.axes = m_frame.linear * Mat3::Scaling(halfExtents);
    shape.material = material;
    shape.group = NextGroup();
    m_shapes.push_back(std::move(shape));
}

void CModel::Plate(Vec3 origin, Vec3 u, Vec3 v, std::vector<Vec2> polygon, int material)
{
    ModelShape shape;
    shape.kind = ShapeKind::Plate;
    shape.centre = ToModel(origin);
    // A plate has no thickness, so the third column is zero and the matrix cannot be inverted.
    shape.axes = Mat3::Columns(m_frame.linear * u, m_frame.linear * v, {0, 0, 0});
    shape.polygon = std::move(polygon);
    shape.material = material;
    shape.group = NextGroup();
    m_shapes.push_back(std::move(shape));
}

void CModel::Decal(Vec3 position, Vec3 normal, const DecalPattern& pattern, int material, bool mirrored)
{
    m_decals.push_back({ToModel(position), DirectionToModel(normal), &pattern, material, mirrored});
}
