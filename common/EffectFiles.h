// The game's two effect files, as the data builder stores them in the data pack. Each
// names the CPU pixel program it runs (the game registers both at start-up) and offers the
// technique the game's shader selects.
#pragma once

inline constexpr int kFrozenTintEffectEntry = 7;
inline constexpr int kSplashRevealEffectEntry = 9;

inline constexpr char kFrozenTintProgram[] = "FrozenTint";
inline constexpr char kSplashRevealProgram[] = "SplashReveal";

inline constexpr char kFrozenTintEffectFile[] =
    "// The frozen look of a sprite.\n"
    "program FrozenTint\n"
    "technique TechniqueMain\n";

inline constexpr char kSplashRevealEffectFile[] =
    "// The splash layer revealed by its gradient map.\n"
    "program SplashReveal\n"
    "technique TechniqueMain\n";
