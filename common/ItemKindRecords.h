// Finds the kind records inside one item table of the data pack: a little-endian int32 count, then
// the records back to back. A table is read from the pack whole and treated as untrusted: a count
// that does not match the entry's size fails the look-up.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <vector>

// Records of one size (weapons, shields, appearance names). True when the entry holds exactly
// count records after the count.
bool IndexFixedKindRecords(const BYTE* entry, std::int64_t size, int recordSize, std::vector<const BYTE*>& records);

// Records of varying size: a fixed part whose last int is the text length n, then 2 * max(n, 2)
// bytes of text. True when count records fit and fill the entry exactly.
bool IndexVariableKindRecords(const BYTE* entry, std::int64_t size, int fixedSize,
                              std::vector<const BYTE*>& records);
