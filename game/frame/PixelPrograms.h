// The game's two CPU pixel programs, which its effect files name (common/EffectFiles.h).
//
// FrozenTint: parameter kEffectTextureParameter. The texel times the diffuse colour, turned to an
// icy blue by its brightness; the alpha is kept.
//
// SplashReveal: parameters kEffectTextureParameter and kRevealThresholdParameter (two floats). The
// texture is a gradient map: a texel's reveal value is red + green / 255, so red picks the stage and
// green the order within it. A texel shows once its value reaches threshold.x + threshold.y / 255,
// as the diffuse colour scaled by the texel's blue, with the texel's alpha times the diffuse alpha;
// until then it is transparent. Over a splash's rise the pair falls from (1, 1) to (254/255, 0.255):
// texels of red 255 appear first, in falling green, then those of red 254 with green down to 65.
#pragma once

inline constexpr char kEffectTextureParameter[] = "g_Texture";
inline constexpr char kRevealThresholdParameter[] = "g_f2SetMinCol";

// Registers both programs with the drawing layer, which effects made afterwards can then name;
// false when the layer refuses one.
bool RegisterPixelPrograms();
