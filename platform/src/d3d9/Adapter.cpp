/*
 * Supplies the display modes that the device checks full-screen requests against, and counts
 * device creations due to fail. CurrentAdapter builds its list from the desktop at each call
 * unless PlatformSetAdapterModes has put a fixed one in its place. The Platform functions write
 * the shared state and the other two read it, all under one mutex, and the adapter is handed out
 * by value so that a caller's copy does not change later.
 */
#include "Adapter.h"

#include <SDL.h>

#include <mutex>
#include <optional>

#include "platform/testing.h"

namespace {

std::mutex g_adapterMutex;
std::optional<AdapterDescription> g_testAdapter;
UINT g_createDeviceFailures = 0;

D3DDISPLAYMODE DesktopMode()
{
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    SDL_DisplayMode mode;
    // SDL can only answer once its video subsystem runs; otherwise, or when it reports an empty
    // size, the defaults above stand.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        desktop.Width = static_cast<UINT>(mode.w);
        desktop.Height = static_cast<UINT>(mode.h);
        desktop.RefreshRate = mode.refresh_rate > 0 ? static_cast<UINT>(mode.refresh_rate) : 60;
    }
    return desktop;
}

AdapterDescription BuiltInAdapter()
{
    static const UINT kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    AdapterDescription adapter{{}, DesktopMode()};
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        bool desktopListed = false;
        for (const auto& size : kSizes) {
            if (size[0] <= adapter.desktop.Width && size[1] <= adapter.desktop.Height) {
                adapter.modes.push_back(D3DDISPLAYMODE{size[0], size[1], 60, format});
                desktopListed |= size[0] == adapter.desktop.Width && size[1] == adapter.desktop.Height;
            }
        }
        // A 1366x768 desktop takes the four sizes up to 1280x720 and is then appended itself; a
        // 1024x768 one is already listed and not repeated.
        if (!desktopListed) {
            adapter.modes.push_back(D3DDISPLAYMODE{adapter.desktop.Width, adapter.desktop.Height,
                                                   adapter.desktop.RefreshRate, format});
        }
    }
    return adapter;
}

}  // namespace

AdapterDescription CurrentAdapter()
{
    std::lock_guard<std::mutex> lock(g_adapterMutex);
    return g_testAdapter ? *g_testAdapter : BuiltInAdapter();
}

bool ConsumeCreateDeviceFailure()
{
    std::lock_guard<std::mutex> lock(g_adapterMutex);
    if (g_createDeviceFailures == 0) {
        return false;
    }
    --g_createDeviceFailures;
    return true;
}

void PlatformSetAdapterModes(const D3DDISPLAYMODE* modes, UINT count, const D3DDISPLAYMODE& desktopMode)
{
    std::lock_guard<std::mutex> lock(g_adapterMutex);
    g_testAdapter = AdapterDescription{std::vector<D3DDISPLAYMODE>(modes, modes + count), desktopMode};
}

void PlatformRestoreAdapter()
{
    std::lock_guard<std::mutex> lock(g_adapterMutex);
    g_testAdapter.reset();
    // Failures still pending are dropped too, so none leaks into a later device creation.
    g_createDeviceFailures = 0;
}

void PlatformFailNextCreateDevices(UINT count)
{
    std::lock_guard<std::mutex> lock(g_adapterMutex);
    g_createDeviceFailures = count;
}
