// The pose an enemy takes by its conditions and action state, the death blink, and the offsets that
// place the big pictures of each family; the tint by the light of the enemy's cell.
#include <gtest/gtest.h>

#include <functional>

#include "EnemyDrawWorld.h"
#include "enemy/Condition.h"
#include "enemy/EnemyPose.h"
#include "heroine/Scroll.h"

namespace {

// Checks which picture an enemy shows and where and how it is drawn. ChoosePose answers with the
// pose alone, weighing conditions, display mode and the still flag along with the action state;
// GetPose adds the offsets, the sort value, the alpha and the on-top flag, and GetTint gives the
// colour. Many states take their frame from a counter that may sit in the enemy, the acting enemy,
// the heroine, the scroll or the enemy manager, so the tests set that counter before asking. The
// fixture puts one enemy of kind 0 in the lit room, and tests that need other kinds or a fresh
// record place their own.
class EnemyPoseTest : public EnemyDrawTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: it builds the map, clears the grid and resets g_pEnemy,
        // which an enemy placed earlier would not outlast.
        EnemyDrawTest::SetUp();
        enemy = Place(0, 1, 1);
    }

    // The still flag asks for the motionless picture and is off unless a row sets it.
    static int Pose(EnemyData* e, bool still = false) { return g_pEnemy->ChoosePose(e, still); }

    // The enemy comes from g_pEnemy, and the base class resets that at tear-down, so nothing is
    // deleted here.
    EnemyData* enemy = nullptr;
};

TEST_F(EnemyPoseTest, ActionStatesShowTheirPose)
{
    struct Case {
        EnemyActionState state;
        int pose;
    };
    // These states are checked without setting a frame counter. The two killers that level up are
    // hidden, the hurt and held-by-staff states share the hurt pose, and the rest walk.
    const Case cases[] = {
        {EnemyIdle, EnemyPoseWalk},
        {EnemyStepping, EnemyPoseWalk},
        {EnemyPausing, EnemyPoseWalk},
        {EnemyAboutToBeHeated, EnemyPoseWalk},
        {EnemyHurtByHeroineEffect, EnemyPoseHurt},
        {EnemyHurtByHeat, EnemyPoseHurt},
        {EnemyHurtByHeatInPhase, EnemyPoseHurt},
        {EnemyHurtByMonsterBlow, EnemyPoseHurt},
        {EnemyHurtByStaff, EnemyPoseHurt},
        {EnemyHurtByScroll, EnemyPoseHurt},
        {EnemyHurtBySpecial, EnemyPoseHurt},
        {EnemyHeldByStaff, EnemyPoseHurt},
        {EnemyHeatKillerLevelUp, EnemyPoseHidden},
        {EnemyPhaseKillerLevelUp, EnemyPoseHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        enemy->actionState = c.state;
        EXPECT_EQ(Pose(enemy), c.pose);
    }
    // The last row left a state that hides the enemy, so it goes back to idle before the held pose
    // is checked.
    enemy->actionState = EnemyIdle;
    enemy->inFront = 1;
    EXPECT_EQ(Pose(enemy), EnemyPoseHeld);
}

TEST_F(EnemyPoseTest, InvulnerableFrozenAndImmuneEnemiesShowNoHurt)
{
    // This state gives the hurt pose by itself, so a walk pose below must come from the condition
    // or the trait.
    enemy->actionState = EnemyHurtByStaff;
    enemy->conditions = 1u << ConditionInvulnerable;
    EXPECT_EQ(Pose(enemy), EnemyPoseWalk);
    enemy->conditions = 1u << ConditionFrozen;
    // HurtPose is asked directly because ChoosePose answers a frozen enemy with the still pose
    // before the hurt state matters.
    EXPECT_EQ(g_pEnemy->HurtPose(enemy), EnemyPoseWalk);
    enemy->conditions = 0;
    // Immunity is looked up by kind, so the loop takes the first kind that has the trait and stops
    // there.
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        if (g_pEnemy->KindHasTrait(kind, TraitImmune)) {
            EnemyData* immune = Place(kind, 4, 4);
            immune->actionState = EnemyHurtByStaff;
            EXPECT_EQ(Pose(immune), EnemyPoseWalk) << "kind " << kind;
            break;
        }
    }
}

// Every frame counter that runs a death shows the dying enemy on frames 2, 3, 6, 7, 10, 11, 14, 15.
TEST_F(EnemyPoseTest, DyingEnemiesBlinkFourTimesAndVanish)
{
    // A death by another monster's blow is timed by the attacker's frame, so a second enemy is
    // needed.
    EnemyData* attacker = Place(4, 2, 2);
    struct Case {
        EnemyActionState state;
        std::function<void(int)> setFrame;
    };
    // Each row pairs a death with the counter that drives it. The two heat deaths use the
    // actionFrame of g_pEnemy itself, not the field of the same name in an enemy record.
    const Case cases[] = {
        {EnemyKilledByBlow, [](int f) { Heroine().defeatFrame = f; }},
        {EnemyKilledByThrow, [](int f) { Heroine().hitFrame = f; }},
        {EnemyVanished, [](int f) { Heroine().blastFrame = f; }},
        {EnemyKilledByHeroineEffect, [](int f) { Heroine().trapFrame = f; }},
        {EnemyKilledByStaff, [](int f) { Heroine().staffCounter = f; }},
        {EnemyKilledByHeat, [](int f) { g_pEnemy->actionFrame = f; }},
        {EnemyKilledByHeatInPhase, [](int f) { g_pEnemy->actionFrame = f; }},
        {EnemyKilledByMonsterBlow, [attacker](int f) { attacker->actionFrame = f; }},
        {EnemyKilledByScroll, [](int f) { g_pScroll->frame = f; }},
    };
    // The dying enemy does not point to its attacker; the pose finds that frame through
    // actingEnemy, which must be set before the loop.
    g_pEnemy->actingEnemy = attacker;
    for (const Case& c : cases) {
        enemy->actionState = c.state;
        // Running on to 24 shows that the enemy stays hidden after the last blink.
        for (int frame = 0; frame <= 24; ++frame) {
            c.setFrame(frame);
            // Each group of four frames is two hidden, then two shown: frame 6 leaves 2 and shows,
            // frame 8 leaves 0 and hides. Frame 18 also leaves 2 but is past 15, so it stays
            // hidden.
            const bool shown = frame <= 15 && frame % 4 >= 2;
            EXPECT_EQ(Pose(enemy), shown ? EnemyPoseDying : EnemyPoseHidden) << "state " << c.state << " frame " << frame;
        }
    }
    // The manager should not go on naming this attacker as the acting enemy once the test is over.
    g_pEnemy->actingEnemy = nullptr;
}

TEST_F(EnemyPoseTest, FrameCountersPickTheAttackAndHurtFrames)
{
    struct Case {
        EnemyActionState state;
        EnemySubState subState;
        std::function<void(int)> setFrame;
        int frame;
        int pose;
    };
    // An enemy's own attack runs on its own actionFrame, while being hit or held runs on the
    // heroine's counters below.
    auto own = [this](int f) { enemy->actionFrame = f; };
    auto swing = [](int f) { Heroine().swingFrame = f; };
    auto trap = [](int f) { Heroine().trapFrame = f; };
    // The frames sit on both sides of each change: wind-up lasts through frame 5, the strike from
    // 6 to 17, and the hurt pose from 8 to 23 of the heroine's swing. A monster striking another
    // uses the attack poses while lunging, but walks again once its victim is dropping.
    const Case cases[] = {
        {EnemyAttacking, EnemySubState::None, own, 0, EnemyPoseAttackWindUp},
        {EnemyAttacking, EnemySubState::None, own, 5, EnemyPoseAttackWindUp},
        {EnemyAttacking, EnemySubState::None, own, 6, EnemyPoseAttackStrike},
        {EnemyAttacking, EnemySubState::None, own, 17, EnemyPoseAttackStrike},
        {EnemyAttacking, EnemySubState::None, own, 18, EnemyPoseWalk},
        {EnemyStrikingMonster, EnemySubState::BlowLunging, own, 3, EnemyPoseAttackWindUp},
        {EnemyStrikingMonster, EnemySubState::BlowLunging, own, 10, EnemyPoseAttackStrike},
        {EnemyStrikingMonster, EnemySubState::BlowVictimDropping, own, 3, EnemyPoseWalk},
        {EnemyHitByBlow, EnemySubState::None, swing, 7, EnemyPoseWalk},
        {EnemyHitByBlow, EnemySubState::None, swing, 8, EnemyPoseHurt},
        {EnemyHitByBlow, EnemySubState::None, swing, 23, EnemyPoseHurt},
        {EnemyHitByBlow, EnemySubState::None, swing, 24, EnemyPoseWalk},
        {EnemyHeldByHeroineEffect, EnemySubState::None, trap, 15, EnemyPoseHurt},
        {EnemyHeldByHeroineEffect, EnemySubState::None, trap, 16, EnemyPoseWalk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " sub-state " << static_cast<int>(c.subState)
                                          << " frame " << c.frame);
        enemy->actionState = c.state;
        // One enemy serves all rows, so the sub-state is written each time; a lunge left from an
        // earlier row could otherwise change the answer.
        enemy->subState = c.subState;
        c.setFrame(c.frame);
        EXPECT_EQ(Pose(enemy), c.pose);
    }
}

TEST_F(EnemyPoseTest, ConditionsOverruleTheActionState)
{
    struct Case {
        const char* what;
        std::function<void(EnemyData*)> set;
        // Passed on to ChoosePose as the request for a motionless picture, apart from anything in
        // the record.
        bool still;
        int pose;
    };
    // The rows with two causes show which one wins: sleep covers a hurt, a hidden state or eating
    // beats sleep, and the still flag beats a hurt.
    const Case cases[] = {
        {"frozen", [](EnemyData* e) { e->conditions = 1u << ConditionFrozen; }, false, EnemyPoseStill},
        {"frozen asleep",
         [](EnemyData* e) {
             e->conditions = 1u << ConditionFrozen;
             // Frozen normally gives the still pose; this flag keeps the sleeping picture under
             // the ice.
             e->frozenWhileAsleep = 1;
         },
         false, EnemyPoseAsleep},
        {"asleep", [](EnemyData* e) { e->conditions = 1u << ConditionAsleep; }, false, EnemyPoseAsleep},
        {"not woken", [](EnemyData* e) { e->asleep = 1; }, false, EnemyPoseAsleep},
        {"not woken and hurt",
         [](EnemyData* e) {
             e->asleep = 1;
             e->actionState = EnemyHurtByStaff;
         },
         false, EnemyPoseAsleep},
        {"asleep and gone",
         [](EnemyData* e) {
             e->asleep = 1;
             // A killer that is levelling up stays hidden, even though the asleep byte alone would
             // show it sleeping.
             e->actionState = EnemyPhaseKillerLevelUp;
         },
         false, EnemyPoseHidden},
        {"asleep and eating",  // eating keeps its own pose: the first frame of the swallow
         [](EnemyData* e) {
             e->asleep = 1;
             e->actionState = EnemyEating;
         },
         false, EnemyPoseSpecialWindUp},
        {"paralysed", [](EnemyData* e) { e->conditions = 1u << ConditionParalysed; }, false, EnemyPoseStill},
        {"no pose of its own", [](EnemyData* e) { e->displayMode = EnemyDisplayNoPose; }, false, EnemyPoseStill},
        {"sinking", [](EnemyData* e) { e->displayMode = EnemyDisplaySinking; }, false, EnemyPoseStill},
        {"squashed by a trap", [](EnemyData* e) { e->displayMode = EnemyDisplayHeroineFlight; }, false, EnemyPoseWalk},
        {"still", [](EnemyData*) {}, true, EnemyPoseStill},
        {"hurt but still", [](EnemyData* e) { e->actionState = EnemyHurtByStaff; }, true, EnemyPoseStill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh enemy for each row keeps the conditions and display modes of earlier rows out.
        EnemyData* e = Place(0, 5, 2);
        c.set(e);
        EXPECT_EQ(Pose(e, c.still), c.pose);
        // Removing it frees the cell 5, 2 for the next row.
        g_pEnemy->Remove(e);
    }
}

// Poses 3, 4 and 10 lean by the family and facing and add the hurt variant of the family's offset
// group; poses 6 and 7 take the group's attack variants and are drawn on top.
TEST_F(EnemyPoseTest, PoseOffsetsByFamilyAndFacing)
{
    struct Case {
        int kind;  // family: kind 0 family 0, 4 family 1, 38 family 9, 50 family 12, 54 family 13,
                   // 66 family 16, 86 family 21, 110 family 27
        EnemyActionState state;
        // For an attack, frame 0 selects the wind-up and frame 6 the strike.
        int frame;
        int facing;
        int dx;
        int dy;
    };
    // Opposite facings need not mirror each other: kind 4 hurt moves by 6 down the y axis at
    // facing 0 but by -4 at facing 4. Kind 66 has no offset in the wind-up at facing 3, yet -5, 14
    // in the strike, and an idle enemy is not moved.
    const Case cases[] = {
        {0, EnemyHurtByStaff, 0, 3, 0, 0},          {4, EnemyHurtByStaff, 0, 0, 0, 6},
        {4, EnemyHurtByStaff, 0, 1, 4, 4},          {4, EnemyHurtByStaff, 0, 2, 4, 0},
        {4, EnemyHurtByStaff, 0, 3, 3, -3},         {4, EnemyHurtByStaff, 0, 4, 0, -4},
        {4, EnemyHurtByStaff, 0, 5, -3, -3},        {4, EnemyHurtByStaff, 0, 6, -4, 0},
        {4, EnemyHurtByStaff, 0, 7, -4, 4},         {38, EnemyHurtByStaff, 0, 2, 2, 0},
        {38, EnemyHurtByStaff, 0, 6, -2, 0},        {38, EnemyHurtByStaff, 0, 0, 0, 6},
        {86, EnemyHurtByStaff, 0, 2, 20, 0},        {86, EnemyHurtByStaff, 0, 6, -20, 0},
        {86, EnemyAttacking, 0, 6, -16, 0},         {86, EnemyAttacking, 6, 6, 3, 0},
        {66, EnemyAttacking, 0, 3, 0, 0},           {66, EnemyAttacking, 6, 3, -5, 14},
        {66, EnemyHurtByStaff, 0, 3, 3, -3},        {50, EnemyAttacking, 6, 4, 0, 4},
        {54, EnemyAttacking, 6, 7, 5, 0},           {110, EnemyAttacking, 0, 1, 10, 0},
        {110, EnemyAttacking, 6, 7, 2, 0},          {110, EnemyIdle, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " state " << c.state << " frame " << c.frame
                                          << " facing " << c.facing);
        EnemyData* e = Place(c.kind, 5, 2, c.facing);
        e->actionState = c.state;
        e->actionFrame = c.frame;
        // The starting values are not zero and differ from each other, which shows that GetPose
        // adds to what it is given instead of replacing it.
        float x = 100.0f;
        float y = 200.0f;
        float sortY = 1000.0f;
        // Zero is not the expected alpha, so the 255 below has to be written by GetPose.
        int alpha = 0;
        bool onTop = false;
        const int pose = g_pEnemy->GetPose(e, &x, &y, &sortY, &alpha, &onTop, false);
        EXPECT_EQ(x, 100.0f + static_cast<float>(c.dx));
        EXPECT_EQ(y, 200.0f + static_cast<float>(c.dy));
        // The sort value follows the vertical offset alone: kind 66 striking at facing 3 ends at x
        // 95, y 214 and sort 1014.
        EXPECT_EQ(sortY, 1000.0f + static_cast<float>(c.dy));
        EXPECT_EQ(onTop, pose == EnemyPoseAttackWindUp || pose == EnemyPoseAttackStrike);
        EXPECT_EQ(alpha, 255);
        g_pEnemy->Remove(e);
    }
}

// The held pose leans like the hurt one; while held the draw sort puts the enemy in front.
TEST_F(EnemyPoseTest, HeldEnemiesLeanLikeHurtOnes)
{
    // Replaces the fixture's pointer; the first enemy stays on 1, 1, out of the way.
    enemy = Place(4, 5, 2, 1);
    enemy->inFront = 1;
    float x = 0.0f;
    float y = 0.0f;
    float sortY = 0.0f;
    int alpha = 0;
    // Starts true so that the check below proves GetPose clears it for a held enemy.
    bool onTop = true;
    EXPECT_EQ(g_pEnemy->GetPose(enemy, &x, &y, &sortY, &alpha, &onTop, false), EnemyPoseHeld);
    // The same 4, 4 that kind 4 gets at facing 1 when hurt.
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(y, 4.0f);
    EXPECT_FALSE(onTop);
}

// The tint carries the enemy's alpha, with white in the light and grey in the dark.
TEST_F(EnemyPoseTest, TintTakesTheAlphaAndTheLightOfTheCell)
{
    struct Case {
        const char* name;
        int x, y, alpha;
        // D3DCOLOR keeps alpha in the top byte, then red, green and blue.
        D3DCOLOR tint;
    };
    // Light changes the colour bytes and alpha the top byte, independently: 0x40 in the light
    // gives 0x40FFFFFF, and an opaque enemy in the dark keeps 0xFF above 808080.
    const Case cases[] = {
        {"lit, opaque", 4, 2, 255, 0xFFFFFFFF},
        {"lit, fading in", 4, 2, 0x40, 0x40FFFFFF},
        {"dark, opaque", kDarkX, kDarkY, 255, 0xFF808080},
        {"dark, not faded in yet", kDarkX, kDarkY, 0, 0x00808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyData* e = Place(0, c.x, c.y);
        // Set after placing, so that the row's value replaces whatever alpha the new enemy was
        // given.
        e->alpha = c.alpha;
        EXPECT_EQ(g_pEnemy->GetTint(e), c.tint);
        g_pEnemy->Remove(e);
    }
}

}  // namespace
