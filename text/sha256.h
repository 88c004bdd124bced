// SHA-256 (FIPS 180-4), for the web page's policy, which names its own inline script and
// style by their digests so that no other inline code runs.
#pragma once

#include <string>
#include <string_view>

// The digest of `bytes` in base64 (44 characters, with its padding), as a Content Security
// Policy source 'sha256-...' takes it.
std::string sha256_base64(std::string_view bytes);
