// The entry of the web display's module, which `taviform serve` loads.
#include "host/serve_command.h"

extern "C" __attribute__((visibility("default"))) int taviform_serve(const taviform::ServeOptions* options)
{
    return taviform::run_serve(*options);
}
