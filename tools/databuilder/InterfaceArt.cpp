#include "InterfaceArt.h"

#include "DataParts.h"

void DrawTitleTile(CImage&, const PixelRect&, int) {}

void AddInterfaceTextures(TextureJobs&) {}
