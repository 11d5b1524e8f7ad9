// The game's two static objects, built before the entry runs in this order and destroyed after
// it returns in the reverse: the settings file is written before start-up releases the engine.
#include "frame/StaticObjects.h"

#include "frame/Config.h"
#include "frame/Initialize.h"

CInitialize g_initialize;
CConfig g_config;

void EndStaticObjects()
{
    g_config.SaveAtExit();
    g_initialize.Cleanup();
}
