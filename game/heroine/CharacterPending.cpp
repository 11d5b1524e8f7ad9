// Operations of the heroine that belong to parts not built yet (menus and inventory, throwing,
// traps, warps and hazards, conditions and combat, dying and eating, stairs, shops and wind,
// equipment, staffs, scrolls, the end of the run). Each does nothing and answers the neutral value,
// so that the turn goes on as if the part had nothing to do.
#include "heroine/Character.h"

bool CCharacter::HandleViewKeys() { return false; }
void CCharacter::OpenMenu() {}
void CCharacter::OpenFeetMenu(int) {}
bool CCharacter::ShootArrows() { return false; }
void CCharacter::StartWind(int) {}
void CCharacter::UpdateWind() {}
bool CCharacter::StartHazardCheck() { return false; }
bool CCharacter::StartShopCheck(int) { return false; }
void CCharacter::UpdateShop() {}
void CCharacter::RefreshPlaceMusic() {}
bool CCharacter::IsUnpaidShopItemAt(int, int) { return false; }
bool CCharacter::CheckMimicAtFeet() { return false; }
bool CCharacter::TreadTrapAtFeet(bool) { return false; }
void CCharacter::UpdateTrap() {}
bool CCharacter::IsShopkeeperAhead() { return false; }
void CCharacter::TalkToShopkeeper() {}
void CCharacter::UpdateProjectile() {}
void CCharacter::UpdateCarriedOff() {}
void CCharacter::UpdateStairs() {}
void CCharacter::UpdateShopkeeper() {}
void CCharacter::UpdateStaff() {}
void CCharacter::UpdateWarpNoTurn() {}
void CCharacter::UpdateScroll() {}
void CCharacter::AddShopDebt(const ItemData*, bool) {}
bool CCharacter::ChooseWarpCell(int, int*, int*) { return false; }
void CCharacter::WaveStaff(int, bool) {}
void CCharacter::TreadTrapUnderfoot() {}
void CCharacter::TakeStairs(bool, bool) {}
void CCharacter::StartExplosion(int, int, int) {}
bool CCharacter::UpdateExplosion() { return true; }
bool CCharacter::IsBlastActive() { return false; }
int CCharacter::GetDefeatWait(bool, bool) { return 0; }
bool CCharacter::UseGuardAmulet(int, bool) { return false; }
