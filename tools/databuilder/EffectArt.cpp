#include "DataParts.h"

void AddEffectTextures(TextureJobs&) {}
