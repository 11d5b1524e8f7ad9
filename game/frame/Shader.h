// The game's two pixel-shader effects from the data pack: effect 1 (the frozen look of a sprite, one
// texture) and effect 2 (the splash reveal, a texture and a two-float threshold). Drawing code asks
// whether an effect is usable and draws plainly when it is not.
#pragma once

#include "frame/SpriteVertex.h"
#include "platform/d3d9_fwd.h"
#include "platform/types.h"

struct ID3DXEffect;

class CShader {
public:
    CShader();
    ~CShader();
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    // Checks for pixel shader model 2.0, registers the game's pixel programs that the effect files
    // name (frame/PixelPrograms.h) and creates both effects; an effect that cannot be made only stays
    // unusable.
    bool Initialize();
    bool IsEffect1Usable() const { return effect1Usable; }
    bool IsEffect2Usable() const { return effect2Usable; }
    void OnLostDevice();
    void OnResetDevice();

    // A sprite quad through effect 1 with its sheet as the effect's texture; drawn plainly when the
    // effect is unusable or cannot begin.
    void DrawFrozen(IDirect3DTexture9* sheet, const SpriteVertex (&sprite)[4]);
    // Starts drawing through effect 1 with the sheet for quads drawn until EndFrozen (a sprite drawn
    // in pieces); false (and nothing begun) when the effect is unusable or a step fails.
    bool BeginFrozen(IDirect3DTexture9* sheet);
    void EndFrozen();
    // A quad through effect 2 with the gradient map and the threshold pair; false (nothing drawn)
    // when the effect is unusable or a step fails.
    bool DrawRevealed(IDirect3DTexture9* gradientMap, const SpriteVertex (&sprite)[4], float first, float second);
    // Starts drawing through effect 2 (as DrawRevealed) for quads drawn until EndRevealed; false (and
    // nothing begun) when the effect is unusable or a step fails.
    bool BeginRevealed(IDirect3DTexture9* gradientMap, float first, float second);
    void EndRevealed();

    ID3DXEffect* effect1;
    ID3DXEffect* effect2;
    const char* effect1Texture;   // parameter handles
    const char* effect2Texture;
    const char* effect2MinColour;
    void* packBuffer;  // the effect file while an effect is being created
    DWORD pixelShaderVersion;
    bool effect1Usable;
    bool effect2Usable;
    bool initialized;

private:
    // Loads pack entry `entry`, makes the effect, selects its technique and looks up its parameters;
    // false (the effect released) on any failure.
    bool CreateEffect(int entry, ID3DXEffect*& effect, const char* const* names, const char** handles, int count);
    void CreateEffect1();
    void CreateEffect2();
    void FreePackBuffer();
    static bool BeginPass0(ID3DXEffect* effect);
};
