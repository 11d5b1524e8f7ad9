#include "DataParts.h"

void AddEnemyTextures(TextureJobs&) {}
