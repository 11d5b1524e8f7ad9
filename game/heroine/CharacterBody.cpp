// The heroine's hit points and belly: their clamping setters and the regeneration and hunger of the
// upkeep.
#include "heroine/Character.h"

#include <algorithm>

#include "enemy/Condition.h"
#include "frame/Globals.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"

namespace {

constexpr int kHungerPerBellyPoint = 80;
constexpr int kBaseHungerRate = 8;
constexpr int kHungerLineWait = 40;
constexpr int kBraceletFastRegen = 21;
constexpr int kBraceletHungry = 23;
constexpr int kShieldSlowHunger = 1;
constexpr int kShieldRegenUp = 7;
constexpr int kShieldRegenDown = 10;
constexpr int kWeaponFastHunger = 19;

bool Has(DWORD word, int seal)
{
    return (word >> seal & 1u) != 0;
}

}  // namespace

void CCharacter::SetHp(int n, bool set)
{
    hp = std::clamp(set ? n : hp + n, 0, maxHp);
    RefreshStatusText();
}

void CCharacter::SetBelly(int n, int counter, bool set)
{
    if (set) {
        belly = n;
        hungerCounter = counter;
    } else {
        belly += n;
    }
    if (belly >= maxBelly) {
        belly = maxBelly;
        hungerCounter = 0;
    }
    if (belly <= 0) {
        belly = 0;
        hungerCounter = 0;
    }
    RefreshStatusText();
}

// 0 nothing to report, 1 a hunger line is scrolling, 2 she starved, 3 a hunger line was logged.
int CCharacter::ApplyHunger()
{
    if (belly == 0) {
        if (!HasCondition(ConditionInvulnerable) && !HasCondition(ConditionFrozen)) {
            lastDamageCause = DamageStarvation;
            SetHp(-1, false);
            if (hp == 0) {
                return 2;
            }
        }
        return 0;
    }
    float r = static_cast<float>(std::min(maxHp, 512)) / 128.0f;
    if (braceletAbility == kBraceletFastRegen) {
        r = std::max(r * 2.5f, 4.0f);
    }
    if (!(Has(shieldSeals, kShieldRegenUp) && Has(shieldSeals, kShieldRegenDown))) {
        if (Has(shieldSeals2, kShieldRegenUp)) {
            r *= 1.3f;
        } else if (Has(shieldSeals, kShieldRegenUp)) {
            r *= 1.2f;
        }
        if (Has(shieldSeals2, kShieldRegenDown)) {
            r /= 4.0f;
        } else if (Has(shieldSeals, kShieldRegenDown)) {
            r /= 2.0f;
        }
    }
    regenAccumulator += r;
    if (regenAccumulator >= 1.0f) {
        const int whole = static_cast<int>(regenAccumulator);
        SetHp(whole, false);
        regenAccumulator -= static_cast<float>(whole);
    }

    int rate = kBaseHungerRate;
    if (!(Has(shieldSeals, kShieldSlowHunger) && Has(weaponSeals, kWeaponFastHunger))) {
        if (Has(shieldSeals2, kShieldSlowHunger)) {
            rate = 5;
        } else if (Has(shieldSeals, kShieldSlowHunger)) {
            rate = 6;
        }
        if (Has(weaponSeals2, kWeaponFastHunger)) {
            rate *= 3;
        } else if (Has(weaponSeals, kWeaponFastHunger)) {
            rate *= 2;
        }
    }
    if (braceletAbility == kBraceletHungry || braceletAbility == kBraceletFastRegen) {
        rate *= 2;
    }
    hungerCounter += rate;
    if (hungerCounter < kHungerPerBellyPoint) {
        return 0;
    }
    hungerCounter -= kHungerPerBellyPoint;
    SetBelly(-1, 0, false);
    int line = 0;
    if (belly == 0) {
        bellyEmptied = 1;
        line = 7;
    } else if (belly == 10) {
        line = 6;
    } else if (belly == 20) {
        line = 5;
    }
    if (line == 0) {
        return 0;
    }
    g_pMessageWindow->ShowHeroineEvent(line, 0, 0);
    g_pReplay->WaitAfterMessage(kHungerLineWait);
    return g_pMessageWindow->IsScrolling() ? 1 : 3;
}
