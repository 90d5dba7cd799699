// Monster encounters.
#pragma once

void Monster_1();
