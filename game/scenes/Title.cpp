#include "scenes/Title.h"

CTitle::CTitle() = default;
CTitle::~CTitle() = default;

void CTitle::Reset(bool) {}
void CTitle::ReturnAfterRun() {}
void CTitle::Update() {}
void CTitle::Draw() {}
