// The engine's drawing device, made once per process without a window.
#pragma once

struct IDirect3DDevice9;

IDirect3DDevice9* FuzzDevice();
