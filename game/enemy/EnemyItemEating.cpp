// The item eaters: they swallow thrown items and shots, grow stronger by them, merge swallowed
// weapons and shields into the one they carry, and squash while they digest such a merge.
#include "enemy/EnemySec.h"

#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/PlaySE.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MessageEventKind.h"
#include "presentation/MessageWindow.h"

#include <algorithm>

namespace {

constexpr int kSwallowFrames = 36;
constexpr int kSquashFrames = 32;
constexpr int kPoseFrames = 6;
constexpr EnemyPose kSwallowPoses[3] = {EnemyPoseSpecialWindUp, EnemyPoseSpecialStrike, EnemyPoseStill};
constexpr int kMaxAttack = 999;
// One squash cycle has 16 steps, so the 32 squash frames play it twice. Both tables start at 0,
// which lets the cycles join without a jump.
constexpr int kSquashGrowth[16] = {0, 1, 2, 3, 5, 6, 7, 9, 10, 9, 7, 6, 5, 3, 2, 1};
constexpr int kSquashShrink[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1};

// A merge into what the eater carries keeps the larger plus value and half the other.
constexpr bool kHalfMerge = true;

}  // namespace

// Works from the kind's base attack and not the eater's current one, so earlier meals do not
// enlarge later bonuses. The divisions round up: a base of 10 gives 3 for a plain item or shot, 5
// for equipment, 10 for a merge and 0 for a shot of the heroine.
int CEnemy::EatenItemAttackBonus(EnemyData* eater, bool equipment, bool merged, bool heroineShot)
{
    const int a = kindParams[eater->kind].attack;
    if (heroineShot) {
        return 0;
    }
    if (!equipment) {
        return (a + 3) / 4;
    }
    return merged ? a : (a + 1) / 2;
}

// The item is null for a shot. False means only that there is nothing to show: the attack bonus
// has been given by then. After true, UpdateEatItem must run each frame until it returns true.
bool CEnemySec::StartEatItem(EnemyData* eater, const ItemData* item, int direction, int shotKind, bool heroineShot,
                             bool forceVisibleTest)
{
    // Cleared first because MergeIntoCarried only ever sets it, and both the bonus and the squash
    // phase depend on it.
    eatenItemMerged = 0;
    const bool equipment = item != nullptr && CItem::IsEquipment(item);
    if (equipment) {
        MergeIntoCarried(eater, item);
    }
    const int bonus = g_pEnemy->EatenItemAttackBonus(eater, equipment, eatenItemMerged != 0, heroineShot);
    eater->attack = std::min(eater->attack + bonus, kMaxAttack);
    const bool visibilityMatters = !heroineShot || forceVisibleTest;
    // Only an unseen shot skips the display. A real item is shown wherever the eater stands, and
    // so is a shot of the heroine unless the caller forces the test.
    if (item == nullptr && visibilityMatters && !g_pEnemy->IsCellVisible(eater->x, eater->y)) {
        return false;
    }
    eatingEnemy = eater;
    eatPhase = EatPhase::Swallowing;
    eatFrame = 0;
    eatSavedFacing = eater->facing;
    eater->actionState = EnemyEating;
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: -1 becomes kDirectionCount - 1. The eater then faces the side the
    // item came from.
    eater->facing = ReverseDirection(((direction % kDirectionCount) + kDirectionCount) % kDirectionCount);
    g_pPlaySE->Play(SoundEat, true);
    if (item != nullptr) {
        g_pMessageWindow->ShowThrowEvent(ThrowEatenByEnemy, item, eater);
    } else {
        g_pMessageWindow->ShowBattleEvent(heroineShot ? BattleAteArrow : BattleAteProjectile, eater, nullptr, shotKind,
                                          false);
    }
    return true;
}

bool CEnemySec::UpdateEatItem()
{
    if (eatingEnemy == nullptr) {
        return true;
    }
    ++eatFrame;
    if (eatPhase == EatPhase::Swallowing) {
        if (eatFrame < kSwallowFrames) {
            return false;
        }
        // Only a merge goes on to the squash phase. Any other meal falls through to EndEat as soon
        // as the swallowing is over.
        if (eatenItemMerged != 0) {
            g_pPlaySE->Play(SoundSwallowed, true);
            eatPhase = EatPhase::Squashing;
            eatFrame = 0;
            eatingEnemy->displayMode = EnemyDisplayEating;
            return false;
        }
    } else if (eatFrame < kSquashFrames) {
        return false;
    }
    EndEat();
    return true;
}

// Does nothing when no one is eating, so a second call is harmless. Otherwise it brings back the
// facing saved by StartEatItem.
void CEnemySec::EndEat()
{
    if (eatingEnemy == nullptr) {
        return;
    }
    eatingEnemy->actionState = EnemyIdle;
    eatingEnemy->facing = eatSavedFacing;
    eatingEnemy->displayMode = EnemyDisplayNormal;
    eatingEnemy = nullptr;
}

void CEnemySec::MergeIntoCarried(EnemyData* eater, const ItemData* item)
{
    ItemData& carried = eater->carriedItem;
    // carriesItem is tested first, so the category of an empty slot is not compared.
    const bool sameCategory = eater->carriesItem != 0 && carried.category == item->category;
    if (sameCategory && item->category == ItemWeapon) {
        g_pItem->MergeWeapons(&carried, item, kHalfMerge);
    } else if (sameCategory && item->category == ItemShield) {
        g_pItem->MergeShields(&carried, item, kHalfMerge);
    } else {
        // Reached with empty hands, with different categories, and with equal ones that are
        // neither weapon nor shield. The merged flag stays 0, which means the smaller bonus and no
        // squash.
        CarryItem(eater, item);
        return;
    }
    eatenItemMerged = 1;
}

// Asked only while the eater is in its eating state.
EnemyPose CEnemySec::EatPose()
{
    if (eatPhase == EatPhase::Swallowing && !g_pCharacter->HasCondition(ConditionUnrecognisable)) {
        // Six frames a pose, so the 36 swallow frames run through the three poses twice: frames 0
        // to 5 wind up, 6 to 11 strike, 12 to 17 are still.
        return kSwallowPoses[eatFrame / kPoseFrames % 3];
    }
    return EnemyPoseStill;
}

// Moves the edges in place, narrower and taller at once. At frame 8 each side comes in by 8 while
// the top and bottom go out by 10 each.
void CEnemySec::EatOffsets(float* left, float* top, float* right, float* bottom)
{
    const float g = static_cast<float>(kSquashGrowth[eatFrame % 16]);
    const float s = static_cast<float>(kSquashShrink[eatFrame % 16]);
    *left += s;
    *right -= s;
    *top -= g;
    *bottom += g;
}
