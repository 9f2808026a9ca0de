#include "platform/command_line.h"

#include <cassert>

namespace {

// The values the parser returns for a long option: its index after the characters.
constexpr int long_option_base = 256;

char program_name[] = "program";

}  // namespace

CommandLine::CommandLine(std::span<const std::string_view> arguments, std::span<const CommandOption> options)
    : arguments_(arguments), options_(options) {
  std::size_t size = 0;
  for (std::string_view a : arguments) size += a.size() + 1;
  texts_.reserve(size);
  std::vector<std::size_t> starts;
  starts.reserve(arguments.size());
  for (std::string_view a : arguments) {
    starts.push_back(texts_.size());
    texts_.append(a).push_back('\0');
  }
  argv_.reserve(arguments.size() + 2);
  argv_.push_back(program_name);
  for (std::size_t start : starts) argv_.push_back(texts_.data() + start);
  argv_.push_back(nullptr);

  // Operands are returned in their place ("-"), whatever POSIXLY_CORRECT says; a missing value
  // is told apart from an unknown option (":").
  letters_ = "-:";
  for (std::size_t i = 0; i < options.size(); ++i) {
    const CommandOption& o = options[i];
    long_options_.push_back({o.name, o.takes_value ? required_argument : no_argument, nullptr,
                             long_option_base + static_cast<int>(i)});
    if (o.letter != 0) {
      letters_ += o.letter;
      if (o.takes_value) letters_ += ':';
    }
  }
  long_options_.push_back({nullptr, 0, nullptr, 0});
  // A new command line: the parser starts afresh, and says nothing itself.
  optind = 0;
  opterr = 0;
}

std::string_view CommandLine::argument_from(int k, const char* at) const {
  assert(k >= 1 && static_cast<std::size_t>(k) <= arguments_.size());
  std::string_view whole = arguments_[static_cast<std::size_t>(k - 1)];
  return whole.substr(static_cast<std::size_t>(at - argv_[static_cast<std::size_t>(k)]));
}

std::optional<CommandLineItem> CommandLine::next() {
  int argc = static_cast<int>(argv_.size()) - 1;
  if (ended_) {
    if (operands_from_ >= argc) return std::nullopt;
    int k = operands_from_++;
    return CommandLineItem{CommandLineItem::Kind::operand, 0, argument_from(k, argv_[static_cast<std::size_t>(k)]), {}};
  }
  // The argument the parser reads from: a new one, or the rest of a group of letters.
  int reading = optind == 0 ? 1 : optind;
  int result = getopt_long(argc, argv_.data(), letters_.c_str(), long_options_.data(), nullptr);
  if (result == -1) {
    // The end, or "--", after which every argument is an operand.
    ended_ = true;
    operands_from_ = optind;
    return next();
  }
  if (result == '?' || result == ':') {
    ended_ = true;
    operands_from_ = argc;
    return CommandLineItem{CommandLineItem::Kind::error, 0, {}, error_for(result, argv_[static_cast<std::size_t>(reading)])};
  }
  // An operand, or an option with its value: optind is past the argument that holds the
  // operand or the value.
  int k = optind - 1;
  if (result == 1) return CommandLineItem{CommandLineItem::Kind::operand, 0, argument_from(k, optarg), {}};
  const CommandOption& found = option_of(result);
  CommandLineItem item{CommandLineItem::Kind::option, found.id, {}, {}};
  if (found.takes_value) {
    item.value = argument_from(k, optarg);
    // "-d=QUEUE" is read as "--destination=QUEUE" is: the value follows the "=".
    const char* holder = argv_[static_cast<std::size_t>(k)];
    bool after_letter = optarg != holder && holder[1] != '-';
    if (after_letter && item.value.starts_with('=')) item.value.remove_prefix(1);
  }
  return item;
}

const CommandOption& CommandLine::option_of(int result) const {
  if (result >= long_option_base) return options_[static_cast<std::size_t>(result - long_option_base)];
  for (const CommandOption& o : options_)
    if (o.letter == result) return o;
  assert(false && "the parser returns only the letters it is given");
  return options_.front();
}

std::string CommandLine::error_for(int result, const char* argument) const {
  if (result == ':') {
    if (optopt >= long_option_base) return "--" + std::string(option_of(optopt).name) + " needs a value";
    return std::string("-") + static_cast<char>(optopt) + " needs a value";
  }
  if (optopt >= long_option_base) return "--" + std::string(option_of(optopt).name) + " takes no value";
  if (optopt != 0) {
    // A letter no option has; one that is no printable character is shown with its argument.
    bool printable = optopt > ' ' && optopt < 127;
    return "unknown option " + (printable ? std::string("-") + static_cast<char>(optopt) : std::string(argument));
  }
  // A long name that names no option, or the beginning of more than one.
  std::string_view typed(argument + 2);
  typed = typed.substr(0, typed.find('='));
  std::string names;
  int matches = 0;
  for (const CommandOption& o : options_) {
    if (typed.empty() || !std::string_view(o.name).starts_with(typed)) continue;
    names += (matches++ == 0 ? "--" : " or --") + std::string(o.name);
  }
  std::string shown = "--" + std::string(typed);
  if (matches > 1) return "ambiguous option " + shown + ": " + names;
  return "unknown option " + shown;
}
