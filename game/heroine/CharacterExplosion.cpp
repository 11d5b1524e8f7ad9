// The explosion that bombs, explosion traps, the explosion scroll and self-destructing monsters share:
// a 3 by 3 blast that clears items, walls and enemies and hurts the heroine when she stands in it.
#include "heroine/Character.h"

#include "enemy/Condition.h"
#include "enemy/DefeatTiming.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "heroine/AmuletGuard.h"
#include "heroine/Item.h"
#include "presentation/Effect.h"
#include "presentation/MessageWindow.h"

#include <cstdlib>

namespace {

// BlastOver is both the idle state and the end state. A blast goes from BlastShown or BlastUnseen
// into Blast(), which leaves BlastOver, BlastGuarded or BlastAftermath; only the aftermath can
// lead on to BlastLevelUp.
enum BlastStep : int {
    BlastOver = 0,
    BlastShown = 1,      // the explosion is drawn before the blast
    BlastGuarded = 2,    // an amulet took the blast
    BlastAftermath = 3,  // someone was hit
    BlastUnseen = 4,     // out of sight: a short pause before the blast
    BlastLevelUp = 5,
};

// Bits combined in blastResult, since one blast can both destroy enemies and hurt the heroine.
enum : int {
    kBlastHurtHeroine = 1,
    kBlastDestroyedEnemies = 2,
};

constexpr int kShownFrames = 36;
constexpr int kGuardedFrames = 18;
constexpr int kUnseenFrames = 18;
// Must not exceed the aftermath's wait, or the destroyed enemies would not be removed;
// kDestroyedWait, at 23, leaves room for it.
constexpr int kRemoveVanishedFrame = 18;
constexpr int kHurtDisplayFrames = 16;
constexpr int kQuietWait = 16;
constexpr int kDestroyedWait = 23;
constexpr int kDefeatLineExtra = 18;
constexpr int kHurtExtra = 15;

}  // namespace

// True only when the blast already ran here and hit nobody. After false, UpdateExplosion has to be
// called each frame until it returns true. The item serves only for the message and may be null.
bool CCharacter::StartExplosion(int x, int y, const ItemData* item, int kind, EnemyData* enemy, ExplosionFlags flags)
{
    blastX = x;
    blastY = y;
    blastKind = kind;
    blastEnemy = enemy;
    blastDestroysFallenItem = flags.destroysFallenItem;
    blastGivesExp = flags.givesExp;
    blastStep = BlastOver;
    // The results of the last explosion must go: blastResult is only ever added to by OR, and a
    // leftover blastDefeatShown would suppress the new defeat line.
    blastFrame = blastResult = blastExp = blastWait = blastDamage = 0;
    blastExpGained = blastCanLevelUp = blastDefeatCue = blastDefeatShown = 0;
    if (item != nullptr && !flags.silent) {
        g_pMessageWindow->ShowItemEvent(ItemExploded, item);
    }
    if (g_pMap->IsNearLitArea(x, y)) {
        g_pPlaySE->Play(SoundExplosion, true);
        SetBlastStep(BlastShown);
        g_pEffect->AddPopup(PopupRings, 0, x, y);
        return false;
    }
    // Skips just the pause of an unseen blast; near a lit area the explosion is drawn even when
    // immediate is set.
    if (flags.immediate) {
        return Blast();
    }
    SetBlastStep(BlastUnseen);
    return false;
}

void CCharacter::SetBlastStep(int step)
{
    blastStep = step;
    blastFrame = 0;
}

// Advances the current step by one frame and tells whether the explosion is over, which is also
// the answer when none was started.
bool CCharacter::UpdateExplosion()
{
    switch (blastStep) {
    case BlastShown:
        return ++blastFrame >= kShownFrames ? Blast() : false;
    case BlastUnseen:
        return ++blastFrame >= kUnseenFrames ? Blast() : false;
    case BlastGuarded:
        if (++blastFrame >= kGuardedFrames) {
            SetBlastStep(BlastOver);
        }
        break;
    case BlastAftermath:
        UpdateBlastAftermath();
        break;
    case BlastLevelUp:
        if (++blastFrame >= kLevelUpFrames) {
            SetBlastStep(BlastOver);
        }
        break;
    default:
        break;
    }
    return blastStep == BlastOver;
}

void CCharacter::UpdateBlastAftermath()
{
    ++blastFrame;
    if (blastDefeatCue) {
        ShowBlastDefeatOnce();
    }
    // Tested for equality so that the removal happens once, and placed before the wait check so
    // that the last frame cannot skip it.
    if (blastFrame == kRemoveVanishedFrame && (blastResult & kBlastDestroyedEnemies)) {
        g_pEnemy->RemoveVanished();
    }
    if (blastFrame < blastWait) {
        return;
    }
    if (blastCanLevelUp) {
        SetBlastStep(BlastLevelUp);
        CheckLevelUp(true);
        g_pMessageWindow->ShowHeroineEvent(HeroineLevelUp, 0, 0);
    } else {
        SetBlastStep(BlastOver);
    }
}

// The blast itself; true when it hit nobody, so that the explosion is over at once.
bool CCharacter::Blast()
{
    const int x = blastX;
    const int y = blastY;
    // Over unless something below says otherwise: destroyed enemies or a hurt or guarded heroine
    // set another step, so a blast that hits nobody needs no further frames.
    SetBlastStep(BlastOver);
    if (blastDestroysFallenItem) {
        trapItemFell = 0;
    }
    // The far edges are exclusive: a blast at x = 10 passes 9 and 12 and covers columns 9, 10 and
    // 11, the same cells as the inArea test below.
    ClearArea(x - 1, y - 1, x + 2, y + 2, true);
    int exp = 0;
    const bool destroyed = g_pEnemy->KillInRect(x - 1, y - 1, x + 2, y + 2, blastGivesExp, &exp,
                                                blastKind == ExplosionSelfDestruct);
    if (destroyed) {
        SetBlastStep(BlastAftermath);
        blastResult |= kBlastDestroyedEnemies;
    }
    const bool inArea = std::abs(cellX - x) <= 1 && std::abs(cellY - y) <= 1;
    if (inArea) {
        HurtByBlast(destroyed);
    }
    if (!destroyed && !inArea) {
        return true;
    }
    const bool defeatLine = blastGivesExp && destroyed;
    if (defeatLine) {
        blastExp = exp;
        // Read after HurtByBlast, so a heroine the blast brought to 0 HP gains no experience,
        // though blastExp still holds the amount for the defeat line.
        if (hp > 0) {
            AddExp(exp);
        }
        blastExpGained = exp != 0;
        // Has to follow AddExp, as the experience just gained may be what allows the level.
        blastCanLevelUp = CanLevelUp();
        blastDefeatCue = 1;
        blastWait = GetDefeatWait(blastExpGained != 0, blastCanLevelUp != 0) + kDefeatLineExtra +
                    ((blastResult & kBlastHurtHeroine) ? kHurtExtra : 0);
        ShowBlastDefeatOnce();
    } else {
        blastWait = destroyed ? kDestroyedWait : kQuietWait;
    }
    return false;
}

void CCharacter::HurtByBlast(bool enemiesDestroyed)
{
    const bool shielded = HasCondition(ConditionInvulnerable) || HasCondition(ConditionFrozen);
    // The amulet is not called on while she is invulnerable or frozen; the short circuit leaves
    // those cases to TakeDamage.
    if (!shielded && UseGuardAmulet(AmuletGuardsExplosion, true)) {
        // When enemies were destroyed, the aftermath set by Blast() must stay, because it removes
        // them and shows the defeat line.
        if (!enemiesDestroyed) {
            SetBlastStep(BlastGuarded);
        }
        return;
    }
    SetBlastStep(BlastAftermath);
    blastResult |= kBlastHurtHeroine;
    int damage = 0;
    DamageCause cause = DamageExplosion;
    switch (blastKind) {
    case ExplosionBig:
        // Multiplied before dividing, as 7 / 8 alone would be 0 in integers. With 50 HP this is
        // 350 / 8 = 43; with 1 HP it is 0.
        damage = hp * 7 / 8;
        cause = DamageBigExplosion;
        break;
    case ExplosionSelfDestruct:
        // Stands only when no enemy is known; otherwise the damage comes from the special
        // parameter of the enemy's kind.
        damage = hp / 2;
        if (blastEnemy != nullptr) {
            damage = g_pEnemySec->SelfDestructDamage(g_pEnemy->kindParams[blastEnemy->kind].specialParam);
            NoteMonsterHit(*blastEnemy);
        }
        cause = DamageEnemyExplosion;
        break;
    default:
        damage = hp / 2;
        break;
    }
    int result = 0;
    blastDamage = TakeDamage(damage, cause, 0, &result, true);
    ApplyDamage(blastDamage);
}

void CCharacter::ClearArea(int x0, int y0, int x1, int y1, bool chargeShop)
{
    g_pItem->RemoveItemsInArea(x0, y0, x1, y1, {.markFloor = true, .shopDebt = chargeShop});
    g_pMap->BreakWalls(x0, y0, x1, y1, false);
}

// True for the first 16 aftermath frames after real damage, or for the whole aftermath when her HP
// is 0. A blast reduced to no damage does not count.
bool CCharacter::IsBlastActive() const
{
    return blastStep == BlastAftermath && (blastResult & kBlastHurtHeroine) && blastDamage > 0 &&
           (blastFrame < kHurtDisplayFrames || hp == 0);
}

void CCharacter::ShowBlastDefeatOnce()
{
    // Leaves blastDefeatShown unset while the window scrolls, so the aftermath tries again on the
    // next frame.
    if (blastDefeatShown || g_pMessageWindow->IsScrolling()) {
        return;
    }
    blastDefeatShown = 1;
    g_pMessageWindow->ShowHeroineEvent(HeroineBlastDefeat, blastExp, 0);
}
