// The save file, Save.txt in the working directory (the installed game's: in a folder of its own).
#pragma once

#include <string>

// Keeps Save.txt in the folder `folder(make)` gives from now on, instead of the working directory;
// with `make`, for a save, the folder is made first. An empty folder fails every save.
using SaveFolder = std::string (*)(bool make);
void Keep_Save_In(SaveFolder folder);

// Writes the character; prints "The game could not be saved." and gives false if it fails. A
// file that the last Load could not read whole is first kept beside it (see Load_Report).
bool Save();
// Where Save.txt is kept, as the game opens it: "Save.txt" in the working directory, else a path
// in its folder; empty when that folder cannot be had.
std::string save_file_path();
// Reads the character back; false when the file is missing or could not be read whole.
bool Load();

// What the last Load found.
enum class LoadResult { Whole, Missing, Folder, Not_A_File, Unreadable, Damaged };
struct LoadReport {
  LoadResult result = LoadResult::Whole;
  int damaged_line = 0;  // Damaged: the first line whose values were not loaded
  std::string kept_as;   // the first free name to keep the unread file under, at the load;
                         // empty for none (the save takes the first free one then)
};
const LoadReport& last_load_report();
// What the player is told after the last Load, a line or two; empty when it loaded whole.
std::string load_message();
