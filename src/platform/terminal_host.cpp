#include "platform/terminal_host.h"

#include <memory>
#include <string>

#include "platform/fd_io.h"
#include "platform/key_decoder.h"
#include "platform/posix_files.h"
#include "platform/signal_handlers.h"
#include "platform/terminal_mode.h"

namespace acbus {
namespace {

// The terminal as the host drives it.
struct TerminalConsole {
    int output_fd = 1;
    KeyDecoder decoder;  // keys from the terminal
    TerminalSize size;   // read again at every resize
    GlyphSet glyphs = GlyphSet::utf8;
    TerminalPicture picture;  // front buffer: what the terminal shows
    // Back buffer: the model as last shown, drawn again after a resize or a
    // stop while the program waits for a key.
    ScreenState screen;
    CursorLook cursor = CursorLook::hidden;  // the look the model last asked for
    std::string bells;                       // rung since the last update, sent with the next
    bool full_redraw = false;                // the terminal must be erased and drawn again
    bool break_request = false;              // a SIGINT taken while drawing
    bool output_open = true;                 // false once a write failed: the rest is dropped
    bool finished = false;                   // the terminal was given back

    // A host dropped without its finish still gives the terminal back.
    ~TerminalConsole() { restore_terminal(); }
};

CursorLook cursor_look_of(const ScreenState& screen) {
    if (!screen.cursor_visible) return CursorLook::hidden;
    return screen.insert_shape ? CursorLook::block : CursorLook::underline;
}

void emit(TerminalConsole& terminal, const std::string& bytes) {
    if (!terminal.output_open || bytes.empty()) return;
    terminal.output_open = write_fully(terminal.output_fd, bytes);
}

// Does what the signal handlers only noted.
void take_signals(TerminalConsole& terminal) {
    TerminalSignals signals = take_terminal_signals();
    if (signals.break_request) terminal.break_request = true;
    if (terminal.finished) return;
    if (signals.stop_request) {
        restore_terminal();
        stop_process();
        signals.continued = true;
    }
    if (signals.continued) reenter_raw_mode();
    if (signals.resized || signals.continued) {
        if (std::optional<TerminalSize> size = terminal_size_of(terminal.output_fd))
            terminal.size = *size;
        terminal.full_redraw = true;
    }
}

// One update: the bells, then the changed cells and the cursor, in one write.
void draw(TerminalConsole& terminal) {
    std::string out;
    out.swap(terminal.bells);
    if (terminal.full_redraw) {
        append_start(terminal.picture, out);
        terminal.full_redraw = false;
    }
    append_update(terminal.picture, terminal.screen, terminal.cursor, terminal.size,
                  terminal.glyphs, out);
    emit(terminal, out);
}

void show(TerminalConsole& terminal, const ScreenState& screen, CursorLook cursor) {
    if (terminal.finished) return;
    take_signals(terminal);
    terminal.screen = screen;
    terminal.cursor = cursor;
    draw(terminal);
}

KeyEvent next_key_event(TerminalConsole& terminal, KeyWait wait) {
    for (;;) {
        take_signals(terminal);
        if (terminal.full_redraw) draw(terminal);
        if (terminal.break_request) {
            terminal.break_request = false;
            return KeyEvent{KeyEvent::Kind::break_request, {}};
        }
        // A blocking wait that ends without a key was woken by a signal.
        const KeyEvent event = next_key(terminal.decoder, wait == KeyWait::poll ? 0 : WAIT_FOREVER);
        if (event.kind != KeyEvent::Kind::none || wait == KeyWait::poll) return event;
    }
}

}  // namespace

std::optional<Host> make_terminal_host(const TerminalSetup& setup) {
    if (!enter_raw_mode(setup.input_fd, setup.output_fd)) return std::nullopt;
    if (!install_terminal_signal_handlers()) {
        restore_terminal();
        return std::nullopt;
    }
    restore_terminal_at_abnormal_ends();

    auto terminal = std::make_shared<TerminalConsole>();
    terminal->output_fd = setup.output_fd;
    terminal->decoder.source = fd_byte_source(setup.input_fd, terminal_signal_fd());
    terminal->decoder.sequence_timeout_ms = ESCAPE_TIMEOUT_MS;
    terminal->decoder.line_feed_is_enter = false;
    terminal->size = setup.size;
    terminal->glyphs = setup.glyphs;
    terminal->screen.width = setup.width;
    // The text mode is set: the terminal is blank, the cursor hidden.
    std::string start;
    append_start(terminal->picture, start);
    emit(*terminal, start);

    Host host;
    host.display.width = setup.width;
    host.display.scrolling_off = [](const ScreenState&) {};
    // What the screen showed before it is cleared reaches the terminal even
    // when no key wait came between: a key typed ahead at the pause still
    // lets the first page be seen, as it was on the PC.
    host.display.clearing = [terminal](const ScreenState& screen) {
        show(*terminal, screen, cursor_look_of(screen));
    };
    host.display.showing = host.display.clearing;
    host.display.before_file_service = host.display.clearing;
    // The last update leaves the cursor hidden; the restore shows it in the
    // terminal's own shape where the model's cursor stands.
    host.display.finishing = [terminal](const ScreenState& screen) {
        show(*terminal, screen, CursorLook::hidden);
        restore_terminal();
        remove_terminal_signal_handlers();
        terminal->finished = true;
    };
    host.display.alarm = [terminal] { terminal->bells += BELL; };
    host.display.bell = host.display.alarm;
    host.keyboard.next = [terminal](KeyWait wait) { return next_key_event(*terminal, wait); };
    host.files = posix_file_services();
    return host;
}

}  // namespace acbus
