// Monster encounters.
#pragma once

// Monsters meet the player in areas 1 to this one; in higher areas their tiles only block.
constexpr int Last_Monster_Area = 24;

void Monster_1();
