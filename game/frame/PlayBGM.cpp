#include "frame/PlayBGM.h"

CPlayBGM::CPlayBGM() = default;
CPlayBGM::~CPlayBGM() = default;

void CPlayBGM::ApplyVolume() {}
void CPlayBGM::Update() {}
void CPlayBGM::Play(int, bool, bool) {}
void CPlayBGM::Switch() {}
void CPlayBGM::FadeOut(unsigned) {}
