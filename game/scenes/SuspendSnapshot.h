// The snapshot of a running floor that the suspend save keeps: every game part's state, stored
// field by field at fixed offsets (little-endian), checked whole before any of it is restored.
#pragma once

#include <cstddef>

#include "platform/types.h"

struct EnemyData;

constexpr std::size_t kSnapshotSize = 1683776;
constexpr std::size_t kSnapshotWords = kSnapshotSize / 4;
constexpr std::size_t kSnapshotCreationTimeOffset = 4;
constexpr std::size_t kSnapshotTokenOffset = 12;
constexpr std::size_t kSnapshotItemSeedOffset = 72128;
constexpr std::size_t kSnapshotFloorOffset = 91852;
constexpr std::size_t kSnapshotReplayHeadOffset = 124944;
constexpr int kSnapshotEnemySlots = 40;

// Writes the game parts' state into the zeroed snapshot; the checksum, creation time and token
// are the caller's.
void CaptureSnapshot(BYTE* snapshot);

// Every count, index, cell, kind, text length and name in the snapshot lies in the range the game
// can hold, her status values print within their texts, the pack links make whole packs, the floor
// is the replay's last and the dungeon path is a bare file name.
bool IsSnapshotRestorable(const BYTE* snapshot);

// Copies the snapshot back into the game parts, which were reset for the snapshot's floor: the
// parts' fields, then the enemies (restored[i] becomes saved enemy i) with their pack links and
// the scapegoat, the floor items and the temporary tiles. False when the pools run out of records.
// The snapshot must have passed IsSnapshotRestorable.
bool RestoreSnapshot(const BYTE* snapshot, EnemyData* (&restored)[kSnapshotEnemySlots]);
