#include "batch/bxq_check.h"

#include <string>

#include "batch/batch_arguments.h"
#include "batch/batch_run.h"
#include "batch/watch_run.h"
#include "files/file_channels.h"
#include "files/standard_streams.h"
#include "formdata/field_map.h"
#include "formdata/message_table.h"
#include "platform/failure.h"
#include "platform/quoted_text.h"
#include "platform/termination.h"
#include "rules/rule_sequence.h"

int bxq_check(NumberedChannels& files, StandardStreams& out, std::span<const std::string_view> arguments,
              std::string_view version) {
  BatchArguments parsed = parse_batch_arguments(arguments);
  const std::string program(batch_program);
  try {
    switch (parsed.action) {
      case BatchAction::help:
        out.write_output(batch_usage());
        out.flush_output();
        return exit_clean;
      case BatchAction::version:
        out.write_output(program + " " + std::string(version) + "\n");
        out.flush_output();
        return exit_clean;
      case BatchAction::list_messages:
        out.write_output(message_table_markdown(message_catalog()));
        out.flush_output();
        return exit_clean;
      case BatchAction::list_fields:
        out.write_output(field_table_markdown());
        out.flush_output();
        return exit_clean;
      case BatchAction::usage_error:
        out.write_diagnostic(program + ": " + escaped_controls(parsed.error) + "\nusage: " + batch_synopsis() + "\nTry '" + program +
                             " --help' for more information.\n");
        return exit_usage;
      case BatchAction::check:
        break;
    }
  } catch (const Failure& f) {
    out.write_diagnostic(program + ": write error: " + failure_reason(f) + "\n");
    return exit_incomplete;
  }
  if (parsed.options.watch) {
    // The watch ends on a signal through its own way out, which gives the terminal back.
    install_termination_handlers();
    FileChannels watched = watch_file_channels();
    return run_watch(watched, out, parsed.options);
  }
  return run_batch_check(files, out, parsed.options);
}
