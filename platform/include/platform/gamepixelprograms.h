// The game's two CPU pixel programs and the effect files (data pack entries 7 and 9) that name
// them. The data builder stores these texts; the software device runs the programs.
//
// FrozenTint: parameter "g_Texture". The texel times the diffuse colour, turned to an icy blue by
// its brightness; the alpha is kept.
//
// SplashReveal: parameters "g_Texture" and "g_f2SetMinCol" (two floats). The texture is a gradient
// map: a texel's reveal value is red + green / 255, so red picks the stage and green the order within
// it. A texel shows once its value reaches g_f2SetMinCol.x + g_f2SetMinCol.y / 255, as the diffuse
// colour scaled by the texel's blue, with the texel's alpha times the diffuse alpha; until then it is
// transparent. Over a splash's rise the pair falls from (1, 1) to (254/255, 0.255): texels of red 255
// appear first, in falling green, then those of red 254 with green down to 65.
#pragma once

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
