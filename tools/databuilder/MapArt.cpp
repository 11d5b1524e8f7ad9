#include "DataParts.h"

void AddMapTextures(TextureJobs&) {}
