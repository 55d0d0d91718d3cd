// The web server of `taviform serve`: the page's files and the JSON API, loopback only, with the
// checks that keep other sites and other folders out.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/serve_request.h"

namespace taviform {

class PageStreams;
class SessionBridge;

struct WebSettings {
    std::filesystem::path page_folder;  // the page's own files; nothing else is served
    std::filesystem::path form_folder;  // form files are opened and saved only here
    std::string token;                  // the run's secret: in the address printed, then a cookie and a header
    std::optional<std::filesystem::path> address_file;  // where the address with the secret is kept
    int port = 0;                       // the port bound, for the Host and Origin checks
    std::string form_name;              // the host form the page shows
    std::atomic<bool> is_run_mode = true;
    nlohmann::json typeinfo;            // the classes and their properties, for the property browser
};

// A random token of 32 hexadecimal digits.
std::string make_token();

// The page saves only files with this suffix, and lists only those.
inline constexpr const char* form_file_suffix = ".form";

// A form file name the page may use: letters, digits, blanks, "_", "-" and ".", not starting
// with a point, no folders.
bool is_form_file_name(const std::string& name);

// The names of the form files in the folder the page may open, sorted.
std::vector<std::string> form_files(const std::filesystem::path& folder);

// Whether a request with these Host and Origin headers comes from the server's own page.
bool is_own_host(const std::string& host, int port);
bool is_own_origin(const std::string& origin, int port);

// The value of the cookie `name` in a Cookie header ("a=1; b=2"), if it is there.
std::optional<std::string> cookie_value(std::string_view header, std::string_view name);

// Whether a request comes from this run's page: its own address and the token.
bool is_page_request(const WebSettings& settings, const HttpRequest& request);


// Checks one command of the page: open and save get their file inside the form folder; the
// answer is the command to run, or an error line for the page.
nlohmann::json checked_command(const nlohmann::json& command, const WebSettings& settings);

// One whole text message of the page's socket: a batch that names itself, {"id": N, "commands":
// [...]}, run at once and answered with its id. A message the server refuses, or a batch it fails
// to answer, is answered {"id": N, "refused": why}, without the id when it has none.
std::string answer_socket_batch(const std::string& message, WebSettings& settings, SessionBridge& bridge);

// The page's files, the API and the page's socket, which carries its batches and their answers
// and the lines the session writes unasked, each socket one of the page's streams.
Routes web_routes(WebSettings& settings, SessionBridge& bridge, PageStreams& streams);

}  // namespace taviform
