#include "DataParts.h"

void AddTrapTextures(TextureJobs&) {}
