// A PDF as cairo writes it, rewritten so that every colour is DeviceGray: for a print shop,
// whose black is then the black plate alone rather than a mix of all four inks.
#pragma once

#include <string>
#include <string_view>

// Every `r g b rg` and `r g b RG` of the page and form content streams of `pdf` rewritten
// as the gray of the same lightness (`y g`, `y G`; 0.299 r + 0.587 g + 0.114 b, exact for the
// neutral colours a book uses), and every /DeviceRGB colour space named as /DeviceGray.
// Font programs and every other stream are kept byte for byte; the objects keep their
// numbers and order, and the cross-reference table is written anew. False, with a one-line
// reason in `error` and `pdf` untouched, for a file laid out otherwise than cairo's (a cross-
// reference stream, a stream without its endstream) or a stream that does not inflate.
bool pdf_to_gray(std::string& pdf, std::string& error);

// The content of a content stream with its RGB colour operators made gray, as above:
// strings, names and comments are read past, so that only operators are changed.
std::string gray_content(std::string_view content);
