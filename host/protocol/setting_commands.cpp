// Commands on the host's surroundings: snapshot, service, advance, today, locale and screen.
#include "host/protocol/commands.h"
#include "host/protocol/request.h"
#include "host/services_command.h"
#include "host/session.h"
#include "platform/ui/application.h"
#include "platform/ui/snapshot.h"

namespace taviform {
namespace {

// With "since", the version of a snapshot drawn before: only what changed after it.
std::string snapshot_command(Session& session, const Request& request)
{
    if (request.has("since")) {
        const int64_t since = request.integer("since");
        // Checked ahead of the cast: -1 as a uint64_t would be the largest version there is, and
        // changes() would answer it with everything instead of an error.
        if (since < 0)
            raise_host_error(host_error::BadField, "field \"since\" must not be negative");
        return ok(session.snapshot_versions().changes(session.app(), static_cast<uint64_t>(since)));
    }
    // Without "since" the session's SnapshotVersions is not consulted, so this answer moves no
    // version on.
    return ok(nlohmann::ordered_json::parse(snapshot(session.app()).dump()));
}

// The same request and answer as a line of `taviform services`.
std::string service_command(Session&, const Request& request)
{
    // "fn" must be there, or string() raises BadField; a missing "args" goes on as an empty array.
    nlohmann::ordered_json service{{"fn", request.string("fn")}, {"args", request.array("args")}};
    if (const auto locale = request.optional_string("locale"))
        service["locale"] = *locale;
    return answer_services_request(service.dump());
}

// Moves the manual clock on by "ms" milliseconds; 0 is accepted. Both refusals come before
// advance_time, so a refused command leaves the time as it was.
std::string advance_command(Session& session, const Request& request)
{
    const int64_t ms = request.integer("ms");
    if (ms < 0)
        raise_host_error(host_error::BadField, "field \"ms\" must not be negative");
    if (session.app().clock_mode() != ClockMode::Manual)
        raise_host_error(host_error::NotPossibleNow, "advance needs the manual clock (--clock manual)");
    session.app().advance_time(ms);
    return ok();
}

// The serial is read as a double, so a fraction in it reaches set_now unrounded.
std::string today_command(Session& session, const Request& request)
{
    const double serial = request.number("date");
    if (!is_valid_date_serial(serial))
        raise_host_error(host_error::BadField, "field \"date\" is no date serial between 1 January 100 and 9999");
    session.app().set_now(Date{serial});
    return ok();
}

// A missing "name", or one that is not a string, raises BadField before set_locale is reached.
std::string locale_command(Session& session, const Request& request)
{
    session.app().set_locale(request.string("name"));
    return ok();
}

// The three fields are read and checked before the first assignment, so a refused command never
// leaves the screen half changed. The one scale serves both axes; when it differs from the last
// look's, the next SnapshotVersions::changes describes every shown widget again.
std::string screen_command(Session& session, const Request& request)
{
    const double width = request.number("width");
    const double height = request.number("height");
    const double twips_per_pixel = request.number("twips_per_pixel");
    if (width <= 0 || height <= 0 || twips_per_pixel <= 0)
        raise_host_error(host_error::BadField, "the screen's width, height and twips per pixel must be positive");
    Screen& screen = session.app().screen();
    screen.width = width;
    screen.height = height;
    screen.twips_per_pixel_x = twips_per_pixel;
    screen.twips_per_pixel_y = twips_per_pixel;
    return ok();
}

constexpr Command table[] = {
    {"snapshot", snapshot_command}, {"service", service_command}, {"advance", advance_command},
    {"today", today_command},       {"locale", locale_command},   {"screen", screen_command},
};

}  // namespace

// The span only views the table, which has static storage, so it stays valid after the return.
std::span<const Command> setting_commands() { return table; }

}  // namespace taviform
