// A real terminal for the tests: tmux runs a shell in a window of a given size, a test types
// into it and reads what the window shows, as a player would see it. Each window has a tmux
// server of its own (a private socket) and names its session exactly, so no other tmux is touched.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/support.h"

namespace tmux_window {

using namespace std::chrono_literals;

// Generous: the game may run under the sanitizers on a busy machine.
constexpr auto Patience = 20s;

inline std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
      output.append(chunk, n);
    pclose(pipe);
  }
  return output;
}

inline bool Has_Tmux() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

class Window {
 public:
  Window(int columns, int rows, const std::string& shell = "sh") {
    static int count = 0;
    socket_ = "ferrowmoor-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    // A character in area 2 with a pick axe, who starts at the top left: six steps down and
    // seven right bring the @ against a rock.
    Write_File(dir_ / "Save.txt",
               Save_File("Bob").area(2).pick(1).carried(Wood_Log, 1).free_bank_spaces(50).text());
    Tmux("-f /dev/null new-session -d -s game -x " + std::to_string(columns) + " -y " +
         std::to_string(rows) + " -c '" + dir_.str() + "' \"env PS1='$ ' " + shell + "\"");
  }
  ~Window() { Tmux("kill-server"); }

  std::string Tmux(const std::string& arguments) {
    return Shell("tmux -L " + socket_ + " " + arguments);
  }
  // Keys by their tmux names (Right, Enter, C-z); Type sends text as it stands.
  void Keys(const std::string& names) { Tmux("send-keys -t '=game:' " + names); }
  void Type(const std::string& text) { Tmux("send-keys -t '=game:' -l '" + text + "'"); }
  void Resize(int columns, int rows) {
    Tmux("resize-window -t '=game:' -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  std::string Screen() { return Tmux("capture-pane -p -t '=game:'"); }
  // The screen with the escape sequences of its colours.
  std::string Screen_In_Colour() { return Tmux("capture-pane -e -p -t '=game:'"); }
  bool Alternate_Screen() {
    return Tmux("display-message -p -t '=game:' '#{alternate_on}'") == "1\n";
  }
  // Whether the terminal reports the mouse to the program.
  bool Mouse_Reported() {
    return Tmux("display-message -p -t '=game:' '#{mouse_any_flag}'") == "1\n";
  }
  // Bytes as the terminal would send them (a mouse report, say).
  void Send_Bytes(const std::string& bytes) {
    std::string hex;
    for (unsigned char c : bytes) {
      static const char digits[] = "0123456789abcdef";
      hex += std::string(" ") + digits[c >> 4] + digits[c & 15];
    }
    Tmux("send-keys -t '=game:' -H" + hex);
  }
  // `environment`: settings put before the command, as "NO_COLOR=1 ".
  void Start_Game(const std::string& environment = "") {
    Type("clear; echo Shell-before-the-game; " + environment + GAME_BIN);
    Keys("Enter");
  }
  // The game, then a new character, Bob, who does not gamble, on the map.
  bool Start_New_Character() {
    Start_Game();
    return Answer("Make your choice", "1") && Answer("What is your name?", "Bob") &&
           Answer("Do you like gambeling?", "2") && Wait_For_Text("Health: 10");
  }

  // Waits until the window shows what `seen` wants; false after the patience ran out.
  bool Wait_For(const std::function<bool(const std::string&)>& seen) {
    auto deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
      last = Screen();
      if (seen(last)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(30ms);
    }
  }
  bool Wait_For_Text(const std::string& text) {
    return Wait_For([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // Waits for `question`, then types `answer` and Enter.
  bool Answer(const std::string& question, const std::string& answer) {
    if (!Wait_For_Text(question)) return false;
    Type(answer);
    Keys("Enter");
    return true;
  }

  std::string last;  // the last screen looked at

 private:
  std::string socket_;
  Temp_Dir dir_;
};

inline bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

}  // namespace tmux_window
