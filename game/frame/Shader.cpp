#include "frame/Shader.h"

CShader::CShader() = default;
CShader::~CShader() = default;

bool CShader::Initialize() { return false; }
void CShader::OnLostDevice() {}
void CShader::OnResetDevice() {}
