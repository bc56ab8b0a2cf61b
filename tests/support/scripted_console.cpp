/*
 * Runs the program against a ScriptedSession instead of a keyboard, screen and disk. The callbacks
 * that scripted_host builds share that session by reference: keys are taken from its front,
 * screens and sounds are recorded in it, and a file moves from `new_files` to `files` when it is
 * committed. run_program fills in the session, runs the dialogue over it and hands it back for
 * assertions, which read it through the text helpers here.
 */
#include "support/scripted_console.h"

#include "dialogue/dialogue.h"
#include "platform/screen_text.h"

namespace acbus::testing {

std::vector<KeyEvent> typed(std::string_view text) {
    std::vector<KeyEvent> events;
    for (char c : text)
        events.push_back(KeyEvent{KeyEvent::Kind::key, KeyPress{static_cast<std::uint8_t>(c), 0}});
    return events;
}

std::vector<KeyEvent> keys(std::initializer_list<KeyPress> presses) {
    std::vector<KeyEvent> events;
    for (KeyPress press : presses) events.push_back(KeyEvent{KeyEvent::Kind::key, press});
    return events;
}

KeyEvent break_request() {
    return KeyEvent{KeyEvent::Kind::break_request, {}};
}

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string screen_line(const ScreenState& screen, int line) {
    std::string text;
    for (int column = 1; column <= screen.width; ++column)
        text += static_cast<char>(screen.at(line, column).character);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::vector<std::string> screen_lines(const ScreenState& screen, int first, int last) {
    std::vector<std::string> lines;
    for (int line = first; line <= last; ++line) lines.push_back(screen_line(screen, line));
    return lines;
}

std::string cursor_shapes(const std::vector<ScreenState>& screens) {
    std::string shapes;
    // A hidden cursor gives '-' whatever its shape is set to.
    for (const ScreenState& screen : screens)
        shapes += !screen.cursor_visible ? '-' : screen.insert_shape ? 'i' : 'n';
    return shapes;
}

Host scripted_host(ScriptedSession& session) {
    Host host;
    host.display.width = session.width;
    // The transcript follows the same rules as the one of a run without a
    // terminal.
    host.display.scrolling_off = [&session](const ScreenState& screen) {
        append_scrolled_off_line(screen, session.transcript);
    };
    host.display.clearing = [&session](const ScreenState& screen) {
        append_cleared_screen(screen, session.transcript);
    };
    host.display.showing = [&session](const ScreenState& screen) {
        session.key_waits.push_back(screen);
    };
    // The last screen goes to the transcript as text and is also kept whole, so tests can check
    // its cursor and width.
    host.display.finishing = [&session](const ScreenState& screen) {
        append_finished_screen(screen, session.transcript);
        session.final_screen = screen;
    };
    host.display.alarm = [&session] { ++session.alarms; };
    host.display.bell = [&session] { ++session.bells; };

    // Keys arrive only to a waiting read, as from a person who types after
    // seeing the screen; a poll finds none.
    host.keyboard.next = [&session](KeyWait wait) {
        if (wait == KeyWait::poll) return KeyEvent{};
        // A script that is too short yields a break request, not an event without a key, so the
        // program is told to stop instead of waiting for more.
        if (session.keys.empty()) return break_request();
        const KeyEvent event = session.keys.front();
        session.keys.pop_front();
        return event;
    };

    MemoryFiles& files = session.files;
    host.files.create = [&files](const std::string& name, int& handle) {
        // A refused create leaves `handle` untouched and counts no open handle.
        if (files.create_status != FileStatus::ok) return files.create_status;
        handle = files.next_handle++;
        files.new_files[handle] = {name, {}};
        ++files.open_handles;
        return FileStatus::ok;
    };
    host.files.write_record = [&files](int handle, std::uint32_t record,
                                       const std::uint8_t* bytes) {
        // An unset `failing_record` equals no record. With `failing_writes` unset, value_or(1)
        // makes each write of the record fail; set to 2, it counts down and the third write
        // succeeds.
        if (files.failing_record == record && files.failing_writes.value_or(1) > 0) {
            if (files.failing_writes) --*files.failing_writes;
            return files.write_status;
        }
        auto& contents = files.new_files.at(handle).bytes;
        // Record 2 ends at 3 × FILE_RECORD_SIZE. Records may come in any order: a gap is filled
        // with zeros, and writing a record again replaces its bytes.
        const std::size_t end = (record + 1) * static_cast<std::size_t>(FILE_RECORD_SIZE);
        if (contents.size() < end) contents.resize(end);
        std::copy(bytes, bytes + FILE_RECORD_SIZE, contents.begin() + (end - FILE_RECORD_SIZE));
        return FileStatus::ok;
    };
    host.files.commit = [&files](int handle) {
        MemoryFiles::NewFile& file = files.new_files.at(handle);
        // The bytes are moved out before the erase below, which ends the life of `file`. A failed
        // commit skips the move, so an earlier file of that name stays, but the handle is closed
        // either way.
        if (files.commit_status == FileStatus::ok) files.files[file.name] = std::move(file.bytes);
        files.new_files.erase(handle);
        --files.open_handles;
        return files.commit_status;
    };
    host.files.discard = [&files](int handle) {
        files.new_files.erase(handle);
        --files.open_handles;
    };
    return host;
}

RunResult run_program(std::vector<KeyEvent> script, MemoryFiles files, int width) {
    RunResult result;
    result.session.keys.assign(script.begin(), script.end());
    result.session.files = std::move(files);
    result.session.width = width;
    // The session must be filled by now: scripted_host copies the width at once, and its callbacks
    // go on using this very session, not a copy.
    Console console = console_start(scripted_host(result.session));
    result.status = run_timing_report(console);
    return result;
}

std::string file_text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace acbus::testing
