#include "Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "PixelOps.h"
#include "PixelProgramPass.h"
#include "SpanKernel.h"

namespace {

constexpr std::int64_t kSubpixels = 256;
// Texels from 0 within which a texture coordinate in single precision is within 1/256 of a texel of
// its exact value.
constexpr double kSinglePrecisionTexels = 65536.0;
// Vertices farther out than this are refused rather than risk overflowing the edge arithmetic.
constexpr float kCoordinateLimit = 4194304.0f;

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

std::int64_t CeilDivide(std::int64_t value, std::int64_t divisor) { return -FloorDivide(-value, divisor); }

struct SnappedPoint {
    std::int64_t x;
    std::int64_t y;
};

bool Snap(const RasterVertex& vertex, SnappedPoint& point)
{
    if (!(std::fabs(vertex.x) < kCoordinateLimit) || !(std::fabs(vertex.y) < kCoordinateLimit)) {
        return false;
    }
    point.x = std::llround(static_cast<double>(vertex.x) * kSubpixels);
    point.y = std::llround(static_cast<double>(vertex.y) * kSubpixels);
    return true;
}

std::int64_t SignedArea(const SnappedPoint& a, const SnappedPoint& b, const SnappedPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Positive area is clockwise on the screen (y down), the front face of D3D9.
bool IsCulled(D3DCULL cull, std::int64_t area)
{
    return area == 0 || (cull == D3DCULL_CCW && area < 0) || (cull == D3DCULL_CW && area > 0);
}

// The texel a coordinate falls in: floor(coordinate x size), wrapped.
int TexelIndex(double coordinate, int size)
{
    double product = coordinate * size;
    if (product >= 0.0 && product < size) {
        return static_cast<int>(product);  // truncation is the floor here
    }
    double scaled = std::floor(product);
    if (!std::isfinite(scaled)) {
        return 0;
    }
    double wrapped = std::fmod(scaled, static_cast<double>(size));
    if (wrapped < 0.0) {
        wrapped += size;
    }
    return std::min(static_cast<int>(wrapped), size - 1);
}

std::uint32_t StageArgument(DWORD argument, std::uint32_t diffuse, std::uint32_t texel)
{
    return argument == D3DTA_TEXTURE ? texel : diffuse;
}

std::uint32_t StageOperation(DWORD operation, DWORD arg1, DWORD arg2, std::uint32_t diffuse, std::uint32_t texel)
{
    switch (operation) {
    case D3DTOP_SELECTARG1:
        return StageArgument(arg1, diffuse, texel);
    case D3DTOP_SELECTARG2:
        return StageArgument(arg2, diffuse, texel);
    case D3DTOP_MODULATE:
        return pixel::Modulate(StageArgument(arg1, diffuse, texel), StageArgument(arg2, diffuse, texel));
    default:  // D3DTOP_DISABLE: stage 0 passes the diffuse colour on
        return diffuse;
    }
}

// Stage 0 of the fixed-function pipeline; `texel` is opaque white when no texture is bound.
std::uint32_t ShadeFixedFunction(const StageSetup& stage, std::uint32_t diffuse, std::uint32_t texel)
{
    std::uint32_t colour = StageOperation(stage.colourOp, stage.colourArg1, stage.colourArg2, diffuse, texel);
    std::uint32_t alpha = StageOperation(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, diffuse, texel);
    return (alpha & 0xFF000000u) | (colour & 0x00FFFFFFu);
}

std::uint32_t AlphaMask(const PixelPipeline& pipeline) { return pipeline.target->HasAlpha() ? 0 : 0xFF000000u; }

void WritePixel(const PixelPipeline& pipeline, std::uint32_t& colour, std::uint32_t* depth, std::uint32_t depthValue,
                std::uint32_t source)
{
    if (depth != nullptr) {
        if (!pixel::DepthPasses(pipeline.depthFunction, depthValue, *depth)) {
            return;
        }
        if (pipeline.depthWrite) {
            *depth = depthValue;
        }
    }
    colour = pixel::Blend(source, colour, pipeline.sourceBlend, pipeline.destinationBlend) | AlphaMask(pipeline);
}

// The pixels a draw may touch: the clip rectangle, within the depth surface when one is used.
RECT DrawableArea(const PixelPipeline& pipeline)
{
    RECT area = pipeline.clip;
    if (pipeline.depth != nullptr) {
        area.right = std::min<LONG>(area.right, static_cast<LONG>(pipeline.depth->Width()));
        area.bottom = std::min<LONG>(area.bottom, static_cast<LONG>(pipeline.depth->Height()));
    }
    return area;
}

// A diffuse channel (0..255, interpolated) as a pixel program takes it: saturated to 0..1.
float ProgramLevel(double channel) { return static_cast<float>(std::clamp(channel / 255.0, 0.0, 1.0)); }

// A diffuse colour as a pixel program takes it: red, green, blue, alpha.
void ProgramDiffuse(D3DCOLOR colour, float diffuse[4])
{
    for (int channel = 0; channel < 4; ++channel) {
        diffuse[channel] = ProgramLevel(pixel::Channel(colour, channel == 3 ? 24 : 16 - 8 * channel));
    }
}

// An attribute as a linear function of the screen position over one triangle.
struct Plane {
    double origin;
    double perX;
    double perY;
    double At(double dx, double dy) const { return origin + perX * dx + perY * dy; }
    // Then At gives the origin exactly anywhere on the triangle.
    bool IsFlat() const { return perX == 0.0 && perY == 0.0; }
};

struct TriangleGeometry {
    double x0, y0;     // vertex 0
    double e1x, e1y;   // vertex 1 - vertex 0
    double e2x, e2y;   // vertex 2 - vertex 0
    double determinant;

    Plane Make(double a0, double a1, double a2) const
    {
        double d1 = a1 - a0;
        double d2 = a2 - a0;
        return Plane{a0, (d1 * e2y - d2 * e1y) / determinant, (d2 * e1x - d1 * e2x) / determinant};
    }
};

struct TriangleAttributes {
    Plane channel[4];  // alpha, red, green, blue
    Plane u;
    Plane v;
    Plane z;
};

class CTriangleShader {
public:
    CTriangleShader(const PixelPipeline& pipeline, const RasterVertex* vertices[3], const SnappedPoint points[3])
        : m_pipeline(pipeline)
    {
        m_geometry.x0 = points[0].x / static_cast<double>(kSubpixels);
        m_geometry.y0 = points[0].y / static_cast<double>(kSubpixels);
        m_geometry.e1x = points[1].x / static_cast<double>(kSubpixels) - m_geometry.x0;
        m_geometry.e1y = points[1].y / static_cast<double>(kSubpixels) - m_geometry.y0;
        m_geometry.e2x = points[2].x / static_cast<double>(kSubpixels) - m_geometry.x0;
        m_geometry.e2y = points[2].y / static_cast<double>(kSubpixels) - m_geometry.y0;
        m_geometry.determinant = m_geometry.e1x * m_geometry.e2y - m_geometry.e2x * m_geometry.e1y;
        for (int channel = 0; channel < 4; ++channel) {
            int shift = 24 - 8 * channel;
            m_attributes.channel[channel] = m_geometry.Make(pixel::Channel(vertices[0]->diffuse, shift),
                                                            pixel::Channel(vertices[1]->diffuse, shift),
                                                            pixel::Channel(vertices[2]->diffuse, shift));
        }
        m_attributes.u = m_geometry.Make(vertices[0]->u, vertices[1]->u, vertices[2]->u);
        m_attributes.v = m_geometry.Make(vertices[0]->v, vertices[1]->v, vertices[2]->v);
        m_attributes.z = m_geometry.Make(vertices[0]->z, vertices[1]->z, vertices[2]->z);
        m_depthMax = pipeline.depth != nullptr ? pipeline.depth->DepthMax() : 0;
        // A sprite has one colour and one depth: what every pixel would compute alike is computed once.
        m_flatColour = std::all_of(std::begin(m_attributes.channel), std::end(m_attributes.channel),
                                   [](const Plane& plane) { return plane.IsFlat(); });
        if (m_flatColour) {
            ProgramDiffuse(vertices[0]->diffuse, m_flatDiffuse);
        }
        m_programTexture = pipeline.program != nullptr ? pipeline.program->SampledTexture() : nullptr;
        m_flatDepth = m_attributes.z.IsFlat();
        m_flatDepthValue = DepthValue(0.0, 0.0);
    }

    // The pixels first..last of a row.
    void ShadeRow(int y, int first, int last)
    {
        std::uint32_t* colour = m_pipeline.target->Row(static_cast<UINT>(y));
        std::uint32_t* depth = m_pipeline.depth != nullptr ? m_pipeline.depth->Row(static_cast<UINT>(y)) : nullptr;
        double dy = y - m_geometry.y0;
        for (int x = first; x <= last; ++x) {
            double dx = x - m_geometry.x0;
            double u = m_attributes.u.At(dx, dy);
            double v = m_attributes.v.At(dx, dy);
            std::uint32_t source = m_pipeline.program != nullptr ? ShadeProgram(dx, dy, u, v) : ShadeFixed(dx, dy, u, v);
            std::uint32_t depthValue = depth != nullptr && !m_flatDepth ? DepthValue(dx, dy) : m_flatDepthValue;
            WritePixel(m_pipeline, colour[x], depth != nullptr ? depth + x : nullptr, depthValue, source);
        }
    }

private:
    std::uint32_t DepthValue(double dx, double dy) const
    {
        return m_pipeline.depth != nullptr
                   ? pixel::QuantiseDepth(static_cast<float>(m_attributes.z.At(dx, dy)), m_depthMax)
                   : 0;
    }

    std::uint32_t ShadeFixed(double dx, double dy, double u, double v) const
    {
        std::uint32_t diffuse = 0;
        for (int channel = 0; channel < 4; ++channel) {
            diffuse |= pixel::RoundChannel(m_attributes.channel[channel].At(dx, dy)) << (24 - 8 * channel);
        }
        std::uint32_t texel = m_pipeline.texture != nullptr
                                  ? SamplePoint(*m_pipeline.texture, u, v)
                                  : 0xFFFFFFFFu;
        return ShadeFixedFunction(m_pipeline.stage, diffuse, texel);
    }

    // The program takes red, green, blue, alpha; the planes hold alpha, red, green, blue.
    void VaryingProgramDiffuse(double dx, double dy, float diffuse[4]) const
    {
        for (int channel = 0; channel < 4; ++channel) {
            diffuse[channel] = ProgramLevel(m_attributes.channel[(channel + 1) % 4].At(dx, dy));
        }
    }

    // A program samples at the pixel's coordinates rounded to single precision.
    std::uint32_t ShadeProgram(double dx, double dy, double u, double v) const
    {
        float varying[4];
        if (!m_flatColour) {
            VaryingProgramDiffuse(dx, dy, varying);
        }
        std::uint32_t texel = m_programTexture != nullptr
                                  ? SamplePoint(*m_programTexture, static_cast<float>(u), static_cast<float>(v))
                                  : 0xFFFFFFFFu;
        std::uint32_t source = 0;
        m_pipeline.program->ShadeSpan(m_flatColour ? m_flatDiffuse : varying, &texel, 1, &source);
        return source;
    }

    const PixelPipeline& m_pipeline;
    TriangleGeometry m_geometry{};
    TriangleAttributes m_attributes{};
    std::uint32_t m_depthMax = 0;
    bool m_flatColour = false;
    float m_flatDiffuse[4] = {};
    bool m_flatDepth = false;
    std::uint32_t m_flatDepthValue = 0;
    CSurface9* m_programTexture = nullptr;
};

// One edge as a function of the pixel column on a given row: inside where value >= bias.
struct Edge {
    std::int64_t stepX;   // change per pixel to the right
    std::int64_t bias;    // 0 on a top or left edge (pixels on it are inside), else 1
    std::int64_t ax, ay;  // start point
    std::int64_t dx, dy;  // end - start

    // value(px) = dx * (py - ay) - dy * (px - ax), in 1/256 pixel units squared.
    void NarrowRow(std::int64_t rowY, std::int64_t& first, std::int64_t& last) const
    {
        std::int64_t atColumnZero = dx * (rowY - ay) + dy * ax;
        if (stepX > 0) {
            first = std::max(first, CeilDivide(bias - atColumnZero, stepX));
        } else if (stepX < 0) {
            last = std::min(last, FloorDivide(atColumnZero - bias, -stepX));
        } else if (atColumnZero < bias) {
            last = first - 1;
        }
    }
};

Edge MakeEdge(const SnappedPoint& from, const SnappedPoint& to)
{
    Edge edge{};
    edge.ax = from.x;
    edge.ay = from.y;
    edge.dx = to.x - from.x;
    edge.dy = to.y - from.y;
    edge.stepX = -edge.dy * kSubpixels;
    bool top = edge.dy == 0 && edge.dx > 0;
    bool left = edge.dy < 0;
    edge.bias = (top || left) ? 0 : 1;
    return edge;
}

// A texture coordinate along one axis of a rectangle: c0 at screen position `start`, c1 at
// start + length, linear in between.
struct TexelSpan {
    double c0;
    double c1;
    double start;
    double length;

    double At(std::int64_t pixel) const { return c0 + (c1 - c0) * ((pixel - start) / length); }

    int Index(std::int64_t pixel, int size) const { return TexelIndex(At(pixel), size); }

    // The texel indices of `count` pixels from `first`; true when they are consecutive without
    // wrapping, in which case only indices[0] is written. When the coordinate advances exactly one
    // texel a pixel and stays well clear of texel edges, the indices run on by one (wrapping), which
    // is what computing each would give.
    bool Indices(std::int64_t first, int count, int size, int* indices) const
    {
        double head = At(first) * size;
        double fraction = head - std::floor(head);
        bool stepsOneTexel = (c1 - c0) * size / length == 1.0;
        if (stepsOneTexel && std::fabs(head) < 1e9 && fraction > 1.0 / 64 && fraction < 63.0 / 64) {
            int index = Index(first, size);
            indices[0] = index;
            if (index + count <= size) {
                return true;
            }
            for (int i = 0; i < count; ++i) {
                indices[i] = index;
                index = index + 1 == size ? 0 : index + 1;
            }
            return false;
        }
        for (int i = 0; i < count; ++i) {
            indices[i] = Index(first + i, size);
        }
        return false;
    }

    // Whether the coordinates of `count` pixels from `first`, rounded to single precision as a pixel
    // program samples them, fall in the texels Indices gives. They do when the coordinate steps
    // exactly one texel a pixel (either way) and stays clear of texel edges by 1/64, and so near 0
    // that single precision keeps it within 1/256 of a texel.
    bool SinglePrecisionSamplesAlike(std::int64_t first, int count, int size) const
    {
        double head = At(first) * size;
        double tail = At(first + count - 1) * size;
        double fraction = head - std::floor(head);
        return std::fabs((c1 - c0) * size / length) == 1.0 && std::fabs(head) < kSinglePrecisionTexels &&
               std::fabs(tail) < kSinglePrecisionTexels && fraction > 1.0 / 64 && fraction < 63.0 / 64;
    }
};

// The pixels of a rectangle: columns firstColumn..firstColumn + count - 1 of rows firstRow..endRow - 1.
struct PixelRows {
    std::int64_t firstRow;
    std::int64_t endRow;
    std::int64_t firstColumn;
    int count;
};

// A row's texels in pixel order: straight from the texture row when the columns are consecutive,
// else gathered into the scratch buffer.
class CRowTexels {
public:
    CRowTexels(const int* columns, int count, bool consecutive, std::vector<std::uint32_t>& gathered)
        : m_columns(columns), m_count(count), m_consecutive(consecutive), m_gathered(gathered)
    {
        if (!m_consecutive) {
            m_gathered.resize(static_cast<std::size_t>(count));
        }
    }

    const std::uint32_t* For(const std::uint32_t* textureRow)
    {
        if (m_consecutive) {
            return textureRow + m_columns[0];
        }
        std::uint32_t* gathered = m_gathered.data();
        for (int i = 0; i < m_count; ++i) {
            gathered[i] = textureRow[m_columns[i]];
        }
        return gathered;
    }

private:
    const int* m_columns;
    int m_count;
    bool m_consecutive;
    std::vector<std::uint32_t>& m_gathered;
};

void ShadeSpanGeneric(const PixelPipeline& pipeline, std::uint32_t diffuse, std::uint32_t depthValue,
                      std::uint32_t* colour, std::uint32_t* depth, const std::uint32_t* texels, int count)
{
    for (int i = 0; i < count; ++i) {
        std::uint32_t texel = texels != nullptr ? texels[i] : 0xFFFFFFFFu;
        std::uint32_t source = ShadeFixedFunction(pipeline.stage, diffuse, texel);
        WritePixel(pipeline, colour[i], depth != nullptr ? depth + i : nullptr, depthValue, source);
    }
}

void WriteSpan(const PixelPipeline& pipeline, std::uint32_t depthValue, std::uint32_t* colour, std::uint32_t* depth,
               const std::uint32_t* sources, int count)
{
    for (int i = 0; i < count; ++i) {
        WritePixel(pipeline, colour[i], depth != nullptr ? depth + i : nullptr, depthValue, sources[i]);
    }
}

// The rows of a rectangle of one colour and depth through the pixel program, whose texels are
// sampled as the texel indices found for the rectangle say (opaque white without a texture).
void DrawProgramRows(const PixelPipeline& pipeline, D3DCOLOR colour, std::uint32_t depthValue, CSurface9* texture,
                     CRowTexels& rowTexels, const PixelRows& area)
{
    float diffuse[4];
    ProgramDiffuse(colour, diffuse);
    std::vector<std::uint32_t>& sources = pipeline.scratch->sources;
    sources.resize(static_cast<std::size_t>(area.count));
    if (texture == nullptr) {
        const std::uint32_t white = 0xFFFFFFFFu;
        pipeline.program->ShadeSpan(diffuse, &white, 1, sources.data());
        std::fill(sources.begin(), sources.end(), sources[0]);
    }
    const std::vector<int>& rows = pipeline.scratch->rows;
    const bool fast = FastBlendApplies(pipeline);
    // The programs' colours go to the fast loop as texels under a white diffuse colour, which
    // leaves them as they are.
    const SpanConstants constants{0xFFFFFFFFu, depthValue, pipeline.depthWrite,
                                  pipeline.sourceBlend == D3DBLEND_SRCALPHA, AlphaMask(pipeline)};
    const CFastSpanShader fastShader(constants, true, pipeline.depth != nullptr);
    for (std::int64_t row = area.firstRow; row < area.endRow; ++row) {
        if (texture != nullptr) {
            const std::uint32_t* texels =
                rowTexels.For(texture->Row(static_cast<UINT>(rows[static_cast<std::size_t>(row - area.firstRow)])));
            pipeline.program->ShadeSpan(diffuse, texels, area.count, sources.data());
        }
        std::uint32_t* target = pipeline.target->Row(static_cast<UINT>(row)) + area.firstColumn;
        std::uint32_t* depth =
            pipeline.depth != nullptr ? pipeline.depth->Row(static_cast<UINT>(row)) + area.firstColumn : nullptr;
        if (fast) {
            fastShader.Shade(target, depth, sources.data(), area.count);
        } else {
            WriteSpan(pipeline, depthValue, target, depth, sources.data(), area.count);
        }
    }
}

bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

std::uint32_t SamplePoint(CSurface9& texture, double u, double v)
{
    int x = TexelIndex(u, static_cast<int>(texture.Width()));
    int y = TexelIndex(v, static_cast<int>(texture.Height()));
    return texture.Row(static_cast<UINT>(y))[x];
}

void CRasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    const RasterVertex* vertices[3] = {&a, &b, &c};
    SnappedPoint points[3];
    for (int i = 0; i < 3; ++i) {
        if (!Snap(*vertices[i], points[i])) {
            return;
        }
    }
    std::int64_t area = SignedArea(points[0], points[1], points[2]);
    if (IsCulled(m_pipeline.cull, area)) {
        return;
    }
    if (area < 0) {
        std::swap(points[1], points[2]);
        std::swap(vertices[1], vertices[2]);
    }
    Edge edges[3] = {MakeEdge(points[0], points[1]), MakeEdge(points[1], points[2]), MakeEdge(points[2], points[0])};
    RECT drawable = DrawableArea(m_pipeline);
    std::int64_t minY = std::min({points[0].y, points[1].y, points[2].y});
    std::int64_t maxY = std::max({points[0].y, points[1].y, points[2].y});
    std::int64_t firstRow = std::max<std::int64_t>(CeilDivide(minY, kSubpixels), drawable.top);
    std::int64_t lastRow = std::min<std::int64_t>(FloorDivide(maxY, kSubpixels), drawable.bottom - 1);
    CTriangleShader shader(m_pipeline, vertices, points);
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        std::int64_t first = drawable.left;
        std::int64_t last = drawable.right - 1;
        for (const Edge& edge : edges) {
            edge.NarrowRow(row * kSubpixels, first, last);
        }
        if (first <= last) {
            shader.ShadeRow(static_cast<int>(row), static_cast<int>(first), static_cast<int>(last));
        }
    }
}

void CRasterizer::DrawStripQuad(const RasterVertex quad[4])
{
    if (TryDrawRectangle(quad)) {
        return;
    }
    DrawTriangle(quad[0], quad[1], quad[2]);
    DrawTriangle(quad[1], quad[3], quad[2]);
}

// A strip quad that is an axis-aligned rectangle with one colour and one depth, u varying along x
// only and v along y only, covers exactly the pixels whose centres lie in [left, right) x [top,
// bottom) (the two triangles' top-left rules split the diagonal), so it is drawn row by row.
bool CRasterizer::TryDrawRectangle(const RasterVertex q[4])
{
    SnappedPoint p[4];
    for (int i = 0; i < 4; ++i) {
        if (!Snap(q[i], p[i])) {
            return false;
        }
    }
    bool rectangle = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[2].x && p[1].x == p[3].x;
    bool flat = q[1].diffuse == q[0].diffuse && q[2].diffuse == q[0].diffuse && q[3].diffuse == q[0].diffuse &&
                SameFloat(q[1].z, q[0].z) && SameFloat(q[2].z, q[0].z) && SameFloat(q[3].z, q[0].z);
    bool separable = SameFloat(q[2].u, q[0].u) && SameFloat(q[3].u, q[1].u) && SameFloat(q[1].v, q[0].v) &&
                     SameFloat(q[3].v, q[2].v);
    if (!rectangle || !flat || !separable) {
        return false;
    }
    if (IsCulled(m_pipeline.cull, SignedArea(p[0], p[1], p[2]))) {
        return true;
    }
    RECT area = DrawableArea(m_pipeline);
    std::int64_t firstColumn = std::max<std::int64_t>(CeilDivide(std::min(p[0].x, p[1].x), kSubpixels), area.left);
    std::int64_t endColumn = std::min<std::int64_t>(CeilDivide(std::max(p[0].x, p[1].x), kSubpixels), area.right);
    std::int64_t firstRow = std::max<std::int64_t>(CeilDivide(std::min(p[0].y, p[2].y), kSubpixels), area.top);
    std::int64_t endRow = std::min<std::int64_t>(CeilDivide(std::max(p[0].y, p[2].y), kSubpixels), area.bottom);
    if (firstColumn >= endColumn || firstRow >= endRow) {
        return true;
    }
    int count = static_cast<int>(endColumn - firstColumn);
    double left = p[0].x / static_cast<double>(kSubpixels);
    double width = (p[1].x - p[0].x) / static_cast<double>(kSubpixels);
    double top = p[0].y / static_cast<double>(kSubpixels);
    double height = (p[2].y - p[0].y) / static_cast<double>(kSubpixels);
    int rowCount = static_cast<int>(endRow - firstRow);
    TexelSpan across{q[0].u, q[1].u, left, width};
    TexelSpan down{q[0].v, q[2].v, top, height};

    const CPixelProgramPass* program = m_pipeline.program;
    CSurface9* texture = program != nullptr ? program->SampledTexture() : m_pipeline.texture;
    if (program != nullptr && texture != nullptr &&
        !(across.SinglePrecisionSamplesAlike(firstColumn, count, static_cast<int>(texture->Width())) &&
          down.SinglePrecisionSamplesAlike(firstRow, rowCount, static_cast<int>(texture->Height())))) {
        return false;
    }
    std::vector<int>& columns = m_pipeline.scratch->columns;
    std::vector<int>& rows = m_pipeline.scratch->rows;
    columns.resize(static_cast<std::size_t>(count));
    rows.resize(static_cast<std::size_t>(rowCount));
    bool consecutive = false;
    if (texture != nullptr) {
        consecutive = across.Indices(firstColumn, count, static_cast<int>(texture->Width()), columns.data());
        if (down.Indices(firstRow, rowCount, static_cast<int>(texture->Height()), rows.data())) {
            for (int i = 1; i < rowCount; ++i) {
                rows[static_cast<std::size_t>(i)] = rows[0] + i;
            }
        }
    }
    CRowTexels rowTexels(columns.data(), count, consecutive, m_pipeline.scratch->texels);
    std::uint32_t depthValue = m_pipeline.depth != nullptr ? pixel::QuantiseDepth(q[0].z, m_pipeline.depth->DepthMax()) : 0;
    if (program != nullptr) {
        DrawProgramRows(m_pipeline, q[0].diffuse, depthValue, texture, rowTexels,
                        PixelRows{firstRow, endRow, firstColumn, count});
        return true;
    }
    bool fast = FastSpanApplies(m_pipeline);
    SpanConstants constants{q[0].diffuse, depthValue, m_pipeline.depthWrite,
                            m_pipeline.sourceBlend == D3DBLEND_SRCALPHA, AlphaMask(m_pipeline)};
    CFastSpanShader fastShader(constants, texture != nullptr, m_pipeline.depth != nullptr);
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const std::uint32_t* texels = nullptr;
        if (texture != nullptr) {
            texels = rowTexels.For(texture->Row(static_cast<UINT>(rows[static_cast<std::size_t>(row - firstRow)])));
        }
        std::uint32_t* colour = m_pipeline.target->Row(static_cast<UINT>(row)) + firstColumn;
        std::uint32_t* depth =
            m_pipeline.depth != nullptr ? m_pipeline.depth->Row(static_cast<UINT>(row)) + firstColumn : nullptr;
        if (fast) {
            fastShader.Shade(colour, depth, texels, count);
        } else {
            ShadeSpanGeneric(m_pipeline, q[0].diffuse, depthValue, colour, depth, texels, count);
        }
    }
    return true;
}
