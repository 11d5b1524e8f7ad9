// The two pixel-shader effects.
#pragma once

class CShader {
public:
    CShader();
    ~CShader();

    bool Initialize();
    void OnLostDevice();
    void OnResetDevice();
};
