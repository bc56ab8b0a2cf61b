/*
 * Turns host key events into polled text or blocking key reads. Both go through one waiting key
 * and one break flag in the console, so a key that ended wait_for_key is still there for the next
 * poll_key or read_key.
 */
#include "console/keyboard.h"

namespace acbus {
namespace {

std::string key_text(KeyPress key) {
    if (key.code != 0) return std::string(1, static_cast<char>(key.code));
    // Built from a list because a plain literal would end at the zero; Up gives the two characters
    // 0 and 72.
    return std::string{'\0', static_cast<char>(key.extended)};
}

// Takes what the host delivers into the keyboard state.
void take_event(Console& console, const KeyEvent& event) {
    if (event.kind == KeyEvent::Kind::break_request) console.break_pending = true;
    if (event.kind == KeyEvent::Kind::key) console.waiting_key = event.key;
}

bool key_or_break_there(const Console& console) {
    return console.break_pending || console.waiting_key.has_value();
}

}  // namespace

std::string poll_key(Console& console) {
    // The host is asked only when nothing is held, since a second key would overwrite the first.
    if (!key_or_break_there(console))
        take_event(console, console.host.keyboard.next(KeyWait::poll));
    // A break goes before a held key, which stays for the next call.
    if (console.break_pending) {
        console.break_pending = false;
        return std::string(1, static_cast<char>(CHAR_BREAK));
    }
    if (!console.waiting_key) return "";
    const KeyPress key = *console.waiting_key;
    console.waiting_key.reset();
    return key_text(key);
}

void wait_for_key(Console& console) {
    if (key_or_break_there(console)) return;
    if (console.host.display.showing) console.host.display.showing(console.screen);
    take_event(console, console.host.keyboard.next(KeyWait::block));
}

KeyPress read_key(Console& console) {
    while (!key_or_break_there(console)) wait_for_key(console);
    if (console.break_pending) {
        console.break_pending = false;
        return KEY_CTRL_C;
    }
    const KeyPress key = *console.waiting_key;
    console.waiting_key.reset();
    return key;
}

}  // namespace acbus
