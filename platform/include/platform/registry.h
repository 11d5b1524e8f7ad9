// The per-user registry: a small store of keys and values under the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), so that it never travels with a copied game folder. Only the
// current user's hive exists; keys are folders, each value one file replaced atomically.
#pragma once

#include "platform/types.h"

struct PlatformRegKey;
using HKEY = PlatformRegKey*;

inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000001));

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// Opens the key below root, creating it and its parents when missing.
LONG RegCreateKeyExW(HKEY root, const WCHAR* subKey, DWORD access, HKEY* key);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyExW(HKEY root, const WCHAR* subKey, DWORD access, HKEY* key);
LONG RegCloseKey(HKEY key);
LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD type, const BYTE* data, DWORD size);
// *size holds the buffer's size and receives the value's; ERROR_MORE_DATA when data is too small
// (data may be null to ask for the size only).
LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD* type, BYTE* data, DWORD* size);
// Deletes a key that has no sub-keys, with its values.
LONG RegDeleteKeyW(HKEY root, const WCHAR* subKey);
