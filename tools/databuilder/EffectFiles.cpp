#include "DataParts.h"

bool AddEffectFiles(CEntryRegistry&) { return true; }
