// The entries of the game's data pack (pack 0), by what they hold. The data builder writes every
// entry under its number here and the game, the dungeon editor and the tools read it from here.
// Entries 7 and 9 (the effect files) are named in EffectFiles.h, the enemy textures (30 to 533) in
// EnemySpriteLayout.h.
#pragma once

// The item kind tables; ItemKindLayout.h gives their records.
inline constexpr int kArrowTableEntry = 0;
inline constexpr int kBraceletTableEntry = 1;
inline constexpr int kAmuletTableEntry = 2;
inline constexpr int kGrassTableEntry = 8;
inline constexpr int kAppearanceTableEntry = 10;
inline constexpr int kRiceBallTableEntry = 11;
inline constexpr int kScrollTableEntry = 12;
inline constexpr int kShieldTableEntry = 13;
inline constexpr int kStaffTableEntry = 14;
inline constexpr int kWeaponTableEntry = 15;
// All ten, in the order the game reads them.
inline constexpr int kItemTableEntries[] = {kWeaponTableEntry,   kShieldTableEntry,   kArrowTableEntry,
                                            kBraceletTableEntry, kAmuletTableEntry,   kRiceBallTableEntry,
                                            kGrassTableEntry,    kStaffTableEntry,    kScrollTableEntry,
                                            kAppearanceTableEntry};

// The built-in dungeons: dungeon index i is entry kFirstDungeonEntry + i.
inline constexpr int kFirstDungeonEntry = 3;
inline constexpr int kBuiltInDungeonCount = 4;

// The title's demo: a whole replay file, read partially scrambled.
inline constexpr int kDemoReplayEntry = 29;

// The heroine's sheets. Sprite variant k has its body sheet at kHeroineBodySheetEntry + k and its
// second body sheet (the swing) at kHeroineSecondSheetEntry + k.
inline constexpr int kHeroineVariantCount = 4;
inline constexpr int kHeroineSecondSheetEntry = 18;
inline constexpr int kHeroineBowSheetEntry = 22;
inline constexpr int kHeroineBodySheetEntry = 23;
inline constexpr int kHeroineCollapseSheetEntry = 27;
inline constexpr int kHeroineStaffSheetEntry = 28;
// The raised-item poses, the lobbed apple and the replay's background tiles.
inline constexpr int kHeroineRaiseSheetEntry = 631;
// The four diagonal arrows around the heroine while she turns in place.
inline constexpr int kDiagonalMarkerEntry = 626;

// The effects' textures.
inline constexpr int kConditionSheetEntry = 16;
inline constexpr int kDefenceGlintEntry = 17;
inline constexpr int kExplosionRingEntry = 534;
inline constexpr int kFlatRingEntry = 535;
inline constexpr int kEffectSheetEntry = 538;
inline constexpr int kSparkleEntry = 546;
inline constexpr int kPopupIconsEntry = 624;
inline constexpr int kFallingSpriteEntry = 625;

// The map's tile sheet.
inline constexpr int kMapSheetEntry = 539;

// The traps: one cell per kind, then the trap items of image sets A and B, kinds 0 to 15, and the
// later kinds of both sets.
inline constexpr int kTrapKindSheetEntry = 627;
inline constexpr int kTrapLateItemSheetEntry = 628;
inline constexpr int kTrapItemSheetAEntry = 629;
inline constexpr int kTrapItemSheetBEntry = 630;

// The windows, menus and minimap.
inline constexpr int kScrollbarEntry = 536;
inline constexpr int kItemSheetEntry = 537;
inline constexpr int kCursorEntry = 540;
inline constexpr int kWindowSkinEntry = 541;
inline constexpr int kLowHpWindowSkinEntry = 542;
inline constexpr int kMiniMapMarkEntry = 543;
inline constexpr int kMiniMapDotsEntry = 544;
inline constexpr int kPageArrowEntry = 545;

// The sound effects: effect n is entry kFirstSoundEffectEntry + n (SoundEffect.h lists them).
inline constexpr int kFirstSoundEffectEntry = 547;
