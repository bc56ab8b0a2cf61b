#pragma once
// The title that --title gives a page and its pictures: text that a page and
// an SVG document can hold as it is, once escaped.

#include <optional>
#include <string>
#include <string_view>

#include "console/argument_sources.h"

namespace acbus {

// The most characters a title may have, as a line of a page's heading.
inline constexpr std::size_t MOST_TITLE_BYTES = 255;

// Why `title` cannot head a page, or nothing when it can: it must hold
// something, no more than MOST_TITLE_BYTES bytes, no control character (which
// an XML document cannot hold) and only well-formed UTF-8, the page's
// encoding.
std::optional<std::string> title_error(std::string_view title, MessageCharset charset);

}  // namespace acbus
