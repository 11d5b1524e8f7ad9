// Operations of the heroine that belong to parts not built yet (menus and inventory, throwing,
// traps, warps and hazards, conditions and combat, dying and eating, stairs, shops and wind,
// equipment, staffs, scrolls, the end of the run). Each does nothing and answers the neutral value,
// so that the turn goes on as if the part had nothing to do.
#include "heroine/Character.h"

