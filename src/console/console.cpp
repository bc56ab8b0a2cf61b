/*
 * Brings the console model to its start state from what the host reports, and at the end restores
 * a visible, normal cursor before the host is told.
 */
#include "console/console.h"

#include "console/screen_output.h"

namespace acbus {

Console console_start(Host host) {
    Console console;
    console.host = std::move(host);
    // Read from console.host, as host is already moved from; a width other than 40 becomes
    // MAX_SCREEN_WIDTH.
    console.screen.width = console.host.display.width == 40 ? 40 : MAX_SCREEN_WIDTH;
    console.screen.cursor_visible = false;
    console.screen.key_line_on = false;
    clear_screen(console);
    return console;
}

void console_finish(Console& console) {
    key_line_off(console);
    console.screen.cursor_visible = true;
    console.screen.insert_shape = false;
    if (console.host.display.finishing) console.host.display.finishing(console.screen);
}

}  // namespace acbus
