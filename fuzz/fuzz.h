// What the fuzz targets share: a folder of their own to play in, and a fresh game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {
// Makes the working folder an empty folder of the fuzzer's own, in memory where there is a
// memory file system (saves flush to disk), and empties it again on every later call. Paths
// relative to the starting folder no longer hold after the first call.
void Empty_Work_Folder();
// Writes `bytes` as Save.txt in the working folder.
void Write_Save(std::string_view bytes);
// A new game's state on the memory console reading `input`, its clock at a fixed second.
void Fresh_Game(std::string_view input = {});
// Ends the run with a message on standard error, as a found fault.
[[noreturn]] void Fail(const char* what);
}  // namespace fuzz
