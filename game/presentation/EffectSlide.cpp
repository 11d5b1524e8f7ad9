// The vertical slide of a warp: the heroine, an enemy or an item rises off the screen, or the
// heroine drops in from above it.
#include "presentation/Effect.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"

namespace {

enum SlideMode : int {
    SlideNone = 0,
    SlideHeroineOut = 1,
    SlideEnemyOut = 2,
    SlideItemOut = 3,
    SlideHeroineIn = 4,
};

constexpr float kRiseStep = 24.0f;
constexpr float kDropStep = 16.0f;
constexpr float kOffTop = -64.0f;

}  // namespace

void CEffect::StartSlide(int mode, EnemyData* enemy, int category, D3DCOLOR colour, int cellX, int cellY)
{
    slideMode = mode;
    slideEnemy = enemy;
    slideCategory = category;
    slideColour = colour;
    slideX = static_cast<float>(cellX * 64) - CameraX();
    slideY = mode == SlideHeroineIn ? kOffTop : static_cast<float>(cellY * 64) - CameraY();
}

bool CEffect::MoveSlide()
{
    bool done = false;
    if (slideMode == SlideNone || IsAnimationSkipped()) {
        done = true;
    } else if (slideMode == SlideHeroineIn) {
        slideY += kDropStep;
        done = slideY >= kHeroineScreenY;
    } else {
        slideY -= kRiseStep;
        done = slideY < kOffTop;
    }
    if (done) {
        slideMode = SlideNone;
    }
    return done;
}

// Drawn whether or not effects are enabled: the slide is the only picture of what it moves.
void CEffect::DrawSlide()
{
    float x = slideX;
    float y = slideY;
    float line = y;
    int alpha = 255;
    bool onTop = false;
    switch (slideMode) {
    case SlideHeroineOut:
    case SlideHeroineIn: {
        const int kind = g_pCharacter->GetDrawPose(&x, &y, &line, &alpha, &onTop);
        g_pCharacter->SetSpriteQuad(kind, x, y, kEffectDepth, alpha);
        break;
    }
    case SlideEnemyOut:
        if (slideEnemy != nullptr) {
            const int pose = g_pEnemy->GetPose(slideEnemy, &x, &y, &line, &alpha, &onTop, false);
            g_pEnemy->Draw(slideEnemy, pose, x, y, kEffectDepth, slideColour, false);
        }
        break;
    case SlideItemOut:
        if (IDirect3DBaseTexture9* texture = SetItemIcon(slideCategory, 0)) {
            SetQuadRect(x, y, x + 64, y + 64, kEffectDepth, 0xFFFFFFFF);
            DrawQuad(texture);
        }
        break;
    default:
        break;
    }
}
