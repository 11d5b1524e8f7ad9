/*
 * Turns backslashes into slashes, and a null path into an empty string.
 */
#include "platform/path.h"

#include <algorithm>

std::string PlatformPath(const char* path)
{
    std::string mapped = path != nullptr ? path : "";
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    return mapped;
}
