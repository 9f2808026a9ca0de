#ifndef PLATFORM_CHANNELS_H
#define PLATFORM_CHANNELS_H
// The saved form's file name and the numbered channels the program opens.

// The saved form, read from the current directory; output never goes onto it.
constexpr const char* form_file_name = "PX.SAV";
// Output channel of the printer device or the copy file; the form file's own channel.
constexpr int output_channel = 1;
constexpr int form_channel = 2;

#endif
