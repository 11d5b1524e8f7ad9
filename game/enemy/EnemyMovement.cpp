// Enemy movement: the choice of direction by mode and the step it starts.
#include "enemy/Enemy.h"

// Enemies keep their cell until walking is built: a move changes nothing.
void CEnemy::Move(EnemyData*) {}
