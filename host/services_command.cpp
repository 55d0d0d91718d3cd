// `taviform services`: the data services answered over JSON lines, one request per line.
#include "host/services_command.h"

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/automation_error.h"
#include "common/clock.h"
#include "common/date_parse.h"
#include "common/format.h"
#include "common/like.h"
#include "common/locale.h"
#include "common/math.h"
#include "common/number_parse.h"
#include "common/variant_compare.h"
#include "common/variant_convert.h"
#include "platform/container/json_text.h"
#include "platform/container/typed_json.h"

namespace taviform {

namespace {

using json = nlohmann::ordered_json;
using Args = std::vector<Variant>;

// A request that cannot be served as written: wrong JSON, unknown function, wrong arguments.
constexpr int32_t malformed_request = error::InvalidProcedureCall;
constexpr int32_t unknown_function = error::MemberNotSupported;

// One entry of the service table. Both bounds are inclusive, so {1, 2} accepts one or two
// arguments and {2, 2} exactly two.
struct Service {
    size_t min_args;
    size_t max_args;
    // May index the arguments below min_args without a check, because read_request has already
    // compared the count with the bounds; an optional argument must go through arg().
    std::function<Variant(const Args&)> call;
    // The comparison takes dates outside the valid range, which it orders by serial as it does
    // any two dates; the services that convert or show a date refuse them as malformed.
    DateSerials dates = DateSerials::Valid;
};

// Reads an optional argument. With one argument, arg(a, 1) yields a default Variant, so FormatText
// without a format still has something to hand to CStr.
const Variant& arg(const Args& args, size_t i)
{
    // Static because a reference to it is returned; a plain local would leave the caller with a
    // dangling one.
    static const Variant missing;
    return i < args.size() ? args[i] : missing;
}

// Shared by Year, Month and Day, which differ only in the member pointer they pass. CDate runs
// first, so whatever it converts is accepted, not just a date.
int16_t date_part_of(const Variant& v, int DateParts::*part)
{
    return static_cast<int16_t>(date_parts(CDate(v)).*part);
}

// Text is judged by its content, every other value by its type alone: an empty value and a Boolean
// count as numeric.
Variant is_numeric(const Variant& v)
{
    if (v.type() == VarType::Text)
        return IsNumericText(v.text());
    return v.is_numeric_type() || v.is_empty() || v.type() == VarType::Bool;
}

// No conversion is tried on values other than text, so a plain number is not a date here, even one
// that could serve as a date serial.
Variant is_date(const Variant& v)
{
    if (v.type() == VarType::Text)
        return IsDateText(v.text());
    return v.type() == VarType::Date;
}

// Gives -1, 0 or 1 as a 16-bit integer. A comparison without an order leaves the switch and gives
// Null, which is a successful answer and not an error.
Variant compare(const Variant& a, const Variant& b)
{
    switch (VariantCompare(a, b)) {
    case CompareResult::Less: return int16_t{-1};
    case CompareResult::Equal: return int16_t{0};
    case CompareResult::Greater: return int16_t{1};
    case CompareResult::Null: break;
    }
    return Variant::null();
}

// Built on the first call and constant afterwards, so a Request can keep a pointer to one of its
// entries.
const std::map<std::string, Service, std::less<>>& services()
{
    static const std::map<std::string, Service, std::less<>> table{
        {"IsNumericText", {1, 1, [](const Args& a) { return is_numeric(a[0]); }}},
        {"IsDateText", {1, 1, [](const Args& a) { return is_date(a[0]); }}},
        {"FormatText", {1, 2, [](const Args& a) { return Variant(FormatText(a[0], CStr(arg(a, 1)))); }}},
        {"DateToText", {1, 1, [](const Args& a) { return Variant(DateToText(CDate(a[0]))); }}},
        {"DateFromParts", {3, 3, [](const Args& a) { return Variant(DateFromParts(CLng(a[0]), CLng(a[1]), CLng(a[2]))); }}},
        {"CInt", {1, 1, [](const Args& a) { return Variant(CInt(a[0])); }}},
        {"CLng", {1, 1, [](const Args& a) { return Variant(CLng(a[0])); }}},
        {"CSng", {1, 1, [](const Args& a) { return Variant(CSng(a[0])); }}},
        {"CDbl", {1, 1, [](const Args& a) { return Variant(CDbl(a[0])); }}},
        {"CCur", {1, 1, [](const Args& a) { return Variant(CCur(a[0])); }}},
        {"CDate", {1, 1, [](const Args& a) { return Variant(CDate(a[0])); }}},
        {"CStr", {1, 1, [](const Args& a) { return Variant(CStr(a[0])); }}},
        {"CBool", {1, 1, [](const Args& a) { return Variant(CBool(a[0])); }}},
        {"Like", {2, 2, [](const Args& a) { return Variant(Like(CStr(a[0]), CStr(a[1]))); }}},
        {"VariantCompare", {2, 2, [](const Args& a) { return compare(a[0], a[1]); }, DateSerials::Any}},
        {"Sqr", {1, 1, [](const Args& a) { return Variant(Sqr(CDbl(a[0]))); }}},
        {"Pow", {2, 2, [](const Args& a) { return Variant(Pow(CDbl(a[0]), CDbl(a[1]))); }}},
        {"Weekday", {1, 1, [](const Args& a) { return Variant(static_cast<int16_t>(Weekday(CDate(a[0])))); }}},
        {"Year", {1, 1, [](const Args& a) { return Variant(date_part_of(a[0], &DateParts::year)); }}},
        {"Month", {1, 1, [](const Args& a) { return Variant(date_part_of(a[0], &DateParts::month)); }}},
        {"Day", {1, 1, [](const Args& a) { return Variant(date_part_of(a[0], &DateParts::day)); }}},
    };
    return table;
}

json error_answer(int32_t number, const std::string& description)
{
    return json{{"error", {{"number", number}, {"description", description}}}};
}

json error_answer(const AutomationError& e) { return error_answer(e.number(), to_utf8(e.shown_description())); }

json malformed_answer(const std::exception& e)
{
    return error_answer(malformed_request, std::string("Malformed request: ") + e.what());
}

// The parts of a request line, checked before any service runs.
struct Request {
    // Points into the static table and is not owned; read_request sets it before it returns.
    const Service* service = nullptr;
    Args args;
    std::string locale;
    std::optional<Date> today;
};

// The order of the checks decides which error is answered when several apply: the function first,
// then the argument values, their count, the locale and the clock.
Request read_request(const json& j)
{
    // Indexing a const JSON object requires the key to exist, so contains() has to come before
    // each j["fn"].
    if (!j.is_object() || !j.contains("fn") || !j["fn"].is_string())
        throw JsonShapeError("a request is an object with a \"fn\" text");
    Request request;
    const auto found = services().find(j["fn"].get<std::string>());
    if (found == services().end())
        throw AutomationError(unknown_function, u"Unknown function " + to_text(j["fn"].get<std::string>()));
    // Set before the arguments are read, since the service's date rule decides which dates they
    // may hold.
    request.service = &found->second;
    // A request without "args" is one with no arguments and fails the count check below; "args":
    // null is present but no array, and is refused here.
    const json args = j.value("args", json::array());
    if (!args.is_array())
        throw JsonShapeError("\"args\" must be an array");
    for (size_t i = 0; i < args.size(); ++i)
        request.args.push_back(
            variant_from_json_lenient(args[i], "args[" + std::to_string(i) + "]", request.service->dates));
    if (request.args.size() < request.service->min_args || request.args.size() > request.service->max_args)
        raise_error(error::WrongArgumentCount);
    if (j.contains("locale") && !j["locale"].is_string())
        throw JsonShapeError("\"locale\" must be a text");
    request.locale = j.value("locale", std::string());
    if (j.contains("today")) {
        if (!j["today"].is_number())
            throw JsonShapeError("\"today\" must be a date serial");
        request.today = Date{j["today"].get<double>()};
    }
    return request;
}

// Runs the service under the request's own locale and clock. The arguments were decoded before
// these apply, and the result is turned into JSON after they end.
Variant serve(const Request& request)
{
    // Declared outside the if so that the guard lives until the call has returned or thrown;
    // inside it, the guard would end before the service ran.
    std::optional<LocaleGuard> locale;
    if (!request.locale.empty())
        locale.emplace(request.locale);
    std::optional<FixedClockGuard> clock;
    if (request.today)
        clock.emplace(*request.today);
    return request.service->call(request.args);
}

}  // namespace

std::string answer_services_request(std::string_view line)
{
    json answer;
    try {
        const Request request = read_request(read_json_text<json>(line));
        // The whole chain stays inside the try, so a failure while writing the result as JSON is
        // answered like one in the service.
        answer = json{{"ok", variant_to_json(serve(request))}};
    } catch (const AutomationError& e) {
        // Keeps the error's own number, such as 13 for a type mismatch; the handlers below all
        // answer with malformed_request.
        answer = error_answer(e);
    } catch (const JsonTextError& e) {
        answer = malformed_answer(e);
    } catch (const json::exception& e) {
        answer = malformed_answer(e);
    } catch (const JsonShapeError& e) {
        answer = malformed_answer(e);
    }
    // An indent of -1 keeps the answer on one line, as the protocol needs. Invalid UTF-8 is
    // replaced, because dump would otherwise throw here, outside the try.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

int run_services(std::istream& in, std::ostream& out)
{
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the line feed, so input with CRLF line ends still carries the
        // carriage return.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines get no answer, so a caller that pairs answers with requests must not count
        // them.
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        // Flushed for each line, since a caller on a pipe may wait for this answer before it sends
        // the next request.
        out << answer_services_request(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace taviform
