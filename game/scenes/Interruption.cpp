#include "scenes/Interruption.h"

CInterruption::CInterruption() = default;
CInterruption::~CInterruption() = default;

// No suspend save is written yet: the menu shows the failure and the run goes on.
bool CInterruption::Save()
{
    return false;
}
