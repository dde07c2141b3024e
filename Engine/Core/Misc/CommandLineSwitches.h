// The switches a program understands: the text that -help prints, the check that names
// each switch given that is unknown or holds an unusable value, and the reading of
// number switches that takes a value only when the whole of it is a number in range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CommandLineSwitches {
 public:
  enum class Kind {
    Flag,     // -Name
    Text,     // -Name=PATH (not empty)
    Int,      // -Name=N, a whole number from Min to Max
    Number,   // -Name=N, a number from Min to Max
    IntList,  // -Name=N,N,... whole numbers from Min to Max
  };
  struct Switch {
    std::string Name;  // without the dash and the '='
    Kind ValueKind = Kind::Flag;
    std::string Help;
    double Min = 0;
    double Max = 0;
  };

  // Switches after a heading are listed under it in the help text.
  void AddHeading(const std::string& heading);
  void Add(const Switch& entry);

  // True when the tokens ask for help: "-help", "--help" or "-h".
  static bool WantsHelp(const std::vector<std::string>& tokens);
  // The usage line, the switches under their headings, then the registered console variables.
  std::string HelpText(const std::string& usage) const;

  // One line for each token that is not a known switch or registered console variable, or
  // whose value cannot be used; empty when all is well.
  std::vector<std::string> Check(const std::vector<std::string>& tokens) const;

  // The value of a number switch when the line gives it and it is usable; else out stays.
  bool GetInt(const std::string& line, const std::string& name, int32_t& out) const;
  bool GetNumber(const std::string& line, const std::string& name, float& out) const;

 private:
  const Switch* Find(const std::string& name) const;
  bool GetValue(const std::string& line, const std::string& name, Kind kind, double& out) const;
  // Empty when the value suits the switch, else what is wrong with it.
  static std::string Problem(const Switch& entry, const std::string& value);
  static std::string ValueHint(const Switch& entry);

  struct Row {
    bool bHeading = false;
    std::string Heading;
    Switch Entry;
  };
  std::vector<Row> Rows;
};
