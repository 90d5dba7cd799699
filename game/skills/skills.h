// Skills: the experience rule, gathering at rocks, water and trees, fires and cooking.
#pragma once

// Credits `amount` experience to one skill's counters and applies the level rule once.
void Add_Experience(int& level, int& experience, int& needed, int amount);

void Start_Mining();
void Start_Fishing();
void Start_Chopping();
void Fire_Action();
void Tab_Action();
