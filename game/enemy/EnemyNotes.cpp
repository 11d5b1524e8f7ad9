// The sprites the special actions draw over an enemy: the song's notes, the call for help and the
// level badge of the look view. The notes' random look comes from the cosmetic generator, so they
// never change a replay.
#include "enemy/EnemySec.h"

#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyKindTables.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/Random.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "presentation/Effect.h"

#include <cmath>
#include <numbers>

namespace {

// Draws small sprites over enemies from the shared effects sheet. InitSprites works out the
// texture coordinates of the notes and help letters once the sheet is loaded, and must run before
// those are drawn. The notes live as particles: StartNotes gives them angle, colour and a
// staggered start, AdvanceNotes counts their frames, and DrawNotes derives position and fade from
// the frame alone. The call for help runs on miscFrame, while the badge keeps no state. All of
// them end in DrawSprite, which reuses one quad.
constexpr float kPi = std::numbers::pi_v<float>;
// Sprites of one group are set this far apart in depth, so that no two of them share the same
// depth.
constexpr float kDepthStep = 1.0f / 65536.0f;

// Notes
constexpr float kNoteLeft = 2, kNoteTop = 108, kNoteSize = 16;
// Frames 0 to 27 are drawn, the 28 frames that kNoteSpeed spreads its 48 pixels over.
constexpr int kNoteLastFrame = 27;
constexpr int kNoteFadeFrom = 20;
constexpr float kNoteSpeed = 48.0f / 28.0f;  // pixels a frame
constexpr int kNoteColourCount = 7;
// The colours carry no alpha; DrawNotes puts it in from the colour it is given.
constexpr D3DCOLOR kNoteColours[kNoteColourCount] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                                     0xFF00FF, 0x8080FF, 0xFF8000};

// The call for help
constexpr float kGlyphLeft[CEnemySec::kHelpGlyphs] = {20, 36, 50, 62, 76};
constexpr float kGlyphWidth[CEnemySec::kHelpGlyphs] = {14, 12, 10, 12, 6};
constexpr float kGlyphOffsetX[CEnemySec::kHelpGlyphs] = {5, 19, 31, 42, 54};
constexpr float kGlyphTop = 110, kGlyphHeight = 16, kGlyphOffsetY = 5;
constexpr int kGlyphDelay = 4;
// Pixels a letter is raised, by frames since it appeared: up to 8 at frames 5 and 6, then down
// again.
constexpr int kHelpBob[11] = {0, 3, 5, 6, 7, 8, 8, 7, 6, 5, 3};
constexpr int kHelpFadeFrom = 40;

// The level badge
constexpr float kBadgeX = 20, kBadgeY = 40, kBadgeWidth = 26, kDigitX = 47, kDigitWidth = 16, kBadgeHeight = 24;
constexpr int kUnknownLevelDigit = 4;
constexpr int kHighestLevelDigit = 3;

int AlphaOf(D3DCOLOR colour)
{
    return static_cast<int>(colour >> 24);
}

D3DCOLOR WithAlpha(D3DCOLOR colour, int alpha)
{
    // The alpha must lie in 0 to 255, since higher bits are lost in the shift. The callers here
    // pass an alpha from AlphaOf, at most scaled down.
    return (static_cast<D3DCOLOR>(alpha) << 24) | (colour & 0xFFFFFF);
}

// The alpha fades by an eighth a frame once the frame passes the fade start.
int FadedAlpha(int alpha, int frame, int fadeFrom)
{
    if (frame <= fadeFrom) {
        return alpha;
    }
    // Alpha 200 at frame 23 with a fade start of 20 gives 200 * (1 - 3 * 0.125) = 125. From eight
    // frames past the start the scale is no longer positive and the result is 0.
    const float scale = 1.0f - static_cast<float>(frame - fadeFrom) * 0.125f;
    return scale > 0.0f ? static_cast<int>(static_cast<float>(alpha) * scale) : 0;
}

// A random step of the cosmetic generator, scaled to an angle.
float CosmeticAngle(int steps, float span)
{
    // The span is cut into equal parts and is itself never reached: for 1024 steps over a full
    // turn, a remainder of 256 gives a quarter turn.
    return static_cast<float>(g_pRandom->NextCosmetic() % steps) * span / static_cast<float>(steps);
}

IDirect3DBaseTexture9* EffectsSheet()
{
    const CTexture* sheet = g_pEffect->textures[CEffect::TexSplash];
    return sheet != nullptr ? sheet->GetTexture() : nullptr;
}

}  // namespace

void CEnemySec::InitSprites()
{
    const CTexture* sheet = g_pEffect->textures[CEffect::TexSplash];
    // Without a loaded sheet the coordinates stay as they were, so a later call is needed to fill
    // them.
    if (sheet == nullptr || sheet->GetTexture() == nullptr) {
        return;
    }
    sheet->SetRect(kNoteLeft, kNoteTop, kNoteLeft + kNoteSize, kNoteTop + kNoteSize, noteU, noteV);
    for (int i = 0; i < kHelpGlyphs; ++i) {
        sheet->SetRect(kGlyphLeft[i], kGlyphTop, kGlyphLeft[i] + kGlyphWidth[i], kGlyphTop + kGlyphHeight,
                       helpGlyphU[i], helpGlyphV[i]);
    }
}

// Pairs of notes start eight frames apart; the second of a pair flies off at least a right angle
// away from the first.
void CEnemySec::StartNotes()
{
    for (int i = 0; i < kNoteParticles; ++i) {
        NoteParticle& note = noteParticles[i];
        // A negative frame means the note is still waiting. The division drops the remainder, so
        // notes 0 and 1 start at 0, and 2 and 3 at -8.
        note.frame = -8 * (i / 2);
        if (i % 2 == 0) {
            note.angle = -kPi + CosmeticAngle(1024, 2 * kPi);
        } else {
            // Reads the note before, which this loop has already set. The offset runs from a
            // quarter turn to just under three quarters.
            note.angle = noteParticles[i - 1].angle + kPi / 2 + CosmeticAngle(512, kPi);
            // One subtraction is enough: the first angle lies below pi, so the sum stays below 2.5
            // pi.
            if (note.angle > kPi) {
                note.angle -= 2 * kPi;
            }
        }
        note.colour = kNoteColours[g_pRandom->NextCosmetic() % kNoteColourCount];
    }
}

void CEnemySec::AdvanceNotes()
{
    for (NoteParticle& note : noteParticles) {
        // The count runs on past the last drawn frame; DrawNotes just skips such notes until
        // StartNotes sets them back.
        ++note.frame;
    }
}

void CEnemySec::DrawNotes(float x, float y, float depth, D3DCOLOR colour)
{
    IDirect3DBaseTexture9* sheet = EffectsSheet();
    for (int i = 0; i < kNoteParticles; ++i) {
        const NoteParticle& note = noteParticles[i];
        if (note.frame < 0 || note.frame > kNoteLastFrame) {
            continue;
        }
        const float f = static_cast<float>(note.frame);
        // The centre of the note leaves from x + 32, and the way flown is cut to whole pixels. At
        // angle 0 and frame 10 that is 17 of 17.14 pixels, so left is x + 32 + 17 - 8 = x + 41.
        const float left = x + 32 + std::trunc(std::cos(note.angle) * kNoteSpeed * f) - kNoteSize / 2;
        const float top = y + 32 + std::trunc(std::sin(note.angle) * kNoteSpeed * f) - kNoteSize / 2;
        const int alpha = FadedAlpha(AlphaOf(colour), note.frame, kNoteFadeFrom);
        DrawSprite(sheet, left, top, left + kNoteSize, top + kNoteSize, noteU, noteV,
                   depth - static_cast<float>(i + 1) * kDepthStep, WithAlpha(note.colour, alpha));
    }
}

// The letters pop up one after another, each with a little hop.
void CEnemySec::DrawCallForHelp(float x, float y, float depth, D3DCOLOR colour)
{
    IDirect3DBaseTexture9* sheet = EffectsSheet();
    // The fade follows miscFrame and not the letter's own frame, so all letters vanish together.
    const D3DCOLOR faded = WithAlpha(colour, FadedAlpha(AlphaOf(colour), miscFrame, kHelpFadeFrom));
    for (int i = 0; i < kHelpGlyphs; ++i) {
        // At miscFrame 9 letter 0 has k = 9 and is raised by 5, letter 1 has k = 5 and is raised
        // by 8, letter 2 has k = 1 and is raised by 3, and the next is still hidden.
        const int k = miscFrame - kGlyphDelay * i;
        if (k < 0) {
            continue;
        }
        const float left = x + kGlyphOffsetX[i];
        const float top = y + kGlyphOffsetY - static_cast<float>(k < 11 ? kHelpBob[k] : 0);
        DrawSprite(sheet, left, top, left + kGlyphWidth[i], top + kGlyphHeight, helpGlyphU[i], helpGlyphV[i],
                   depth - static_cast<float>(i + 1) * kDepthStep, faded);
    }
}

void CEnemySec::DrawLevelBadge(EnemyData* enemy, float depth, D3DCOLOR colour)
{
    const HeroineActionState state = g_pCharacter->actionState;
    int digit = 0;
    if ((state != StateCommand && state != StateReplayStop && state != StateReplayHold) ||
        !GetLevelDigit(g_pEnemy->GetShownKind(enemy), &digit)) {
        return;
    }
    const D3DCOLOR shown = g_pMap->IsLit(enemy->x, enemy->y) ? colour : g_pEnemy->DimColour(colour);
    // Alpha decides only whether the badge shows at all: above 0 it is drawn fully opaque, even
    // over a half-faded enemy.
    if (AlphaOf(shown) == 0) {
        return;
    }
    const D3DCOLOR opaque = shown | 0xFF000000;
    const float cellX = static_cast<float>(enemy->x * kChipWidth) - g_pMap->snappedCameraX;
    const float cellY = static_cast<float>(enemy->y * kChipHeight) - g_pMap->snappedCameraY;
    const float top = cellY + kBadgeY;
    const CEffect& effects = *g_pEffect;
    IDirect3DBaseTexture9* sheet = EffectsSheet();
    DrawSprite(sheet, cellX + kBadgeX, top, cellX + kBadgeX + kBadgeWidth, top + kBadgeHeight, effects.markCell.u,
               effects.markCell.v, depth - kDepthStep, opaque);
    const SheetCell& digitCell = effects.digitCells[digit];
    // Two depth steps, one more than the mark, keep the digit apart from it.
    DrawSprite(sheet, cellX + kDigitX, top, cellX + kDigitX + kDigitWidth, top + kBadgeHeight, digitCell.u,
               digitCell.v, depth - 2 * kDepthStep, opaque);
}

// The badge shows how far up its family a kind stands: 0 for the first of four, 3 for the last.
bool CEnemySec::GetLevelDigit(int kind, int* digit)
{
    // The range is tested first, so the tables are never read out of bounds. A kind with no level
    // above or below has no badge, and digit is left unset.
    if (kind < 0 || kind >= kEnemyKindCount || (LevelUpTable[kind] == 0 && LevelDownTable[kind] == 0)) {
        return false;
    }
    if (g_pCharacter->HasCondition(ConditionUnrecognisable)) {
        *digit = kUnknownLevelDigit;
        return true;
    }
    int stronger = 0;
    // Counts the entries in a row, from this kind on, that can still level up, which relies on a
    // family standing together in the table in rising order. The first of four counts 3 and shows
    // 0, the third counts 1 and shows 2; the first of a family of two also shows 2.
    for (int k = kind; k < kEnemyKindCount && LevelUpTable[k] != 0 && stronger < kHighestLevelDigit; ++k) {
        ++stronger;
    }
    *digit = kHighestLevelDigit - stronger;
    return true;
}

void CEnemySec::DrawSprite(IDirect3DBaseTexture9* texture, float x0, float y0, float x1, float y1,
                           const float (&u)[4], const float (&v)[4], float depth, D3DCOLOR colour)
{
    // Corners run top left, top right, bottom left, bottom right; u and v must come in the same
    // order.
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels
        // up with pixels. The quad is shared by all sprites and holds one until the next call.
        spriteQuad[i] = {xs[i] - 0.5f, ys[i] - 0.5f, depth, 1.0f, colour, u[i], v[i]};
    }
    DrawSpriteQuad(texture, spriteQuad);
}
