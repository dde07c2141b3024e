// Help text and checking of the program's switches.
#include "Core/Misc/CommandLineSwitches.h"

#include <charconv>
#include <cmath>

#include "Core/Console/ConsoleManager.h"
#include "Core/Misc/Parse.h"
#include "Core/String/StringUtil.h"

namespace {

// The whole text is one decimal number (an optional sign, no blanks, nothing after it).
bool ReadWhole(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars accepts a leading minus but no plus, so the plus is stepped over by hand.
  if (begin != end && *begin == '+') ++begin;
  // Catches both empty text and a lone "+".
  if (begin == end) return false;
  const auto [stop, error] = std::from_chars(begin, end, out, std::chars_format::general);
  // stop == end rejects trailing text such as "12x". The isfinite test is needed because
  // from_chars also reads "inf" and "nan" as numbers.
  return error == std::errc() && stop == end && std::isfinite(out);
}

// Judges the value and not the spelling, so "3.0" and "1e3" count as whole numbers.
bool ReadWholeInt(const std::string& text, double& out) { return ReadWhole(text, out) && std::floor(out) == out; }

// Whole values avoid %g, which would print 100000000 as 1e+08.
std::string Shown(double v) { return std::floor(v) == v ? Str::Printf("%.0f", v) : Str::Printf("%g", v); }

std::string Range(double min, double max) { return "from " + Shown(min) + " to " + Shown(max); }

// "-Name=Value" splits into "Name" and "Value"; a bare "-Name" gives no value.
void Split(const std::string& token, std::string& name, std::string& value, bool& hasValue) {
  // Splits at the first '=', so a value may hold further ones: "-A=b=c" gives "A" and "b=c".
  const size_t equals = token.find('=');
  hasValue = equals != std::string::npos;
  // Skips the dash, so the token must not be empty; Check makes sure of that before calling. For
  // "-Port=80" the '=' is at 5 and the 4 characters from 1 on are "Port".
  name = token.substr(1, hasValue ? equals - 1 : std::string::npos);
  value = hasValue ? token.substr(equals + 1) : std::string();
}

}  // namespace

void CommandLineSwitches::AddHeading(const std::string& heading) { Rows.push_back({true, heading, {}}); }

// Rows keep the order in which they were added, which is also the order of the help text. Adding
// may move the rows in memory, so a pointer from Find must not be kept across it.
void CommandLineSwitches::Add(const Switch& entry) { Rows.push_back({false, {}, entry}); }

bool CommandLineSwitches::WantsHelp(const std::vector<std::string>& tokens) {
  for (const std::string& token : tokens) {
    // The long forms ignore case, but "-h" has to be lower case.
    if (Str::EqualsIgnoreCase(token, "-help") || Str::EqualsIgnoreCase(token, "--help") || token == "-h") return true;
  }
  return false;
}

std::string CommandLineSwitches::ValueHint(const Switch& entry) {
  switch (entry.ValueKind) {
    case Kind::Flag:
      return "";
    case Kind::Text:
      return "=PATH";
    case Kind::Int:
    case Kind::Number:
      return "=N";
    case Kind::IntList:
      return "=N,N,...";
  }
  return "";
}

std::string CommandLineSwitches::HelpText(const std::string& usage) const {
  std::string out = usage + "\n";
  for (const Row& row : Rows) {
    if (row.bHeading) {
      out += "\n" + row.Heading + "\n";
      continue;
    }
    // The name and hint are padded to 24 columns; a longer one is not cut but pushes its help text
    // to the right.
    out += Str::Printf("  %-24s %s\n", ("-" + row.Entry.Name + ValueHint(row.Entry)).c_str(), row.Entry.Help.c_str());
  }
  const ConsoleManager& console = ConsoleManager::Get();
  out += "\nConsole variables (-NAME=VALUE sets one at start; the backquote key opens the console):\n";
  for (const std::string& name : console.FindNamesStartingWith("")) {
    const ConsoleVariable* variable = console.FindConsoleVariable(name);
    const std::string shown = variable->GetName() + (variable->IsString() ? "=TEXT" : "=N");
    // The dash stands outside the padded field, so 1 + 23 lines up with the 24 columns used above.
    out += Str::Printf("  -%-23s %s\n", shown.c_str(), variable->GetHelp().c_str());
  }
  return out;
}

// Ignores case and headings. When a name was added twice, the first entry wins.
const CommandLineSwitches::Switch* CommandLineSwitches::Find(const std::string& name) const {
  for (const Row& row : Rows) {
    if (!row.bHeading && Str::EqualsIgnoreCase(row.Entry.Name, name)) return &row.Entry;
  }
  return nullptr;
}

// Returns a phrase rather than a sentence, because Check puts it after "the value ".
std::string CommandLineSwitches::Problem(const Switch& entry, const std::string& value) {
  double number = 0;
  switch (entry.ValueKind) {
    case Kind::Flag:
      return "";
    case Kind::Text:
      return value.empty() ? "needs a value" : "";
    case Kind::Int:
      // The parse must come first, since it fills number for the range tests. Both bounds are
      // inclusive, so an entry left with the default Min and Max of 0 accepts only 0.
      if (ReadWholeInt(value, number) && number >= entry.Min && number <= entry.Max) return "";
      return "is not a whole number " + Range(entry.Min, entry.Max);
    case Kind::Number:
      if (ReadWhole(value, number) && number >= entry.Min && number <= entry.Max) return "";
      return "is not a number " + Range(entry.Min, entry.Max);
    case Kind::IntList: {
      size_t start = 0;
      // The <= gives an empty value or a trailing comma one more, empty item, which then fails.
      // "1,2," yields "1", "2" and "" and is rejected; "1,2" ends with start at 4, past its size
      // of 3.
      while (start <= value.size()) {
        // With no comma left, find returns npos, which min cuts down to the end of the text.
        const size_t comma = std::min(value.find(',', start), value.size());
        if (!ReadWholeInt(value.substr(start, comma - start), number) || number < entry.Min || number > entry.Max)
          return "is not a list of whole numbers " + Range(entry.Min, entry.Max);
        start = comma + 1;
      }
      return "";
    }
  }
  return "";
}

std::vector<std::string> CommandLineSwitches::Check(const std::vector<std::string>& tokens) const {
  std::vector<std::string> problems;
  for (const std::string& token : tokens) {
    if (token.size() < 2 || token.front() != '-') {
      problems.push_back("unknown argument '" + token + "' (switches start with '-'; see -help)");
      continue;
    }
    std::string name;
    std::string value;
    bool hasValue = false;
    Split(token, name, value, hasValue);
    // Declared switches are looked up before console variables, so a switch hides a variable of
    // the same name.
    if (const Switch* entry = Find(name)) {
      if (entry->ValueKind == Kind::Flag && hasValue) {
        problems.push_back(token + ": -" + entry->Name + " takes no value; ignored");
      } else if (entry->ValueKind != Kind::Flag && !hasValue) {
        problems.push_back(token + ": needs a value (-" + entry->Name + ValueHint(*entry) + "); ignored");
      } else if (const std::string problem = Problem(*entry, value); !problem.empty()) {
        problems.push_back(token + ": the value " + problem + "; using the default");
      }
      continue;
    }
    // A console variable is only considered when a value is given; a bare -NAME is reported as an
    // unknown switch.
    const ConsoleVariable* variable = hasValue ? ConsoleManager::Get().FindConsoleVariable(name) : nullptr;
    if (variable == nullptr) {
      problems.push_back("unknown switch '" + token + "' (see -help); ignored");
      continue;
    }
    double number = 0;
    // Only int and float variables have their text checked here. This method reports and sets
    // nothing.
    if ((variable->IsInt() && !ReadWholeInt(value, number)) || (variable->IsFloat() && !ReadWhole(value, number))) {
      problems.push_back(token + ": the console variable " + variable->GetName() + " takes " +
                         (variable->IsInt() ? "a whole number" : "a number") + "; it keeps " + variable->GetString());
    }
  }
  return problems;
}

bool CommandLineSwitches::GetValue(const std::string& line, const std::string& name, Kind kind, double& out) const {
  const Switch* entry = Find(name);
  std::string text;
  // The kind asked for must be the kind declared, so GetInt on a Number switch fails even if its
  // value is whole.
  if (entry == nullptr || entry->ValueKind != kind || !Parse::Value(line, name + "=", text)) return false;
  // Problem applies the same rules that Check reports, so a value complained about there is not
  // used here.
  return Problem(*entry, text).empty() && ReadWhole(text, out);
}

bool CommandLineSwitches::GetInt(const std::string& line, const std::string& name, int32_t& out) const {
  double number = 0;
  if (!GetValue(line, name, Kind::Int, number)) return false;
  // Problem has already enforced wholeness and range, so the cast loses nothing as long as the
  // declared Min and Max fit in int32_t. On failure out is left alone, which lets callers preset a
  // default.
  out = static_cast<int32_t>(number);
  return true;
}

bool CommandLineSwitches::GetNumber(const std::string& line, const std::string& name, float& out) const {
  double number = 0;
  if (!GetValue(line, name, Kind::Number, number)) return false;
  out = static_cast<float>(number);
  return true;
}
