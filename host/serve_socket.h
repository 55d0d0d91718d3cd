// The page's socket: a connection whose upgrade the checks let through, carrying the page's
// batches and their answers, and the lines the session writes unasked, until either side ends it.
#pragma once

#include "host/serve_connection.h"

namespace taviform {

// The close codes of the page's socket beside the protocol's own: the page was ended for a newer
// one (the server keeps at most four).
inline constexpr unsigned short ReplacedCloseCode = 4000;
inline constexpr const char* ReplacedCloseReason = "replaced by a newer page";

// Answers the upgrade and serves the socket on the connection's strand until it ends.
void serve_page_socket(ServerParts& parts, Stream stream, HttpRequest upgrade);

}  // namespace taviform
