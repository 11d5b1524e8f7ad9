#include "scenes/Score.h"

CScore::CScore() = default;
CScore::~CScore() = default;

void CScore::Load() {}
bool CScore::AddResult() { return false; }
void CScore::CountTurn() {}
void CScore::CountAttempt() {}
