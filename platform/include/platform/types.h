// Basic value types, handles and result codes that the game and the engine are written against.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;
using WCHAR = char16_t;  // texts of the game are UTF-16
using D3DCOLOR = DWORD;

// Declared but not defined here, so HWND and HACCEL are distinct pointer types that the compiler
// keeps apart, while the void* handles below convert into one another without a warning.
struct PlatformWindow;
struct PlatformAccelTable;
using HWND = PlatformWindow*;
using HACCEL = PlatformAccelTable*;
using HINSTANCE = void*;
using HMODULE = void*;
using HANDLE = void*;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using HMENU = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The cast to a signed 32-bit value makes codes with the top bit set negative, which FAILED relies
// on.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// S_FALSE is 1 and so counts as success; comparing with S_OK instead would treat it as a failure.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// For 0x00030002 LOWORD gives 2 and HIWORD 3. Both are unsigned, so a packed -1 reads as 65535
// until cast to a signed 16-bit type.
constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
