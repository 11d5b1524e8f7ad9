// Operations of the heroine that belong to parts not built yet (menus and inventory, throwing,
// traps, warps and hazards, conditions and combat, dying and eating, stairs, shops and wind,
// equipment, staffs, scrolls, the end of the run). Each does nothing and answers the neutral value,
// so that the turn goes on as if the part had nothing to do.
#include "heroine/Character.h"

bool CCharacter::HandleViewKeys() { return false; }
void CCharacter::OpenMenu() {}
void CCharacter::OpenFeetMenu(int) {}
void CCharacter::UpdateScroll() {}
void CCharacter::StartBindFeet(int, int) {}
void CCharacter::EndBindFeet() {}
void CCharacter::StartConditionTrap(int) {}
void CCharacter::ApplyConditionTrap() {}
void CCharacter::StartConfusionGas() {}
void CCharacter::UpdateConfusionGas() {}
void CCharacter::UpdateRotAway() {}
void CCharacter::PlaceRottenRiceBall() {}
void CCharacter::StartStripTrap() {}
void CCharacter::ApplyStripTrap() {}
void CCharacter::ApplyTripTrap() {}
void CCharacter::ApplyAlarmTrap() {}
void CCharacter::ApplyPitfall() {}
void CCharacter::EndPitfall() {}
void CCharacter::ApplySummonTrap() {}
void CCharacter::ApplyRampageTrap() {}
int CCharacter::GetDefeatWait(bool, bool) { return 0; }
void CCharacter::ApplyThrownStaff() {}
