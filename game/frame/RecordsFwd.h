// Records of the game's parts that other parts only pass around by pointer.
#pragma once

struct EnemyData;
struct ItemData;
struct ScoreRecord;
struct GlobalStats;
