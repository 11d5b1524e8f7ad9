// The lines without values that the message log tells through CMessageWindow::ShowFixedText, named by
// their texts. The value is the line's row in FixedMessageTable.
#pragma once

enum class FixedText : int {
    SightCleared = 0,  // 目がよく見えるようになった
    HeroineSealed = 1,  // リロは封印されている！
    NoEffectOnHeroine = 2,  // リロには効果がなかった
    AllItemsCursed = 3,  // リロの道具が 全て呪われた
    HeroineTripped = 4,  // リロは転んだ
    LoudNoise = 5,  // 大きな音が鳴り響いた
    ShopWelcome = 6,  // 「いらっしゃいませ
    ShopSilence = 7,  // 「・・・
    ShopTakeYourTime = 8,  // 「ごゆっくりどうぞ
    ShopNotEnoughGold = 9,  // 「お金が足りません
    ShopThanks = 10,  // 「ありがとうございました
    ShopThief = 11,  // 「泥棒！
    ConditionsCured = 12,  // リロの状態異常が治った
    AttackAndDefenceUp = 13,  // リロの攻撃力と防御力が 上がった
    ButNothingHappened = 14,  // しかし 何も起こらなかった
    HpNotReduced = 15,  // リロのHPは 減らなかった
    HpHalved = 16,  // リロのHPが 半減した
    WallNotDug = 17,  // 壁は掘れなかった
    DugThroughWall = 18,  // 壁を掘り進んだ
    CannotReadScroll = 19,  // リロは 巻物を読めなかった
    FloorMapKnown = 20,  // フロアの構造が 分かるようになった
    EnemiesSensed = 21,  // 敵の気配が 分かるようになった
    NearbyEnemiesConfused = 22,  // 周囲の敵を 混乱させた
    NearbyEnemiesRampage = 23,  // 周囲の敵は 我を忘れた
    NearbyEnemiesAsleep = 24,  // 周囲の敵を 眠らせた
    NearbyEnemiesBound = 25,  // 周囲の敵は 移動できなくなった
    NearbyEnemiesFrozen = 26,  // 周囲の敵を 凍らせた
    ItemsUncursed = 27,  // 持っている道具の 呪いが解けた
    NothingHappened = 28,  // 何も起こらなかった
    NearbyEnemiesParalysed = 29,  // 周囲の敵を 麻痺させた
    StrengthRestored = 30,  // リロの力が 全回復した
    WaterDrained = 31,  // フロアの水が干上がった
    FloorMadeOneRoom = 32,  // フロアを1つの部屋にした
    TrapsWillNotTrigger = 33,  // 罠を 起動させないようになった
    TrapsScattered = 34,  // 辺りに罠が 設置された
    MissilesWillMiss = 35,  // 敵の投げた物が 当たらなくなった
    HeroineExploded = 36,  // リロは 爆発した！
    EnemySummoned = 37,  // 敵を召喚した
    ArrowHitHeroine = 38,  // 矢は リロに当たった
    ArrowMissedHeroine = 39,  // 矢は リロには当たらなかった
    AppleHitHeroine = 40,  // リンゴは リロに当たった
    AppleMissedHeroine = 41,  // リンゴは リロには当たらなかった
    EnemyVanished = 42,  // 敵は消え去った
    NoHelpCame = 43,  // しかし 助けは来なかった
    NothingStolen = 44,  // しかし 何も盗めなかった
    SurroundingsWoke = 45,  // 周囲のものが 目を覚ました
    NoParticularEffect = 46,  // 特に 効果はなかった
    DreadfulPresence = 47,  // 恐ろしい気配がする･･･
    NoEnemiesSeen = 48,  // しかし 敵は見当たらなかった
    AllItemsIdentified = 49,  // 全ての道具が 識別された！
};
