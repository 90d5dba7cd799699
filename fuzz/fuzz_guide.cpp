// The guide read from any bytes: it must end at the end of the input, without fault.
#include <string_view>

#include "console/console.h"
#include "console/testing.h"
#include "fuzz/fuzz.h"
#include "guide/guide.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  console::testing::begin(std::string_view(reinterpret_cast<const char*>(data), size));
  if (guide_menu() != 0) fuzz::Fail("the guide ended with a failure status");
  if (!console::out_of_input()) fuzz::Fail("the guide ended before its input did");
  return 0;
}
