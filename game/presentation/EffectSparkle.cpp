// Four sparkles rising over the heroine, in columns shuffled by the cosmetic generator.
#include "presentation/Effect.h"

#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"

namespace {

constexpr int kSparkleMode = 0;
// Just long enough for the last sparkle: it starts at frame 3 * 8 = 24 and lives 40 frames, ending
// at 64. Changing the delay, life or count means changing this too.
constexpr int kSparkleFrames = 64;
constexpr int kSparkleDelay = 8;
constexpr int kSparkleLife = 40;
constexpr float kColumnOffsets[CEffect::kSparkles] = {4, 15, 25, 36};
constexpr float kDepthStep = 1.0f / 65536.0f;

}  // namespace

// Without force, nothing starts while the heroine's cell is lit. Other modes become active but get
// no columns, and the move and draw methods pass over them.
void CEffect::StartSparkle(int mode, bool force)
{
    if (!force && g_pMap->IsLit(g_pCharacter->cellX, g_pCharacter->cellY)) {
        return;
    }
    sparkleActive = 1;
    sparkleMode = mode;
    sparkleFrame = 0;
    if (mode != kSparkleMode) {
        return;
    }
    int remaining[kSparkles] = {0, 1, 2, 3};
    for (int i = 0, n = kSparkles; i < kSparkles; ++i, --n) {
        // Scales the random number to the columns left, which needs it to be below 32768. A draw
        // of 16384 with four left picks index 2; closing the gap leaves 0, 1, 3, so no column
        // repeats.
        const int index = (g_pRandom->NextCosmetic() * n) / 32768;
        sparkleColumns[i] = remaining[index];
        for (int j = index; j + 1 < n; ++j) {
            remaining[j] = remaining[j + 1];
        }
    }
}

// Returns true when there is nothing to wait for, including when no sparkle was started.
bool CEffect::MoveSparkle()
{
    if (!sparkleActive || sparkleMode != kSparkleMode) {
        return true;
    }
    if (++sparkleFrame >= kSparkleFrames) {
        sparkleActive = 0;
        return true;
    }
    return false;
}

void CEffect::DrawSparkle(float depth)
{
    if (!sparkleActive || sparkleMode != kSparkleMode) {
        return;
    }
    const float hx = static_cast<float>(g_pCharacter->cellX * 64) - CameraX();
    const float hy = static_cast<float>(g_pCharacter->cellY * 64) - CameraY();
    for (int i = 0; i < kSparkles; ++i) {
        // Each sparkle has its own age, 8 frames behind the one before it.
        const int g = sparkleFrame - kSparkleDelay * i;
        if (g < 0 || g >= kSparkleLife) {
            continue;
        }
        const float a = g < 8 ? static_cast<float>(g) / 8.0f : 1.0f;
        float scale = 1.0f;
        int rise = 0;
        // After fading in for 8 frames, it shrinks and rises together: age 24 gives half scale,
        // size 12 and a rise of 26.
        if (g > 8) {
            scale = static_cast<float>(32 - (g - 8)) / 32.0f;
            rise = static_cast<int>(52.0f / 32.0f * static_cast<float>(g - 8));
        }
        const int size = 2 * (static_cast<int>(24.0f * scale) / 2);
        const int alpha = static_cast<int>(255.0f * a);
        if (alpha == 0 || size == 0) {
            continue;
        }
        const float n = static_cast<float>(size);
        // Adding 12, half the full size, and taking off half the current size keeps the centre in
        // its column as the sparkle shrinks.
        const float x = hx + kColumnOffsets[sparkleColumns[i] & 3] + 12 - n / 2;
        const float y = hy + 40 - static_cast<float>(rise) + 12 - n / 2;
        SetQuadRect(x, y, x + n, y + n, depth - static_cast<float>(i) * kDepthStep,
                    static_cast<D3DCOLOR>(alpha) << 24 | 0x00FFFFFF);
        SetQuadUV(sparkleCell);
        DrawQuad(TextureOf(TexSparkle));
    }
}
