// A library named like the engine that exports nothing the game binds.
extern "C" __attribute__((visibility("default"))) int QuillEngineStubMarker()
{
    return 0;
}
