// The save file, Save.txt in the working directory.
#pragma once

// Writes the character; prints "The game could not be saved." and gives false if it fails.
bool Save();
// Reads the character back; false when the file is missing or could not be read whole.
bool Load();
