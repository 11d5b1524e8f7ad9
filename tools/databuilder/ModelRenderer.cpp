/*
 * Turns a model's shapes into a small shaded picture through a depth buffer and blends it into a
 * cell of the target image. RenderModel makes fresh Buffers for each draw, and the two rasterisers
 * fill them through StoreSample, which keeps the nearest surface at each pixel. Colours are picked
 * only once the shapes are all in, because the lines between parts need the final depths; decals,
 * the silhouette line, the shadow and the blend into the target follow in that order. MeasureModel
 * uses the same projection, so its extents match what is drawn.
 */
#include "ModelRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Light from the top left of the screen and a little from the viewer, in view space
// (x right, y up, z towards the viewer).
const Vec3 kLight = Normalize({-0.50f, 0.62f, 0.60f});

// Below any real depth, so the first sample on a pixel passes the test in StoreSample.
constexpr float kNoDepth = -std::numeric_limits<float>::infinity();
// A nearer part at least this much in front of its neighbour pixel gets a line drawn behind it.
constexpr float kOverlapLineDepth = 2.2f;

// One entry per cell pixel, row by row from the top, at index y * width + x. A material of -1
// marks a pixel that no shape has reached, so shapes need material numbers of 0 or more.
struct Buffers {
    int width;
    int height;
    std::vector<float> depth;
    std::vector<Vec3> normal;
    std::vector<int> material;
    std::vector<int> group;

    Buffers(int w, int h)
        : width(w), height(h), depth(w * h, kNoDepth), normal(w * h), material(w * h, -1), group(w * h, -1)
    {
    }
    // Tests the range before indexing, so callers may pass neighbours that lie outside the cell;
    // those count as not covered.
    bool Covered(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && material[y * width + x] >= 0; }
};

// Links view space, where y grows upwards, to cell pixels, where y grows downwards. The scale is
// part of toView, so view units are pixels, depth included.
struct Projection {
    Mat3 toView;  // model frame to view space
    float originX;
    float originY;

    // View coordinates of a pixel's centre: with originX 32, column 32 lies at 0.5 and column 31
    // at -0.5.
    float PixelX(int i) const { return i + 0.5f - originX; }
    float PixelY(int j) const { return originY - (j + 0.5f); }
};

Projection MakeProjection(const ModelView& view)
{
    // At 30 degrees, a step of 1 along the ground's y rises 0.5 on screen and recedes 0.87, while
    // a step of 1 in height rises 0.87 and comes 0.5 nearer.
    const float e = Radians(view.elevationDegrees);
    // World to view: x stays, y (up on screen) mixes height and depth, z points to the viewer.
    const Mat3 worldToView = Mat3::Columns({1, 0, 0}, {0, std::sin(e), -std::cos(e)}, {0, std::cos(e), std::sin(e)});
    const Mat3 facing = Mat3::RotationZ(view.facingDegrees);
    const Mat3 scale = Mat3::Scaling({view.scale, view.scale, view.scale});
    // The product works from right to left: the model is scaled, turned about its vertical axis,
    // then tilted into the view.
    return {worldToView * facing * scale, view.originX, view.originY};
}

// The depth test for both rasterisers. A larger depth is nearer the viewer, and an equal one
// leaves the earlier shape in place. The normal may have any length, but x and y must already lie
// inside the buffers, which the clamping in BoundsAround ensures.
void StoreSample(Buffers& buffers, int x, int y, float depth, Vec3 normal, const ModelShape& shape)
{
    const int index = y * buffers.width + x;
    if (depth > buffers.depth[index]) {
        buffers.depth[index] = depth;
        buffers.normal[index] = Normalize(normal);
        buffers.material[index] = shape.material;
        buffers.group[index] = shape.group;
    }
}

// Inclusive at both ends; x1 below x0 or y1 below y0 means there is nothing to draw.
struct PixelBounds {
    int x0, y0, x1, y1;
};

// The extents are half sizes in view units, and one pixel is added on each side as a margin. A
// shape wholly outside the cell gets an empty range: in a cell 64 wide, one spanning columns 90 to
// 110 gets x0 = 89 and x1 = 63.
PixelBounds BoundsAround(const Projection& p, Vec3 centre, float extentX, float extentY, const Buffers& b)
{
    const float px = centre.x + p.originX, py = p.originY - centre.y;
    return {std::max(0, static_cast<int>(std::floor(px - extentX)) - 1),
            std::max(0, static_cast<int>(std::floor(py - extentY)) - 1),
            std::min(b.width - 1, static_cast<int>(std::ceil(px + extentX)) + 1),
            std::min(b.height - 1, static_cast<int>(std::ceil(py + extentY)) + 1)};
}

// Casts one ray per pixel along view z, worked out in the shape's own space, where an ellipsoid is
// the unit sphere and a box the cube from -1 to 1. That takes the inverse of the axes, so a shape
// whose axes have none, such as one without thickness, is not drawn.
void RasteriseSolid(const ModelShape& shape, const Projection& p, Buffers& buffers)
{
    const Vec3 centre = p.toView * shape.centre;
    const Mat3 axes = p.toView * shape.axes;
    Mat3 inverse;
    if (!Inverse(axes, inverse)) {
        return;
    }
    // Normals need the inverse transpose: under uneven scaling the plain axes would tilt them off
    // the surface.
    const Mat3 normalMatrix = Transpose(inverse);
    // Half the size along one view axis. A row of (3, 4, 0) gives 7 for a box, whose corners reach
    // the full sum, and 5 for an ellipsoid.
    auto rowExtent = [&](int row) {
        if (shape.kind == ShapeKind::Box) {
            return std::fabs(axes.m[row][0]) + std::fabs(axes.m[row][1]) + std::fabs(axes.m[row][2]);
        }
        return std::sqrt(axes.m[row][0] * axes.m[row][0] + axes.m[row][1] * axes.m[row][1] +
                         axes.m[row][2] * axes.m[row][2]);
    };
    const PixelBounds bounds = BoundsAround(p, centre, rowExtent(0), rowExtent(1), buffers);
    // The step in local space for one unit of view z. It is left unnormalised, which makes the ray
    // parameter equal to view depth and so comparable between shapes.
    const Vec3 w = inverse.Column(2);
    const float ww = Dot(w, w);
    for (int y = bounds.y0; y <= bounds.y1; ++y) {
        for (int x = bounds.x0; x <= bounds.x1; ++x) {
            // The point where the pixel's ray has view depth 0, in local space.
            const Vec3 u0 = inverse * Vec3{p.PixelX(x) - centre.x, p.PixelY(y) - centre.y, -centre.z};
            if (shape.kind == ShapeKind::Ellipsoid) {
                const float b = Dot(u0, w);
                // From |u0 + w * t| = 1, a quadratic in t; a negative disc means that the ray
                // passes the ellipsoid by.
                const float disc = b * b - ww * (Dot(u0, u0) - 1);
                if (disc < 0) {
                    continue;
                }
                // The larger root is the side facing the viewer. For a sphere of radius 10 centred
                // at depth 5, the middle ray has b = -0.05, ww = 0.01 and disc = 0.01, so t = 15.
                const float t = (-b + std::sqrt(disc)) / ww;
                StoreSample(buffers, x, y, t, normalMatrix * (u0 + w * t), shape);
                continue;
            }
            // Box: the ray leaves the slabs of the unit cube at the smallest exit.
            float tEnter = -1e9f, tExit = 1e9f;
            int exitAxis = 0;
            float exitSign = 1;
            bool miss = false;
            const float o[3] = {u0.x, u0.y, u0.z}, d[3] = {w.x, w.y, w.z};
            for (int k = 0; k < 3 && !miss; ++k) {
                // A ray parallel to this pair of faces never crosses them: it runs between them,
                // and the other axes decide, or it misses the box. The skip also avoids a division
                // by nearly zero.
                if (std::fabs(d[k]) < 1e-8f) {
                    miss = std::fabs(o[k]) > 1;
                    continue;
                }
                const float ta = (-1 - o[k]) / d[k], tb = (1 - o[k]) / d[k];
                tEnter = std::max(tEnter, std::min(ta, tb));
                // Depth grows towards the viewer, so the exit face is the visible one. With o =
                // -0.5 and d = 0.25 the two faces lie at -2 and 6, and the ray leaves at 6 through
                // the positive face.
                if (std::max(ta, tb) < tExit) {
                    tExit = std::max(ta, tb);
                    exitAxis = k;
                    exitSign = d[k] > 0 ? 1.0f : -1.0f;
                }
            }
            // Entering one slab after leaving another means that the ray passes beside the box.
            if (miss || tEnter > tExit) {
                continue;
            }
            Vec3 local{0, 0, 0};
            (exitAxis == 0 ? local.x : exitAxis == 1 ? local.y : local.z) = exitSign;
            StoreSample(buffers, x, y, tExit, normalMatrix * local, shape);
        }
    }
}

// Even-odd test along a line towards larger x: each edge it crosses flips the result. The uneven
// comparison skips level edges, so the division never meets a zero divisor, and a corner where the
// outline passes through height r counts as one crossing, not two.
bool InsidePolygon(const std::vector<Vec2>& polygon, float s, float r)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > r) != (b.y > r) && s < (b.x - a.x) * (r - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Draws a flat polygon lying in the plane of the shape's first two axes; the third is not used.
// Each pixel is carried back into plane coordinates and tested there.
void RasterisePlate(const ModelShape& shape, const Projection& p, Buffers& buffers)
{
    if (shape.polygon.size() < 3) {
        return;
    }
    const Vec3 origin = p.toView * shape.centre;
    const Vec3 u = p.toView * shape.axes.Column(0), v = p.toView * shape.axes.Column(1);
    const float det = u.x * v.y - u.y * v.x;
    // Measured against the axis lengths, so the cut does not depend on size. For perpendicular
    // axes it drops plates within about 3 degrees of edge-on, where dividing by det would give
    // huge coordinates.
    if (std::fabs(det) < 0.05f * Length(u) * Length(v)) {
        return;  // seen edge-on
    }
    Vec3 normal = Normalize(Cross(u, v));
    // A plate shows both faces, so its normal is turned towards the viewer for the shading.
    if (normal.z < 0) {
        normal = normal * -1.0f;
    }
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vec2 q : shape.polygon) {
        const Vec3 point = origin + u * q.x + v * q.y;
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const Vec3 mid{(minX + maxX) / 2, (minY + maxY) / 2, 0};
    const PixelBounds bounds = BoundsAround(p, mid, (maxX - minX) / 2, (maxY - minY) / 2, buffers);
    for (int y = bounds.y0; y <= bounds.y1; ++y) {
        for (int x = bounds.x0; x <= bounds.x1; ++x) {
            const float dx = p.PixelX(x) - origin.x, dy = p.PixelY(y) - origin.y;
            // Solves dx = u.x * s + v.x * r and dy = u.y * s + v.y * r by Cramer's rule. With u =
            // (2, 0), v = (0, 4) and an offset of (1, 1), det is 8, s is 0.5 and r is 0.25.
            const float s = (dx * v.y - dy * v.x) / det;
            const float r = (u.x * dy - u.y * dx) / det;
            if (InsidePolygon(shape.polygon, s, r)) {
                StoreSample(buffers, x, y, origin.z + u.z * s + v.z * r, normal, shape);
            }
        }
    }
}

// Picks a ramp step from the cosine between normal and light, giving hard bands instead of a
// gradient. A surface squarely facing the viewer scores about 0.60 and gets the light step; one
// facing right scores about -0.50 and gets the shadow step.
Rgba ShadedColour(const ModelMaterial& material, Vec3 normal)
{
    if (material.emissive) {
        return material.ramp[kRampBase];
    }
    const float d = Dot(normal, kLight);
    if (d > 0.80f) {
        return material.ramp[material.glossy ? kRampHighlight : kRampLight];
    }
    if (d > 0.42f) {
        return material.ramp[kRampLight];
    }
    if (d > -0.10f) {
        return material.ramp[kRampBase];
    }
    return material.ramp[kRampShadow];
}

Rgba OutlineOf(const ModelMaterial& material)
{
    return material.ramp[kRampOutline];
}

// K and W are fixed colours, while the lower-case letters follow the decal's material, so one
// pattern can serve many materials.
Rgba DecalColour(char code, const ModelMaterial& material)
{
    switch (code) {
    case 'K': return Hex(0x140f1c);
    case 'W': return Hex(0xffffff);
    case 'o': return material.ramp[kRampOutline];
    case 's': return material.ramp[kRampShadow];
    case 'c': return material.ramp[kRampBase];
    case 'l': return material.ramp[kRampLight];
    case 'h': return material.ramp[kRampHighlight];
    default: return kClear;
    }
}

// Paints a flat pattern, upright on the screen and not bent to the surface, around one point of
// the model. It changes only the colours, so the depth and coverage used by the later steps stay
// as the shapes left them.
void StampDecal(const ModelDecal& decal, const ModelPalette& palette, const Projection& p, const Buffers& buffers,
                std::vector<Rgba>& colours, int pixel)
{
    const Vec3 position = p.toView * decal.position;
    const Vec3 normal = Normalize(p.toView * decal.normal);
    // Drops decals turned more than about 78 degrees away from the viewer.
    if (normal.z < 0.2f) {
        return;
    }
    const int cx = static_cast<int>(std::floor(position.x + p.originX));
    const int cy = static_cast<int>(std::floor(p.originY - position.y));
    // Depth is sampled at pixel centres, so the stored surface can be a little nearer than an
    // anchor lying on it. The margin keeps such a decal and grows with the enlargement.
    if (!buffers.Covered(cx, cy) || buffers.depth[cy * buffers.width + cx] > position.z + 1.6f * pixel) {
        return;  // hidden behind another part
    }
    const char* rows = decal.pattern->rows;
    // Past about 46 degrees to the side the surface is strongly foreshortened, so the narrow
    // pattern is used if there is one.
    if (std::fabs(normal.x) > 0.72f && decal.pattern->narrowRows != nullptr) {
        rows = decal.pattern->narrowRows;
    }
    // A first pass finds the size: '/' separates rows and the longest row sets the width, so
    // "abc/de" is 3 wide and 2 high.
    int width = 0, height = 1;
    for (int i = 0, run = 0; rows[i] != '\0'; ++i) {
        run = rows[i] == '/' ? 0 : run + 1;
        width = std::max(width, run);
        height += rows[i] == '/';
    }
    const ModelMaterial& material = palette[decal.material];
    int row = 0, column = 0;
    for (int i = 0; rows[i] != '\0'; ++i) {
        if (rows[i] == '/') {
            ++row;
            column = 0;
            continue;
        }
        const int dx = decal.mirrored ? width - 1 - column : column;
        // Advanced whatever the colour turns out to be, so a character that paints nothing still
        // takes up its column.
        ++column;
        const Rgba colour = DecalColour(rows[i], material);
        for (int sy = 0; sy < pixel && colour.a != 0; ++sy) {
            for (int sx = 0; sx < pixel; ++sx) {
                // Centres the pattern with whole halves: 3 columns land at -1, 0 and 1, and 4
                // columns at -2 to 1, each times the enlargement. Only covered pixels are painted,
                // so a decal never widens the silhouette.
                const int x = cx + (dx - width / 2) * pixel + sx, y = cy + (row - height / 2) * pixel + sy;
                if (buffers.Covered(x, y)) {
                    colours[y * buffers.width + x] = colour;
                }
            }
        }
    }
}

}  // namespace

// The base colour's alpha is also kept on its own, as a ceiling that RenderModel applies in its
// final blend.
ModelMaterial MakeMaterial(Rgba base, bool glossy)
{
    ModelMaterial material;
    material.ramp = MakeRamp(base);
    material.glossy = glossy;
    material.alpha = base.a;
    return material;
}

// The full ramp is still needed, because the lines round an emissive part take their colour from
// it.
ModelMaterial MakeEmissive(Rgba colour)
{
    ModelMaterial material = MakeMaterial(colour);
    material.emissive = true;
    return material;
}

// Extents start at 0, so the origin is always inside them and none is negative. The view's originX
// and originY play no part, and neither decals, the shadow nor the one-pixel silhouette line are
// counted, so a cell sized from the result needs extra room for them.
ModelExtent MeasureModel(const CModel& model, const ModelView& view)
{
    const Projection projection = MakeProjection(view);
    ModelExtent extent;
    // A shape at x = -3 with half width 5 spans -8 to 2, so left becomes at least 8 and right at
    // least 2.
    auto include = [&](float x, float y, float ex, float ey) {
        extent.left = std::max(extent.left, ex - x);
        extent.right = std::max(extent.right, x + ex);
        extent.up = std::max(extent.up, y + ey);
        extent.down = std::max(extent.down, ey - y);
    };
    for (const ModelShape& shape : model.Shapes()) {
        const Mat3 axes = projection.toView * shape.axes;
        if (shape.kind == ShapeKind::Plate) {
            const Vec3 origin = projection.toView * shape.centre;
            for (const Vec2 q : shape.polygon) {
                const Vec3 point = origin + axes.Column(0) * q.x + axes.Column(1) * q.y;
                include(point.x, point.y, 0, 0);
            }
            continue;
        }
        const Vec3 centre = projection.toView * shape.centre;
        // The same half sizes as rowExtent in RasteriseSolid; change both together, or shapes will
        // outgrow their measured extent.
        auto extentOf = [&](int row) {
            const float a = axes.m[row][0], b = axes.m[row][1], c = axes.m[row][2];
            return shape.kind == ShapeKind::Box ? std::fabs(a) + std::fabs(b) + std::fabs(c) : std::sqrt(a * a + b * b + c * c);
        };
        include(centre.x, centre.y, extentOf(0), extentOf(1));
    }
    return extent;
}

// The target is touched only by the blending loops at the end. Material numbers of shapes and
// decals index the palette directly, so it must hold an entry for each one used.
void RenderModel(const CModel& model, const ModelPalette& palette, const ModelView& view, CImage& target,
                 const PixelRect& cell)
{
    const Projection projection = MakeProjection(view);
    Buffers buffers(cell.width, cell.height);
    for (const ModelShape& shape : model.Shapes()) {
        if (shape.kind == ShapeKind::Plate) {
            RasterisePlate(shape, projection, buffers);
        } else {
            RasteriseSolid(shape, projection, buffers);
        }
    }

    const int w = cell.width, h = cell.height;
    std::vector<Rgba> colours(w * h, kClear);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if (buffers.material[i] < 0) {
                continue;
            }
            const ModelMaterial& material = palette[buffers.material[i]];
            Rgba colour = ShadedColour(material, buffers.normal[i]);
            if (view.outline) {
                // A line on this pixel where a nearer part of another group borders it.
                static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : kSteps) {
                    const int nx = x + step[0], ny = y + step[1];
                    if (!buffers.Covered(nx, ny)) {
                        continue;
                    }
                    const int j = ny * w + nx;
                    // The line falls on the farther part, in that part's own outline colour, and
                    // parts of one group join without a line. Next to a pixel at depth 10, another
                    // group at 13 causes a line and one at 12 does not.
                    if (buffers.group[j] != buffers.group[i] && buffers.depth[j] > buffers.depth[i] + kOverlapLineDepth) {
                        colour = OutlineOf(material);
                        break;
                    }
                }
            }
            colours[i] = colour;
        }
    }
    // Stamped after the shading, so decals also cover the lines between parts.
    for (const ModelDecal& decal : model.Decals()) {
        // Large drawings (the icons) get their decals enlarged to match.
        StampDecal(decal, palette, projection, buffers, colours, std::max(1, static_cast<int>(std::lround(view.scale))));
    }
    if (view.outline) {
        std::vector<Rgba> outlined = colours;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The silhouette line lies on free pixels around the model, so it is missing where
                // the model touches the edge of the cell.
                if (buffers.Covered(x, y)) {
                    continue;
                }
                // The outline takes the darkest step of the nearest neighbouring part.
                float nearest = kNoDepth;
                int material = -1;
                static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : kSteps) {
                    const int nx = x + step[0], ny = y + step[1];
                    if (buffers.Covered(nx, ny) && buffers.depth[ny * w + nx] > nearest) {
                        nearest = buffers.depth[ny * w + nx];
                        material = buffers.material[ny * w + nx];
                    }
                }
                if (material >= 0) {
                    outlined[y * w + x] = OutlineOf(palette[material]);
                }
            }
        }
        colours.swap(outlined);
    }

    // Blended first, so that the model lies over its shadow. The test for positive radii also
    // guards the divisions below.
    if (view.shadowRadiusX > 0 && view.shadowRadiusY > 0) {
        const Rgba shadow{12, 8, 24, view.shadowAlpha};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f - view.originX) / view.shadowRadiusX;
                const float dy = (y + 0.5f - view.originY) / view.shadowRadiusY;
                if (dx * dx + dy * dy <= 1) {
                    target.Blend(cell.x + x, cell.y + y, shadow);
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba colour = colours[y * w + x];
            if (colour.a == 0) {
                continue;
            }
            // Translucent materials (ghosts, ice) keep their alpha, outline included.
            int material = buffers.material[y * w + x];
            // A silhouette pixel has no material of its own and borrows the alpha of a covered
            // neighbour, trying right, left, below and above in turn.
            if (material < 0) {
                static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : kSteps) {
                    if (buffers.Covered(x + step[0], y + step[1])) {
                        material = buffers.material[(y + step[1]) * w + x + step[0]];
                        break;
                    }
                }
            }
            if (material >= 0) {
                // The smaller alpha wins, so a material can make a colour more translucent but
                // never more solid.
                colour.a = std::min(colour.a, palette[material].alpha);
            }
            target.Blend(cell.x + x, cell.y + y, colour);
        }
    }
}
