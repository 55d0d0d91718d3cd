// `taviform services`: the data services answered over JSON lines, one request per line.
//
//   > {"fn":"FormatText","args":[{"vt":"R8","v":1234.5},"#,##0.00"],"locale":"en-US"}
//   < {"ok":{"vt":"BSTR","v":"1,234.50"}}
//   > {"fn":"CInt","args":["abc"]}
//   < {"error":{"number":13,"description":"Type mismatch"}}
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace taviform {

// The answer line (without its line end) to one request line. Never throws: a malformed request,
// an unknown function or a failing service all give an error answer.
std::string answer_services_request(std::string_view line);

// Answers every line of `in` on `out` until the end of input; returns the exit status, 0.
int run_services(std::istream& in, std::ostream& out);

}  // namespace taviform
