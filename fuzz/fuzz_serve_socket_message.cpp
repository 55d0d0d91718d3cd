// Fuzzes the page socket's message path: one whole text message in, as the frames delivered it,
// and its answer out, over the routes and a stand-in session that answers every command line.
// Every message gets one answer that reads as JSON (well-formed UTF-8 included): a batch that
// names itself and can run, its id and a result per command; any other, "refused".
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "serve_harness.h"

using namespace taviform::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ServeHarness& harness = ServeHarness::instance();
    const std::string message(reinterpret_cast<const char*>(data), size);
    const std::string answer = taviform::answer_socket_batch(message, harness.settings, harness.bridge);
    // The strict reader: it refuses ill-formed UTF-8, which would end the server's writer.
    const auto read = nlohmann::json::parse(answer, nullptr, false);
    if (!read.is_object())
        std::abort();
    if (read.contains("refused")) {
        if (!read.at("refused").is_string())
            std::abort();
        return 0;
    }
    const long commands = command_count(message);
    if (commands < 0 || !read.contains("id") || !read.at("id").is_number_unsigned())
        std::abort();
    check_batch_answer(read, commands);
    return 0;
}
