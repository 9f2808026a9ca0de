/*
 * Runs a print job from raw bytes to finished pages. feed() passes bytes to the reader, which
 * calls back into Reading, and Reading forwards text, control bytes and commands to the one
 * interpreter that exists, ESC/P or PCL. Both interpreters write to the same page builder, so a
 * job can change language midway.
 */
#include "printer/printer_model.h"

#include <algorithm>
#include <utility>

#include "printer/escp_interpreter.h"
#include "printer/pcl_interpreter.h"

namespace {

constexpr std::uint8_t line_feed = 10, carriage_return = 13;

}  // namespace

// Hands what the reader finds to the interpreter of the language.
class PrinterModel::Reading final : public CommandHandler {
 public:
  explicit Reading(PrinterModel& model) : m_(model) {}

  void print(std::string_view bytes) override {
    if (m_.pcl_)
      m_.pcl_->print(bytes);
    else
      m_.escp_->print(bytes);
  }

  void control(std::uint8_t byte) override {
    if (!m_.line_ends_known_ && (byte == line_feed || byte == carriage_return)) {
      // The first line end tells whether the stream returns the carriage itself.
      m_.line_ends_known_ = true;
      // Set before the byte is passed on, so a stream that opens with a bare line feed has its
      // carriage returned by that very feed.
      m_.line_feed_returns_ = byte == line_feed;
    }
    if (m_.pcl_)
      m_.pcl_->control(byte, m_.line_feed_returns_);
    else
      m_.escp_->control(byte, m_.line_feed_returns_);
  }

  void escp(const EscpCommand& command) override {
    if (m_.escp_) m_.escp_->command(command);
  }

  void pcl(const PclCommand& command) override {
    if (m_.pcl_) m_.pcl_->command(command);
  }

  void pcl_escape(std::uint8_t name) override {
    if (m_.pcl_) m_.pcl_->escape(name);
  }

  void print_transparent(std::string_view bytes) override {
    if (m_.pcl_) m_.pcl_->print_transparent(bytes);
  }

  void skipped(Skipped kind) override { m_.report_.skipped[static_cast<std::size_t>(kind)] = true; }

  void unknown_escp(std::uint8_t name) override {
    auto& unknown = m_.report_.unknown_commands;
    if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) unknown.push_back(name);
  }

  // The line-end choice is not reset here, so what the ESC/P part settled also holds for the PCL
  // part.
  void pcl_found() override {
    // What was printed in ESC/P makes a page of its own; PCL begins on the next.
    m_.page_.print_line();
    if (m_.page_.page_used())
      m_.page_.end_page();
    else
      m_.page_.discard_page();
    m_.escp_.reset();
    m_.pcl_ = std::make_unique<PclInterpreter>(m_.layout_, m_.page_, m_.report_.skipped);
    m_.report_.language = PrinterLanguage::pcl;
  }

 private:
  PrinterModel& m_;
};

PrinterModel::PrinterModel(const SheetLayout& layout, const PrinterSettings& settings, PageSink sink)
    : layout_(layout),
      settings_(settings),
      reader_(settings.language, settings.escp_printer),
      page_(layout.width, layout.height, Orientation::portrait, std::move(sink)),
      reading_(std::make_unique<Reading>(*this)) {
  start_job();
}

// Defined here because the header only declares Reading and the interpreters, and unique_ptr needs
// their full types to delete them.
PrinterModel::~PrinterModel() = default;

void PrinterModel::start_job() {
  escp_.reset();
  pcl_.reset();
  // Cleared before an interpreter is made: the PCL one keeps a reference to report_.skipped and
  // marks macros there.
  report_ = JobReport{};
  if (settings_.language == PrinterLanguage::pcl) {
    pcl_ = std::make_unique<PclInterpreter>(layout_, page_, report_.skipped);
    report_.language = PrinterLanguage::pcl;
  } else {
    escp_ = std::make_unique<EscpInterpreter>(layout_, settings_.escp_printer, page_);
    report_.language = PrinterLanguage::escp;
  }
  line_ends_known_ = settings_.auto_return != AutoReturn::from_stream;
  line_feed_returns_ = settings_.auto_return == AutoReturn::on;
}

void PrinterModel::feed(std::string_view bytes) { reader_.feed(bytes, *reading_); }

JobReport PrinterModel::finish() {
  reader_.finish();
  page_.print_line();
  if (page_.page_used())
    page_.end_page();
  else
    page_.discard_page();
  // Taken out before start_job(), which clears report_ for the next job.
  JobReport report = std::move(report_);
  start_job();
  return report;
}
