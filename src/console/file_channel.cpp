#include "console/file_channel.h"

#include <algorithm>

#include "console/runtime_error.h"

namespace acbus {
namespace {

[[noreturn]] void raise_hardware_error(FileStatus status) {
    switch (status) {
        case FileStatus::write_protected:
            raise_error(ERROR_DISK_WRITE_PROTECT);
        case FileStatus::not_ready:
            raise_error(ERROR_DISK_NOT_READY);
        default:
            raise_error(ERROR_DISK_MEDIA_ERROR);
    }
}

bool is_hardware_error(FileStatus status) {
    return status == FileStatus::write_protected || status == FileStatus::not_ready ||
           status == FileStatus::media_error;
}

// A file that could not be made, or not put in place at its close.
[[noreturn]] void raise_file_error(FileStatus status) {
    if (is_hardware_error(status)) raise_hardware_error(status);
    raise_error(status == FileStatus::no_room ? ERROR_DISK_FULL : ERROR_TOO_MANY_FILES);
}

// What the screen holds reaches the user before the disk is waited for: the
// second page before the report is written, a message before the close.
void show_screen(Console& console) {
    if (console.host.display.before_file_service)
        console.host.display.before_file_service(console.screen);
}

void discard(Console& console, FileChannel& channel) {
    console.files.remove_if([&](const FileChannel& open) { return &open == &channel; });
}

// The records written so far replace the old file; a file that got none
// leaves the old one as it was. The host's file ends once, whatever the
// result: a replacement that failed has left the old file, and is not tried
// again.
FileStatus end_file(Console& console, FileChannel& channel) {
    if (channel.handle < 0) return FileStatus::ok;
    const int handle = channel.handle;
    channel.handle = -1;
    if (channel.next_record > 0) {
        show_screen(console);
        return console.host.files.commit(handle);
    }
    console.host.files.discard(handle);
    return FileStatus::ok;
}

void flush_record(Console& console, FileChannel& channel) {
    const int pending = channel.buffer_count;
    channel.buffer_count = 0;
    show_screen(console);
    // The whole buffer goes out, whatever it holds beyond the new bytes.
    const FileStatus status = console.host.files.write_record(channel.handle, channel.next_record,
                                                              channel.record_buffer.data());
    if (status == FileStatus::ok) {
        ++channel.next_record;
        return;
    }
    if (is_hardware_error(status)) {
        // The record keeps its text for the next try, at the close.
        channel.buffer_count = pending;
        raise_hardware_error(status);
    }
    channel.mode = FileChannel::Mode::failed;
    // The lack of room is the fault reported, whatever the replacement gives.
    end_file(console, channel);
    raise_error(ERROR_DISK_FULL);
}

void close_file(Console& console, FileChannel& channel) {
    if (channel.mode == FileChannel::Mode::output) {
        // A close that failed before has already added its end-of-file byte.
        if (!channel.end_of_file_added) {
            file_write_char(console, channel, END_OF_FILE_BYTE);
            channel.end_of_file_added = true;
        }
        if (channel.buffer_count != 0) flush_record(console, channel);
        const FileStatus status = end_file(console, channel);
        if (status != FileStatus::ok) {
            // The old file stays; a later close only releases the channel.
            channel.mode = FileChannel::Mode::failed;
            raise_file_error(status);
        }
    }
    discard(console, channel);
}

}  // namespace

void open_output(Console& console, int file_number, std::string_view name) {
    FileChannel& channel = console.files.emplace_front();
    channel.file_number = file_number;
    channel.name = std::string(name);
    show_screen(console);
    const FileStatus status = console.host.files.create(channel.name, channel.handle);
    if (status == FileStatus::ok) return;
    console.files.pop_front();
    raise_file_error(status);
}

FileChannel& file_channel(Console& console, int file_number) {
    const auto found = std::find_if(console.files.begin(), console.files.end(), [&](auto& open) {
        return open.file_number == file_number && open.mode == FileChannel::Mode::output;
    });
    if (found == console.files.end()) raise_error(ERROR_BAD_FILE_NUMBER);
    return *found;
}

void file_write_char(Console& console, FileChannel& channel, std::uint8_t byte) {
    if (channel.buffer_count == FILE_RECORD_SIZE) flush_record(console, channel);
    channel.record_buffer[channel.buffer_count++] = byte;
    if (byte == '\r') {
        channel.column = 0;
    } else if (byte >= ' ') {
        ++channel.column;
    }
}

int file_column(const FileChannel& channel) {
    return channel.column;
}
int file_width(const FileChannel& channel) {
    return channel.width;
}

void close_all_files(Console& console) {
    while (!console.files.empty()) close_file(console, console.files.front());
}

void close_all_files_quietly(Console& console) noexcept {
    while (!console.files.empty()) {
        FileChannel& channel = console.files.front();
        try {
            close_file(console, channel);
        } catch (const RuntimeError&) {
            if (channel.mode == FileChannel::Mode::output) end_file(console, channel);
            discard(console, channel);
        }
    }
}

}  // namespace acbus
