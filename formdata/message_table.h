#ifndef FORMDATA_MESSAGE_TABLE_H
#define FORMDATA_MESSAGE_TABLE_H
// The table of messages that MESSAGES.md holds: a row per entry, with its identifier,
// severity, the fields it records in words, and its first line.

#include <span>
#include <string>

#include "formdata/message_entry.h"

// The entries as a markdown document with one table row per message, in their order.
std::string message_table_markdown(std::span<const MessageEntry* const> entries);

#endif
