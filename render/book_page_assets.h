// The web page's own files, copied into the program when it is built (render/embed_files.cmake
// makes their definitions from render/book_page.html, .css and .js): edit those files, not
// strings in C++.
#pragma once

#include <string_view>

extern const std::string_view book_page_markup;  // book_page.html, with the places to fill
extern const std::string_view book_page_style;   // book_page.css
extern const std::string_view book_page_script;  // book_page.js
