#pragma once
// A laid-out diagram as one self-contained SVG 1.1 document: plain elements,
// black on white in a generic font family, no script. Every dimension is a
// <g class="dimension"> with data-parameter and data-ns (the exact value)
// holding one <line> between the interval's two ends, so that tools find
// every interval by its attributes.

#include <string>
#include <string_view>

#include "pictures/diagram.h"

namespace acbus {

// The <svg> element, for a page to hold, or `alone` as a document's root,
// which then prints on one sheet.
std::string svg_element(const Diagram& diagram, std::string_view title, bool alone = false);

// The element as a document of its own, with the XML declaration.
std::string svg_document(const Diagram& diagram, std::string_view title);

// A coordinate or a length in px as the pictures write it: to the hundredth
// of a px, finer than any screen or printer shows, and 0 rather than -0.
std::string px_text(double px);

// Text with &, <, > and " written as entities.
std::string xml_escaped(std::string_view text);

// The value of a text's text-anchor: "start", "middle" or "end".
std::string_view anchor_name(Anchor anchor);

}  // namespace acbus
