// Stand-ins for the theft, alarm, charge-drain and after-effect-warp steps that the special actions
// hand their phases to, until those steps are built: each ends its step at once.
#include "enemy/EnemySec.h"

bool CEnemySec::UpdateTheftLunge(EnemyData*) { return true; }
bool CEnemySec::AfterEffectWarp() { return false; }
bool CEnemySec::UpdateAfterEffectWarp() { return true; }
bool CEnemySec::IsHeroineHurtAfterWarp() { return false; }
bool CEnemySec::IsHeroineHurtAfterTheft() { return false; }
void CEnemySec::UpdateAlarm(EnemyData*) { miscPhase = 2; }
void CEnemySec::TurnOneStep(EnemyData*) {}
bool CEnemySec::UpdateDrainLunge(EnemyData*) { return true; }
void CEnemySec::StartNotes() {}
