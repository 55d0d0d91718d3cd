// `taviform serve`: the controls in a browser, a local web server over a host session.
#pragma once

#include "host/serve_options.h"

namespace taviform {

// Serves until interrupted (SIGINT or SIGTERM); the exit status.
int run_serve(const ServeOptions& options);

}  // namespace taviform
