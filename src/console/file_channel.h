#pragma once
// Sequential output files: bytes gather in a 128-byte record buffer that is
// written as a whole record when the next byte arrives and at close; closing
// adds the end-of-file byte 0x1A. The file replaces the old one of its name
// when it is closed, with the records written by then; until a first record is
// written the old file stays as it was. A record that a disk failure (70, 71,
// 72) refused keeps its text, and the close at the end of the run tries it
// again. A close whose replacement fails (the records could not be made safe
// on the disk, or the new file could not take the name) leaves the old file
// whole and raises the error of the failure: 61 for no room, 70, 71 or 72 for
// the disk, 67 for any other; so does a file that cannot be made.

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace acbus {

inline constexpr std::uint8_t END_OF_FILE_BYTE = 0x1A;

// Creates the file, to replace the one of that name, for writing under `file_number`.
void open_output(Console& console, int file_number, std::string_view name);
// The open output channel of that number; "Bad file number" when there is none.
FileChannel& file_channel(Console& console, int file_number);
void file_write_char(Console& console, FileChannel& channel, std::uint8_t byte);
int file_column(const FileChannel& channel);
int file_width(const FileChannel& channel);
void close_all_files(Console& console);
// As close_all_files, for the ends of the run: a channel whose close fails
// again replaces the old file with the records that reached the disk before.
void close_all_files_quietly(Console& console) noexcept;

}  // namespace acbus
