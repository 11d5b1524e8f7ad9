// Small steps that the special-action sequences share: sounds and lines, table look-ups that stay
// inside their tables, the lunges along an offset table and the heroine's "no effect".
#pragma once

#include <algorithm>
#include <climits>
#include <array>
#include <cstddef>

#include "enemy/EnemyData.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageWindow.h"

namespace special {

constexpr int kPauseFrames = 18;
constexpr int kUnseenFrames = 18;  // a spell whose caster she could not see ends this soon
constexpr int kHitRoll = 52428;  // a 16-bit draw below it hits: 80 percent

// The dungeon file's parameters are not checked when read: an index past a table takes its last entry.
template <typename T, std::size_t N>
constexpr T At(const std::array<T, N>& table, int index)
{
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

inline void Sound(SoundEffect effect)
{
    g_pPlaySE->Play(effect, false);
}

inline void HeroineLine(HeroineEventKind kind, int a)
{
    g_pMessageWindow->ShowHeroineEvent(kind, a, 0);
}

inline void FixedLine(FixedText text)
{
    g_pMessageWindow->ShowFixedText(text);
}

inline void BattleLine(BattleEventKind kind, const EnemyData* enemy, int value = 0)
{
    g_pMessageWindow->ShowBattleEvent(kind, enemy, nullptr, value, false);
}

inline void NoEffectOnHeroine()
{
    Sound(SoundNoEffect);
    FixedLine(FixedText::NoEffectOnHeroine);
}

inline bool HeroineFrozen()
{
    return g_pCharacter->HasCondition(ConditionFrozen);
}

// The drawn position moved from the saved one by the table's offset for the frame along the facing;
// outside the table it is the saved position.
void LungeAlong(EnemyData* enemy, const int* offsets, int count, int frame, int direction);

template <std::size_t N>
void Lunge(EnemyData* enemy, const std::array<int, N>& offsets, int frame, int direction)
{
    LungeAlong(enemy, offsets.data(), static_cast<int>(N), frame, direction);
}

inline void RestorePosition(EnemyData* enemy)
{
    enemy->pixelX = enemy->stepStartX;
    enemy->pixelY = enemy->stepStartY;
}

// A condition that a special action gives, with its turns (INT_MAX: no time-out).
struct ConditionBlowEntry {
    int condition;
    int turns;
};
inline constexpr int kConditionBlowEntries = 26;
inline constexpr std::array<ConditionBlowEntry, kConditionBlowEntries> ConditionBlowTable = {{
    {3, 20},  {3, 50},  {4, 5},   {4, 10},  {5, 5},   {5, 10},  {6, 10},  {6, 20},         {7, 50},
    {7, INT_MAX},       {8, 20},  {8, 50},  {9, 5},   {9, 10},  {10, 3},  {10, 5},         {11, 20},
    {11, 50}, {12, 5},  {12, 10}, {13, 50}, {13, INT_MAX},      {14, 5},  {14, 10},        {16, 3},
    {16, 5},
}};

// A seal of her shield (plain or doubled) that keeps the action off: the shield is named.
inline bool ShieldSealCancels(int bit)
{
    CCharacter& heroine = *g_pCharacter;
    if (((heroine.shieldSeals | heroine.shieldSeals2) >> bit & 1) == 0) {
        return false;
    }
    Sound(SoundNoEffect);
    g_pMessageWindow->ShowItemEvent(ItemCancelledEffect, heroine.FindEquipped(ItemShield));
    return true;
}

// Gives her the condition of a condition index (the random lists resolved by the caller).
void InflictConditionIndex(int index);

// Fire breath, the apple and the staff.
inline constexpr std::array<int, 18> kLungeOffsets = {0, 0, -1, -3, -5, -6, -5, 4, 7, 8, 8, 8, 8, 8, 7, 5, 3, 1};

}  // namespace special
