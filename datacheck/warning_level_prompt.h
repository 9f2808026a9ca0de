#ifndef DATACHECK_WARNING_LEVEL_PROMPT_H
#define DATACHECK_WARNING_LEVEL_PROMPT_H
// The prompt for the warning level: the hours on one day above which the service grid warns.
// The user types up to 5 digits with one point, confirms the value or takes the default 8.00.

#include <string>
#include <string_view>

#include "formdata/fixed_point.h"
#include "rules/check_context.h"

class Platform;

enum class PromptState { entry, error, confirm_value, confirm_default };

struct WarningLevelPrompt {
  PromptState state = PromptState::entry;
  std::string entry;  // at most 5 characters: digits and at most one point
  int count = 0;      // the length of the entry text
  Fixed proposed;
};

// Draws the prompt screen and starts an empty entry.
void show_warning_level_prompt(WarningLevelPrompt& prompt, Platform& io);
// Handles one key (an extended key as its two characters); true when the proposed value has
// been accepted. Beeps follow the output options.
bool handle_warning_level_key(WarningLevelPrompt& prompt, Platform& io, const std::string& options,
                              std::string_view key);
// Asks for the warning level until one is accepted and returns it.
Fixed ask_warning_level(Platform& io, const std::string& options);

#endif
