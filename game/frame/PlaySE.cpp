#include "frame/PlaySE.h"

CPlaySE::CPlaySE() = default;
CPlaySE::~CPlaySE() = default;

bool CPlaySE::Load() { return false; }
void CPlaySE::BeginFrame() {}
void CPlaySE::Play(int, bool) {}
void CPlaySE::PlayDeferred() {}
void CPlaySE::NextFrame() {}
