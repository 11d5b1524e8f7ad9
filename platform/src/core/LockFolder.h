// Where the lock files of single-instance checks live: the user's runtime folder, else the
// temporary folder.
#pragma once

#include <string>

// The folder followed by "/quill-<kind>-<uid>-"; the caller appends the lock's own name.
std::string LockFilePrefix(const char* kind);
