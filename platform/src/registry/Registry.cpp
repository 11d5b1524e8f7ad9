/*
 * Implements registry calls on folders and files of the user store. A key is a folder below
 * "Registry", and a value is a file in it. KeyFolder turns a key path into a folder for creating,
 * opening and deleting; OpenKey wraps that folder in a PlatformRegKey, which the value functions
 * use until RegCloseKey deletes it. Nothing is cached: values are read from and written to disk on
 * every call.
 */
#include "platform/registry.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "UserStore.h"

struct PlatformRegKey {
    std::filesystem::path folder;
};

namespace {

// The key's folder in the store: "Registry" and one folder per component of subKey.
bool KeyFolder(HKEY root, const WCHAR* subKey, std::filesystem::path& folder)
{
    // Paths start at HKEY_CURRENT_USER only, so a key opened earlier cannot serve as the root.
    if (root != HKEY_CURRENT_USER || subKey == nullptr) {
        return false;
    }
    const std::filesystem::path base = UserStoreFolder();
    if (base.empty()) {
        return false;
    }
    folder = base / "Registry";
    const std::u16string_view path(subKey);
    std::size_t start = 0;
    // The <= lets an empty last component be seen. "A\B" gives "A", then "B", and stops at start
    // 4; "A\" reaches start 2, finds an empty name and is refused, as is an empty path.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        const std::string name = StoreName(path.substr(start, end - start));
        if (name.empty()) {
            return false;
        }
        folder /= name;
        start = end + 1;
    }
    return true;
}

LONG OpenKey(HKEY root, const WCHAR* subKey, HKEY* key, bool create)
{
    if (key == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *key = nullptr;
    std::filesystem::path folder;
    if (!KeyFolder(root, subKey, folder)) {
        return ERROR_INVALID_PARAMETER;
    }
    std::error_code error;
    if (create) {
        std::filesystem::create_directories(folder, error);
    }
    // This check also covers a failed creation, whose error is not examined: either way there is
    // no folder. An existing key passes, so creating it again just opens it.
    if (!std::filesystem::is_directory(folder, error)) {
        return create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    }
    *key = new PlatformRegKey{folder};
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegCreateKeyExW(HKEY root, const WCHAR* subKey, DWORD, HKEY* key)
{
    return OpenKey(root, subKey, key, true);
}

LONG RegOpenKeyExW(HKEY root, const WCHAR* subKey, DWORD, HKEY* key)
{
    return OpenKey(root, subKey, key, false);
}

LONG RegCloseKey(HKEY key)
{
    // The root constant was not allocated by OpenKey, so it must be neither deleted here nor used
    // for its folder in the value functions.
    if (key == nullptr || key == HKEY_CURRENT_USER) {
        return ERROR_INVALID_PARAMETER;
    }
    delete key;
    return ERROR_SUCCESS;
}

// A value file holds its u32 type (little-endian) and then its data.
LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD type, const BYTE* data, DWORD size)
{
    const std::string file = name != nullptr ? StoreName(name) : std::string();
    if (key == nullptr || key == HKEY_CURRENT_USER || file.empty() || (data == nullptr && size != 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    // Type 4 with 4 bytes of data makes an 8-byte file: 04 00 00 00, then the data. A size of 0
    // leaves just the type.
    std::vector<BYTE> bytes(4 + static_cast<std::size_t>(size));
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<BYTE>(type >> (8 * i));
    }
    if (size != 0) {
        std::memcpy(bytes.data() + 4, data, size);
    }
    return ReplaceStoreFile(key->folder / file, bytes.data(), bytes.size()) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD* type, BYTE* data, DWORD* size)
{
    const std::string file = name != nullptr ? StoreName(name) : std::string();
    if (key == nullptr || key == HKEY_CURRENT_USER || file.empty() || (data != nullptr && size == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    std::ifstream in(key->folder / file, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file under 4 bytes has no whole type and counts as missing. Testing that first keeps the
    // subtraction from wrapping, and the upper limit lets the length fit a DWORD.
    if (!in.is_open() || bytes.size() < 4 || bytes.size() - 4 > 0xFFFFFFFFu) {
        return ERROR_FILE_NOT_FOUND;
    }
    const DWORD length = static_cast<DWORD>(bytes.size() - 4);
    if (type != nullptr) {
        *type = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    }
    if (size == nullptr) {
        return ERROR_SUCCESS;
    }
    // The capacity is saved before size is overwritten with the real length. A caller with no
    // buffer, or one too small, thus learns the length: capacity 2 for a 4-byte value returns
    // ERROR_MORE_DATA with size 4 and copies nothing.
    const DWORD capacity = *size;
    *size = length;
    if (data == nullptr) {
        return ERROR_SUCCESS;
    }
    if (capacity < length) {
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, bytes.data() + 4, length);
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY root, const WCHAR* subKey)
{
    std::filesystem::path folder;
    if (!KeyFolder(root, subKey, folder)) {
        return ERROR_INVALID_PARAMETER;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return ERROR_FILE_NOT_FOUND;
    }
    // A folder inside is a subkey, and a key with subkeys is not deleted. Values are plain files
    // and go with their key.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory(error)) {
            return ERROR_ACCESS_DENIED;
        }
    }
    return std::filesystem::remove_all(folder, error) > 0 && !error ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}
