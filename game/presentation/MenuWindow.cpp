#include "presentation/MenuWindow.h"

CMenuWindow::CMenuWindow() = default;
CMenuWindow::~CMenuWindow() = default;

void CMenuWindow::Initialize() {}
void CMenuWindow::Open(int, int) {}
void CMenuWindow::OpenFeetMenu(int) {}
// Until the menus exist, an opened menu closes at once without using a turn.
void CMenuWindow::Update(MenuAction& action)
{
    action = MenuAction{};
    action.action = MenuActionClose;
}
void CMenuWindow::Draw() {}
// Until the menus' command rules exist, every item may be used.
bool CMenuWindow::CanUseItem(const ItemData*, bool, bool) { return true; }
void CMenuWindow::CompleteName(WCHAR*, int&, bool) {}
void CMenuWindow::ListUnknownNames(int*, int* count, int, int) { *count = 0; }
void CMenuWindow::DrawFrame(float, float, float, float, float, D3DCOLOR) {}
void CMenuWindow::DrawCursor(float, float, float, int, D3DCOLOR) {}
int CMenuWindow::ReadVerticalRepeat() { return 0; }
void CMenuWindow::ResetRepeat() {}
int CMenuWindow::WrapCursor(int, int, int, bool) { return 0; }
