#include "DataParts.h"

bool WriteProgramIcons(const std::string&) { return true; }
