// Forward declarations of the graphics interfaces, for headers that only pass them around.
#pragma once

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DResource9;
struct IDirect3DBaseTexture9;
struct IDirect3DTexture9;
struct IDirect3DSurface9;
struct IDirect3DPixelShader9;
struct ID3DXSprite;
struct ID3DXEffect;
