// The folder of the per-user store and the atomic replacing of its small files.
#pragma once

#include <filesystem>
#include <string>

#include "platform/types.h"

// "$XDG_CONFIG_HOME/Quillmoor" (else "~/.config/Quillmoor"); empty when neither is set.
std::filesystem::path UserStoreFolder();

// Writes the bytes to a temporary file beside path and renames it over path.
bool ReplaceStoreFile(const std::filesystem::path& path, const BYTE* bytes, std::size_t size);

// One component of a key path or a value name as a file name; empty when it cannot be one
// (empty, ".", "..", or holding a slash or a NUL).
std::string StoreName(std::u16string_view name);
