/*
 * Models each item from simple solids and renders it into an icon cell. DrawItemIcon builds a
 * fresh model for the category, then renders it with one shared palette and a view scaled to the
 * cell, so the same shapes serve large and small icons. BuildItem picks materials by ItemMaterial
 * index, so the enum and ItemPalette must change together.
 */
#include "ItemArt.h"

#include <cmath>

#include "ModelRenderer.h"

namespace {

// Values index the palette; kItemMaterialCount must stay last because it sizes it.
enum ItemMaterial { kSteel, kGoldTrim, kWoodMat, kRedFace, kBlackIron, kFuse, kGem, kRice, kNori, kLeaf, kPaperMat, kRibbon, kCoin, kCloth, kFeather, kItemMaterialCount };

ModelPalette ItemPalette()
{
    ModelPalette p(kItemMaterialCount);
    p[kSteel] = MakeMaterial(Hex(0xc4ceda), true);
    p[kGoldTrim] = MakeMaterial(Hex(0xe0b040), true);
    p[kWoodMat] = MakeMaterial(Hex(0x9a6634));
    p[kRedFace] = MakeMaterial(Hex(0xb8402e));
    p[kBlackIron] = MakeMaterial(Hex(0x3c3c4a), true);
    p[kFuse] = MakeMaterial(Hex(0xd8c8a0));
    p[kGem] = MakeMaterial(Hex(0x48c8e0), true);
    p[kRice] = MakeMaterial(Hex(0xf6f4ec));
    p[kNori] = MakeMaterial(Hex(0x2c3a30));
    p[kLeaf] = MakeMaterial(Hex(0x5ab040));
    p[kPaperMat] = MakeMaterial(Hex(0xf0e2b8));
    p[kRibbon] = MakeMaterial(Hex(0xd03a4a));
    p[kCoin] = MakeMaterial(Hex(0xf0c040), true);
    p[kCloth] = MakeMaterial(Hex(0xb08a58));
    p[kFeather] = MakeMaterial(Hex(0xeeeae0));
    return p;
}

// Approximates a ring with 24 spheres in the xy plane. At radius 9.5 they lie about 2.5 apart, so
// thickness 2.0 makes them overlap into a solid band. At radius 8.5 and thickness 0.8 gaps remain,
// and the ring reads as a chain.
void Ring(CModel& m, Vec3 centre, float radius, float thickness, int material)
{
    m.BeginGroup();
    for (int i = 0; i < 24; ++i) {
        const float a = i * 2 * kPi / 24;
        m.Sphere(centre + Vec3{std::cos(a) * radius, std::sin(a) * radius, 0}, thickness, material);
    }
    m.EndGroup();
}

void BuildItem(CModel& m, int category)
{
    switch (category) {
    case 0:  // a sword lying across the cell
        m.RotateZ(45);
        m.Box({0, 6, 1.2f}, {1.8f, 13, 0.5f}, kSteel);
        m.Box({0, -7.5f, 1.4f}, {5.5f, 1.2f, 1.0f}, kGoldTrim);
        m.Box({0, -11.5f, 1.4f}, {1.0f, 3.2f, 1.0f}, kWoodMat);
        m.Sphere({0, -15, 1.4f}, 1.6f, kGoldTrim);
        break;
    case 1:  // a round shield
        m.Ellipsoid({0, 0, 2}, {13, 13, 2}, kGoldTrim);
        m.Ellipsoid({0, 0, 3}, {11, 11, 1.8f}, kRedFace);
        m.Sphere({0, 0, 4.5f}, 3, kGoldTrim);
        break;
    case 2:  // a bundle of arrows
        for (int i = -1; i <= 1; ++i) {
            // Push and Pop keep the turns from adding up: the arrows lie at 32, 40 and 48 degrees,
            // and the ribbon is placed unturned.
            m.Push();
            m.RotateZ(40 + i * 8.0f);
            m.Limb({i * 2.0f, -13, 1.5f}, {i * 2.0f, 11, 1.5f}, 0.8f, 0.8f, kWoodMat);
            m.Limb({i * 2.0f, 11, 1.5f}, {i * 2.0f, 15, 1.5f}, 1.8f, 0.2f, kSteel);
            m.Plate({i * 2.0f, -13, 1.5f}, {1, 0, 0.2f}, {0, 1, 0}, {{-2.2f, -2}, {2.2f, -2}, {1.2f, 5}, {-1.2f, 5}}, kFeather);
            m.Pop();
        }
        m.Ellipsoid({0, 0, 1.5f}, {3.5f, 1.8f, 2.2f}, kRibbon);
        break;
    case 3:  // a bomb
        m.Sphere({0, 0, 9}, 9, kBlackIron);
        m.Limb({0, 0, 18}, {3, -1, 23}, 0.9f, 0.7f, kFuse);
        m.Box({0, 0, 17.5f}, {2.4f, 2.4f, 1.2f}, kSteel);
        break;
    case 4:  // a bracelet with a gem
        Ring(m, {0, 0, 2}, 9.5f, 2.0f, kGoldTrim);
        m.Sphere({0, 9.5f, 3.5f}, 2.6f, kGem);
        break;
    case 5:  // an amulet on its chain
        Ring(m, {0, 3, 1}, 8.5f, 0.8f, kGoldTrim);
        m.Ellipsoid({0, -7, 2.5f}, {5.0f, 6.0f, 2.0f}, kGoldTrim);
        m.Ellipsoid({0, -7, 4}, {3.4f, 4.2f, 1.6f}, kGem);
        break;
    case 6:  // a rice ball, standing up and leaning towards the viewer, its seaweed wrap in front
        m.RotateX(-40);
        m.BeginGroup();
        m.Ellipsoid({0, 0, 7}, {10.5f, 6, 7}, kRice);
        m.Ellipsoid({0, 0, 13}, {6.5f, 5, 5}, kRice);
        m.EndGroup();
        m.Box({0, 3.2f, 4.5f}, {5.0f, 3.2f, 4.5f}, kNori);
        break;
    case 7:  // a sprig of grass
        m.Limb({0, -9, 1}, {1, 9, 2}, 0.7f, 0.6f, kLeaf);
        for (int i = 0; i < 5; ++i) {
            const float y = -6 + i * 3.5f;
            // Leaves alternate sides up the stem. The sign enters both plate axes, which keeps
            // them at right angles on either side.
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            m.Plate({0.3f, y, 1.5f + i * 0.2f}, {side, 0.4f, 0.35f}, {-0.4f * side, 1, 0},
                    {{0, 0}, {3, -1.5f}, {8, 0}, {3, 1.5f}}, kLeaf);
        }
        break;
    case 8:  // a staff with a gem
        m.RotateZ(-40);
        m.Limb({0, -15, 1.5f}, {0, 11, 1.5f}, 1.3f, 1.3f, kWoodMat);
        m.Ellipsoid({0, 11.5f, 1.8f}, {2.6f, 1.4f, 1.4f}, kGoldTrim);
        m.Sphere({0, 14.5f, 2.5f}, 3.0f, kGem);
        break;
    case 9:  // a rolled scroll tied with a ribbon
        m.RotateZ(30);
        m.Limb({-11, 0, 4}, {11, 0, 4}, 4.0f, 4.0f, kPaperMat);
        for (const int side : {-1, 1}) {
            m.Sphere({side * 12.0f, 0, 4}, 2.0f, kWoodMat);
        }
        m.Ellipsoid({0, 0, 4}, {1.6f, 4.4f, 4.4f}, kRibbon);
        break;
    case 10:  // a pile of gold coins
        // The coins spiral outwards, 1.7 radians apart at radius 2 to 7. The first three sit at
        // heights 5.8, 3.4 and 1.0 and the rest at 1.0, so the pile rises to the last coin at 8.0
        // in the middle.
        for (int i = 0; i < 6; ++i) {
            const float a = i * 1.7f;
            m.Ellipsoid({std::cos(a) * (2 + i), std::sin(a) * (2 + i), 1.0f + (i < 3 ? 2.4f * (2 - i) : 0.0f)}, {4.2f, 4.2f, 1.0f},
                        kCoin);
        }
        m.Ellipsoid({0, 0, 8.0f}, {4.2f, 4.2f, 1.0f}, kCoin);
        break;
    // Takes every number outside 0 to 10, so a new category without its own case also shows a
    // cannonball.
    default:  // the cannonball
        m.Sphere({0, 0, 9}, 9.5f, kBlackIron);
        break;
    }
}

}  // namespace

void DrawItemIcon(CImage& image, const PixelRect& cell, int category)
{
    // Built on the first call and only read after that; C++ runs this initialisation once even
    // when several threads arrive together.
    static const ModelPalette palette = ItemPalette();
    CModel model;
    BuildItem(model, category);
    ModelView view;
    view.elevationDegrees = 55;
    // Follows the cell width: 1.15 for a 64-pixel cell, about 0.5 for a 28-pixel one.
    view.scale = cell.width / 64.0f * 1.15f;
    view.originX = cell.width / 2.0f;
    // Below the middle, at 38.4 of 64 pixels, which leaves more room above for items that stand
    // up, such as the bomb.
    view.originY = cell.height * 0.6f;
    RenderModel(model, palette, view, image, cell);
}
