/*
 * Constructs CEnemySec purely from the initial values in its class.
 */
#include "enemy/EnemySec.h"

#include "enemy/Enemy.h"
#include "frame/Globals.h"
#include "heroine/Character.h"

#include <cstdlib>

CEnemySec::CEnemySec() = default;
CEnemySec::~CEnemySec() = default;
