#ifndef BATCH_BXQ_CHECK_H
#define BATCH_BXQ_CHECK_H
// The batch checker as a whole: it reads its arguments, then checks the files or answers what
// it was asked instead (help, version, the tables of messages and fields, a usage error).

#include <span>
#include <string_view>

class NumberedChannels;
class StandardStreams;

// The whole program: arguments, checks, reports; returns the exit status.
int bxq_check(NumberedChannels& files, StandardStreams& out, std::span<const std::string_view> arguments,
              std::string_view version);

#endif
