// Things the heroine and the enemies hold or wear, built in the frame they are attached to. The
// held ones use a hand frame (-z continuing the forearm); hats a head frame, at height z.
// Materials are the caller's palette slots.
#pragma once

#include "Model.h"

// A sword held at restAngle degrees forwards from the forearm.
void AddSword(CModel& m, float length, int blade, int hilt, float restAngle = 80);
void AddAxe(CModel& m, float length, int head, int shaft);
void AddClub(CModel& m, float length, int material);
void AddSpear(CModel& m, float length, int tip, int shaft);
void AddScythe(CModel& m, float length, int blade, int shaft);
// A staff or wand with a round gem at its end.
void AddWand(CModel& m, float length, int shaft, int gem);
// A bow held upright; drawn: the string pulled back with an arrow on it.
void AddBow(CModel& m, float size, bool drawn, int wood, int string, int arrowHead);
// A round shield on the forearm; facingOut turns its face away from the body's side.
void AddRoundShield(CModel& m, float radius, int face, int rim, bool facingOut = false);
void AddTopHat(CModel& m, float z, float size, int material, int band);
void AddPointedHat(CModel& m, float z, float size, float tilt, int material, int band);
void AddCrown(CModel& m, float z, float size, int material);
// A pair of horns rooted at (±root.x, root.y, root.z), curling back by curl.
void AddHorns(CModel& m, Vec3 root, float length, float curl, int material);
