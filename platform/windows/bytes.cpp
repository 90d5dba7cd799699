/*
 * Turns Windows console input records and UTF-16 text into the bytes an xterm-like terminal would
 * send, so key, mouse and text input reach the rest of the program in one form. KeyBytes keeps a
 * high surrogate pending across key records until its low half arrives, and MouseBytes remembers
 * whether the left button was held so that only its changes are reported. line_bytes and with_crlf
 * convert between CRLF and LF line ends.
 */
#include "platform/windows/bytes.h"

#include <string>

#include "screen/grid.h"
#include "screen/text.h"

namespace console::windows {
namespace {

// Windows virtual-key codes of the keys that type no character.
enum VirtualKey : unsigned short {
  Vk_Back = 8,
  Vk_Tab = 9,
  Vk_Return = 13,
  Vk_Menu = 18,  // Alt
  Vk_Escape = 27,
  Vk_Prior = 33,
  Vk_Next = 34,
  Vk_End = 35,
  Vk_Home = 36,
  Vk_Left = 37,
  Vk_Up = 38,
  Vk_Right = 39,
  Vk_Down = 40,
  Vk_Insert = 45,
  Vk_Delete = 46,
  Vk_F1 = 112,
  Vk_F12 = 123,
};

bool is_high(char16_t c) {
  return c >= 0xd800 && c <= 0xdbff;
}
bool is_low(char16_t c) {
  return c >= 0xdc00 && c <= 0xdfff;
}

// xterm's sequence for a special key: `ESC [ final` or `ESC O final` alone, `ESC [ 1 ; m final`
// with modifiers; the editing keys `ESC [ n ~` or `ESC [ n ; m ~`. Empty for other keys.
std::string special_key(const KeyRecord& key) {
  // The xterm modifier parameter is 1 plus a bit for each modifier: Shift and Ctrl give 1+1+4 = 6,
  // so Up becomes ESC [1;6A.
  int modifiers = 1 + (key.shift ? 1 : 0) + (key.alt ? 2 : 0) + (key.ctrl ? 4 : 0);
  std::string mod = modifiers > 1 ? ";" + std::to_string(modifiers) : "";
  auto letter = [&](char final_byte, bool ss3) {
    if (modifiers > 1) return "\x1b[1" + mod + final_byte;
    return std::string(ss3 ? "\x1bO" : "\x1b[") + final_byte;
  };
  // With Shift, Delete gives ESC [3;2~.
  auto tilde = [&](int n) { return "\x1b[" + std::to_string(n) + mod + "~"; };
  // The codes for F5 to F12 in order, skipping 16 and 22.
  static const int F5_To_F12[] = {15, 17, 18, 19, 20, 21, 23, 24};
  switch (key.virtual_key) {
    case Vk_Up:
      return letter('A', false);
    case Vk_Down:
      return letter('B', false);
    case Vk_Right:
      return letter('C', false);
    case Vk_Left:
      return letter('D', false);
    case Vk_Home:
      return letter('H', false);
    case Vk_End:
      return letter('F', false);
    case Vk_Insert:
      return tilde(2);
    case Vk_Delete:
      return tilde(3);
    case Vk_Prior:
      return tilde(5);
    case Vk_Next:
      return tilde(6);
    default:
      break;
  }
  // F1 to F4 are SS3 P to S unmodified: F3 (114) gives 'P'+2 = 'R', so ESC O R.
  if (key.virtual_key >= Vk_F1 && key.virtual_key < Vk_F1 + 4)
    return letter(static_cast<char>('P' + (key.virtual_key - Vk_F1)), true);
  // F5 (116) takes index 0 and gives 15; F12 (123) takes index 7 and gives 24.
  if (key.virtual_key > Vk_F1 + 3 && key.virtual_key <= Vk_F12)
    return tilde(F5_To_F12[key.virtual_key - Vk_F1 - 4]);
  return {};
}

}  // namespace

std::string KeyBytes::operator()(const KeyRecord& key) {
  // A character typed as Alt and its number on the keypad (and one pasted into the console
  // that the keyboard has no key for) comes with the release of Alt.
  bool alt_code = !key.down && key.virtual_key == Vk_Menu && key.character != 0;
  // Every other release yields nothing.
  if (!key.down && !alt_code) return {};
  std::string one = special_key(key);
  if (one.empty()) {
    char16_t c = key.character;
    // Enter and a bare CR both become LF.
    if (key.virtual_key == Vk_Return || c == u'\r') {
      one = "\n";
    } else if (key.virtual_key == Vk_Back) {
      // Backspace sends DEL.
      one = "\x7f";
    } else if (key.virtual_key == Vk_Tab) {
      // Shift+Tab is the back-tab sequence.
      one = key.shift ? "\x1b[Z" : "\t";
    } else if (key.virtual_key == Vk_Escape) {  // some consoles give it no character
      one = "\x1b";
    } else if (is_high(c)) {
      // Held for the next record, which should carry the low half.
      high_surrogate_ = c;
      return {};
    } else if (is_low(c)) {
      // A low half with no high half before it is dropped.
      if (high_surrogate_ == 0) return {};
      // High 0xd83d and low 0xde00 give 0x10000 + (0x3d << 10) + 0x200 = U+1F600.
      screen::append_utf8(one,
                          0x10000 + ((char32_t(high_surrogate_) - 0xd800) << 10) + (c - 0xdc00));
    } else if (c != 0) {
      screen::append_utf8(one, c);
    }
    // Any key but a high surrogate clears a pending one.
    high_surrogate_ = 0;
  }
  std::string bytes;
  // A repeat count of 0 counts as 1; a count of 3 sends the bytes three times.
  for (unsigned short i = 0; i < (key.repeat > 0 ? key.repeat : 1); ++i) bytes += one;
  return bytes;
}

std::string utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (is_high(c) && i + 1 < text.size() && is_low(text[i + 1])) {
      screen::append_utf8(out, 0x10000 + ((char32_t(c) - 0xd800) << 10) + (text[++i] - 0xdc00));
    } else if (is_high(c) || is_low(c)) {
      screen::append_utf8(out, 0xfffd);
    } else {
      screen::append_utf8(out, c);
    }
  }
  return out;
}

std::string MouseBytes::operator()(const MouseRecord& mouse) {
  // Left is tested against the button state and Moved and Wheeled against the event flags, so a
  // shared value of 1 does not collide.
  constexpr unsigned long Left = 1, Moved = 1, Wheeled = 4;
  auto report = [&](int button, char final_byte) {
    // An SGR report with 1-based coordinates: a press at column 0, row 0 gives ESC [<0;1;1M.
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(mouse.column + 1) + ";" +
           std::to_string(mouse.row + 1) + final_byte;
  };
  if (mouse.flags & Wheeled) {
    // The wheel's turn is the signed high word of the button state: positive gives button 64,
    // anything else 65.
    auto turn = static_cast<short>(mouse.buttons >> 16);
    return report(turn > 0 ? 64 : 65, 'M');
  }
  // Moves are never reported; only a change in the left button gets through, other buttons being
  // ignored.
  if (mouse.flags & Moved) return {};
  bool left = (mouse.buttons & Left) != 0;
  if (left == left_held_) return {};
  left_held_ = left;
  // M for a press, m for a release.
  return report(0, left ? 'M' : 'm');
}

std::string line_bytes(std::u16string_view line) {
  std::string out = utf8(line);
  std::string::size_type at = 0;
  while ((at = out.find("\r\n", at)) != std::string::npos) out.erase(at, 1);
  return out;
}

std::string with_crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only an LF without a CR before it gains one, so "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace console::windows
