#include "scenes/Interruption.h"

CInterruption::CInterruption() = default;
CInterruption::~CInterruption() = default;
