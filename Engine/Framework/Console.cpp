// The backquote console: reads and sets console variables, and "stat fps".
#include "Framework/Console.h"

#include <algorithm>

#include "Core/Console/ConsoleManager.h"
#include "Core/String/StringUtil.h"
#include "Framework/Engine.h"
#include "Framework/FrameRateReadout.h"
#include "Render/Canvas.h"
#include "Render/Font.h"

namespace {
// Turns key and text events into one edited line, runs it on Enter and draws it under the latest
// output. KeyDown handles editing keys and TextTyped appends characters; their return values tell
// the caller whether the input was consumed. Execute appends the echoed line and its reply to
// Output, which Draw shows together with the names from Matches.
constexpr size_t kOutputLines = 6;
constexpr size_t kMatchesShown = 8;
}  // namespace

void Console::SetOpen(bool open) {
  bOpen = open;
  Line.clear();
}

bool Console::KeyDown(const std::string& key) {
  // Tested before the open check, since this key must also work while the console is closed.
  if (key == "Tilde") {
    SetOpen(!bOpen);
    return true;
  }
  if (!bOpen) return false;
  if (key == "Escape") {
    SetOpen(false);
  } else if (key == "Enter") {
    Execute();
  } else if (key == "BackSpace" && !Line.empty()) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a whole character
    // goes: for C3 A9, both bytes are erased.
    size_t at = Line.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(Line[at]) & 0xC0) == 0x80) --at;
    Line.erase(at);
  } else if (key == "Tab") {
    const std::vector<std::string> names = Matches();
    // Completes only an unambiguous name; with a second word typed Matches is empty and Tab
    // changes nothing.
    if (names.size() == 1) Line = names.front() + " ";
  }
  return true;
}

bool Console::TextTyped(const std::string& text) {
  if (!bOpen) return false;
  for (const char c : text) {
    // The toggle key's own character is not part of the line.
    if (c == '`' || c == '~' || static_cast<unsigned char>(c) < 0x20) continue;
    Line += c;
  }
  return true;
}

void Console::Execute() {
  const std::string line = Str::Trim(Line);
  Line.clear();
  if (line.empty()) return;
  std::string reply;
  // Lowercased only to recognise the stat command; the console manager gets the line with its case
  // kept.
  const std::vector<std::string> words = Str::ParseIntoArrayWhitespace(Str::ToLower(line));
  if (words == std::vector<std::string>{"stat", "fps"}) {
    if (Engine* engine = Engine::Get()) engine->GetSubsystem<FrameRateReadout>()->Toggle();
  } else if (!ConsoleManager::Get().ProcessConsoleLine(line, reply)) {
    reply = "Unknown console variable: " + Str::ParseIntoArrayWhitespace(line).front();
  }
  Output.push_back("> " + line);
  for (const std::string& l : Str::ParseIntoLines(reply)) Output.push_back(l);
  // Drops the oldest lines: 5 held plus an echo and a one-line reply make 7, so one goes. A reply
  // of more than five lines pushes out its own echo.
  if (Output.size() > kOutputLines) Output.erase(Output.begin(), Output.end() - kOutputLines);
}

std::vector<std::string> Console::Matches() const {
  const std::vector<std::string> words = Str::ParseIntoArrayWhitespace(Line);
  if (words.empty() || words.size() > 1) return {};
  return ConsoleManager::Get().FindNamesStartingWith(words.front());
}

void Console::Draw(Canvas& canvas) const {
  if (!bOpen) return;
  Font* font = Font::GetDefaultFont("Regular", 16);
  const float lineHeight = 20;
  const std::vector<std::string> matches = Matches();
  const size_t shown = std::min(matches.size(), kMatchesShown);
  // The extra 1 is the input line, and 12 is padding: 6 output lines and 8 matches give 20 * 15 +
  // 12 = 312.
  const float height = lineHeight * static_cast<float>(Output.size() + shown + 1) + 12;
  canvas.DrawRect(LinearColor(0.01f, 0.012f, 0.02f, 0.85f), 0, 0, canvas.ClipX, height);
  float y = 6;
  const LinearColor dim(0.65f, 0.68f, 0.75f, 1), bright(0.95f, 0.95f, 0.97f, 1);
  for (const std::string& l : Output) {
    canvas.DrawItem(CanvasTextItem(Vector2D(10, y), l, font, dim));
    y += lineHeight;
  }
  canvas.DrawItem(CanvasTextItem(Vector2D(10, y), "> " + Line + "_", font, bright));
  y += lineHeight;
  for (size_t i = 0; i < shown; ++i) {
    canvas.DrawItem(CanvasTextItem(Vector2D(26, y), matches[i], font, dim));
    y += lineHeight;
  }
}
