#include "print/bxq_print.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "devices/device_timeout.h"
#include "devices/output_target.h"
#include "devices/printer_setting.h"
#include "files/staged_output.h"
#include "files/standard_streams.h"
#include "files/whole_file.h"
#include "pages/page_model.h"
#include "pages/page_settings.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/quoted_text.h"
#include "print/print_arguments.h"
#include "printsystem/pdf_pages.h"

namespace {

// How many of the printer commands that were not known a notice names.
constexpr std::size_t named_unknown_commands = 5;

// A command byte as a notice shows it.
std::string shown_command(const std::string& command) {
  auto byte = static_cast<unsigned char>(command.back());
  char text[16];
  if (byte > 32 && byte < 127)
    std::snprintf(text, sizeof text, "ESC %c", byte);
  else
    std::snprintf(text, sizeof text, "ESC 0x%02X", byte);
  return text;
}

// A number of seconds as a notice says it.
std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return std::string(text) + (seconds == 1 ? " second" : " seconds");
}

// Where bxq itself prints: the queue that a "cups:" setting of the device in PXCNFG names
// (empty for the default destination), else the print system's default destination.
std::string bxq_queue(const std::function<std::string(const std::string&)>& environment) {
  std::string device, options, label;
  parse_printer_setting(environment("PXCNFG"), device, options, label);
  return print_queue_of(device, environment).value_or("");
}

// What a failure of the print job means, for a notice; `job` says whether the print system
// was given a job, which then did not get on.
std::string failure_text(const Failure& f, const std::string& queue, double timeout, bool job) {
  using namespace failure_code;
  switch (f.code) {
    case illegal_function_call:
      return f.cause.empty() ? "the page settings put the page off the printer's paper" : f.cause;
    case device_unavailable:
      return queue.empty() ? "no default printer, or no print system (name a queue with -d)"
                           : "no print queue " + escaped_controls(queue) + ", or no print system";
    case device_fault:
      return job ? "the printer reports a fault, or did not print the job (a raw queue takes no PDF)"
                 : "the print queue does not accept jobs, or the printer reports a fault";
    case out_of_paper: return "the printer is out of paper";
    case device_timeout:
      return (job ? "the job did not get on for " : "the print system did not answer for ") + seconds_text(timeout);
    case permission_denied: return "the print system refused the job: permission denied";
    case file_not_found: {
      const char* font = missing_page_font();
      return std::string("the font ") + (font ? font : page_font_files[0]) + " is missing (package fonts-dejavu-core)";
    }
    case out_of_memory: return "out of memory";
    default: return "the print system failed (error " + std::to_string(f.code) + ")";
  }
}

// Why a file could not be read or written.
std::string file_failure_text(const Failure& f) {
  if (f.code == failure_code::permission_denied && f.os_error == 0)
    return std::string("that is the saved form ") + form_file_name + ", which is never written";
  if (f.code == failure_code::path_file_access_error && f.os_error == 0)
    return "not a regular file (-o writes a file, or - for standard output)";
  if (f.os_error != 0) return system_error_text(f.os_error);
  std::string_view text = error_text(f.code);
  std::size_t start = text.find_first_not_of(": ");
  return std::string(start == std::string_view::npos ? text : text.substr(start));
}

}  // namespace

int bxq_print(std::span<const std::string_view> arguments, StandardStreams& out,
              const std::function<std::string(const std::string&)>& environment, const PrintSystem& system,
              std::string_view version) {
  PrintArguments parsed = parse_print_arguments(arguments);
  auto say = [&](const std::string& text) { out.write_diagnostic("bxq-print: " + text + "\n"); };
  switch (parsed.action) {
    case PrintAction::help:
      out.write_output(print_usage());
      out.flush_output();
      return print_exit_printed;
    case PrintAction::version:
      out.write_output("bxq-print " + std::string(version) + "\n");
      out.flush_output();
      return print_exit_printed;
    case PrintAction::usage_error:
      say(escaped_controls(parsed.error));  // it quotes the arguments
      out.write_diagnostic(print_usage());
      return print_exit_usage;
    case PrintAction::print: break;
  }
  const PrintOptions& options = parsed.options;
  // The settings are read as bxq reads them, and a bad one refused the same way.
  std::string bad_setting;
  PageSettings settings = read_page_settings(environment, &bad_setting);
  if (bad_setting.empty()) bad_setting = device_timeout_setting_problem(environment);
  // Good now, or refused above.
  double timeout = device_timeout_seconds(environment(device_timeout_variable)).value_or(default_device_timeout);
  // The PDF is drawn on the named paper, else on letter, where the cells must lie too.
  if (bad_setting.empty() && !options.pdf_file.empty() && !settings.paper)
    bad_setting = page_fit_problem(settings, fallback_paper.width_pt, fallback_paper.height_pt, 0,
                                   std::string(fallback_paper.setting) + " paper");
  if (!bad_setting.empty()) {
    say(bad_setting);
    return print_exit_failed;
  }

  // The PDF's file is judged before the input is read, so that a name it may not take is
  // refused at once; it is made beside its target and takes its place only when whole.
  std::optional<StagedOutput> pdf;
  if (!options.pdf_file.empty()) {
    try {
      pdf.emplace(StagedOutput::open(options.pdf_file, out.output_descriptor()));
    } catch (const Failure& f) {
      if (options.pdf_file == "-" && f.code == failure_code::path_file_access_error)
        say("a PDF is not written to a terminal: name a file with -o, or send standard output to a file or a pipe");
      else
        say(escaped_controls(options.pdf_file) + ": " + file_failure_text(f));
      return print_exit_failed;
    }
  }

  std::string stream;
  try {
    stream = read_whole_input(options.input);
  } catch (const Failure& f) {
    say(escaped_controls(options.input) + ": " + file_failure_text(f));
    return print_exit_failed;
  }
  PrinterText printed = strip_printer_commands(stream, options.language);
  if (!printed.unknown.empty()) {
    std::string names;
    for (std::size_t i = 0; i < printed.unknown.size() && i < named_unknown_commands; ++i)
      names += (i ? ", " : "") + shown_command(printed.unknown[i]);
    if (printed.unknown.size() > named_unknown_commands) names += ", ...";
    say(std::to_string(printed.unknown.size()) + " printer command(s) not known were left out (" + names +
        "); what followed them may print as text");
  }

  // Whatever the paper, a stream of line ends alone prints nothing.
  auto nothing_to_print = [&] {
    // No PDF takes the place of a file that is there, which is left as it was.
    say("nothing to print" + (options.pdf_file.empty() ? std::string() : ": no PDF is written"));
    return print_exit_printed;
  };

  if (pdf) {
    const PaperSize& paper = settings.paper ? *settings.paper : fallback_paper;
    PageLayout layout = lay_out_page(settings, paper.width_pt, paper.height_pt, 0);
    PageModel model(layout.lines_per_sheet);
    model.feed(printed.text);
    std::vector<Sheet> sheets = model.finish();
    if (std::all_of(sheets.begin(), sheets.end(), [](const Sheet& sheet) { return sheet.lines.empty(); }))
      return nothing_to_print();
    try {
      draw_pdf(sheets, layout, [&](std::string_view bytes) { pdf->write(bytes); });
      pdf->commit();
    } catch (const Failure& f) {
      say(escaped_controls(options.pdf_file) + ": " + file_failure_text(f));
      return print_exit_failed;
    }
    return print_exit_printed;
  }

  // One endless sheet tells whether anything prints, before the print system is asked.
  PageModel probe(std::numeric_limits<int>::max());
  probe.feed(printed.text);
  if (probe.finish().empty()) return nothing_to_print();

  std::string queue = options.queue.empty() ? bxq_queue(environment) : options.queue;
  std::unique_ptr<QueueOutput> job;
  try {
    const QueueOpener& open = options.wait ? system.watched : system.unwatched;
    job = open(queue, timeout, environment);
    job->write(printed.text);
    job->finish();
  } catch (const Failure& f) {
    // A job that the print system holds, waited for in vain, is given up; one it never got, or
    // one that has ended, is nothing to cancel.
    QueueJob given = job ? job->queue_job() : QueueJob::none;
    if (given == QueueJob::held) job->cancel();
    say(failure_text(f, queue, timeout, given != QueueJob::none) +
        (given == QueueJob::held ? "; the job is cancelled" : ""));
    return print_exit_failed;
  }
  return print_exit_printed;
}
