// Tests of `taviform services`: the documented exchanges, one line per function family, error
// answers for malformed lines, and a stream that goes on after a bad line.
#include "host/services_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace taviform {
namespace {

// Checks the JSON line protocol of the services command at two levels. Single requests go straight
// to answer_services_request, with successful answers compared as whole strings and malformed ones
// by error number. A last test sends several lines through run_services to check that one bad line
// does not end the stream. The tables carry the locale and the current date in the request where
// the answer depends on them, so results do not vary with the machine or the day.
TEST(ServicesCommand, AnswersEachRequest)
{
    // Dates are day numbers, with 35958 standing for 12 June 1998. Month 13 of 1998 rolls over to
    // 1 January 1999, which is 36161, and "6/12" takes its year from the "today" field. CInt turns
    // "2.5" into 2 because halves round to the even number, while 40000 is above the I2 limit of
    // 32767 and overflows. An R4 1 equals an R8 1.00000001, since the difference is lost at single
    // precision.
    struct Case {
        const char* request;
        const char* answer;
    } const cases[] = {
        {R"({"fn":"FormatText","args":[{"vt":"R8","v":1234.5},"#,##0.00"],"locale":"en-US"})", R"({"ok":{"vt":"BSTR","v":"1,234.50"}})"},
        {R"({"fn":"FormatText","args":["1234.5","Currency"],"locale":"en-US"})", R"({"ok":{"vt":"BSTR","v":"$1,234.50"}})"},
        {R"({"fn":"FormatText","args":[{"vt":"DATE","v":35916},"mmmm yyyy"],"locale":"de-DE"})", R"({"ok":{"vt":"BSTR","v":"Mai 1998"}})"},
        {R"({"fn":"FormatText","args":[12.5]})", R"({"ok":{"vt":"BSTR","v":"12.5"}})"},
        {R"({"fn":"IsNumericText","args":["$1,234.50"],"locale":"en-US"})", R"({"ok":{"vt":"BOOL","v":true}})"},
        {R"({"fn":"IsNumericText","args":["$1,234.50"],"locale":"de-DE"})", R"({"ok":{"vt":"BOOL","v":false}})"},
        {R"({"fn":"IsDateText","args":["6/12/1998 2:30:00 PM"],"locale":"en-US"})", R"({"ok":{"vt":"BOOL","v":true}})"},
        {R"({"fn":"DateToText","args":[{"vt":"DATE","v":35958.5}],"locale":"en-GB"})", R"({"ok":{"vt":"BSTR","v":"12/06/1998 12:00:00"}})"},
        {R"({"fn":"DateFromParts","args":[1998,13,1]})", R"({"ok":{"vt":"DATE","v":36161.0}})"},
        {R"({"fn":"CDate","args":["6/12"],"today":35958,"locale":"en-US"})", R"({"ok":{"vt":"DATE","v":35958.0}})"},
        {R"({"fn":"CInt","args":["2.5"]})", R"({"ok":{"vt":"I2","v":2}})"},
        {R"({"fn":"CInt","args":["abc"]})", R"({"error":{"number":13,"description":"Type mismatch"}})"},
        {R"({"fn":"CInt","args":[40000]})", R"({"error":{"number":6,"description":"Overflow"}})"},
        {R"({"fn":"CCur","args":["1,234.5"],"locale":"en-US"})", R"({"ok":{"vt":"CY","v":"1234.5000"}})"},
        {R"({"fn":"CBool","args":["True"]})", R"({"ok":{"vt":"BOOL","v":true}})"},
        {R"({"fn":"Like","args":["Johannesburg","joh*"]})", R"({"ok":{"vt":"BOOL","v":true}})"},
        {R"({"fn":"Like","args":["a","[a"]})", R"({"error":{"number":93,"description":"Invalid pattern string"}})"},
        {R"({"fn":"VariantCompare","args":[1,"a"]})", R"({"ok":{"vt":"I2","v":-1}})"},
        {R"({"fn":"VariantCompare","args":[null,1]})", R"({"ok":{"vt":"NULL"}})"},
        {R"({"fn":"Sqr","args":[9]})", R"({"ok":{"vt":"R8","v":3.0}})"},
        {R"({"fn":"Pow","args":[0,-1]})", R"({"error":{"number":11,"description":"Division by zero"}})"},
        {R"({"fn":"Weekday","args":[{"vt":"DATE","v":35958}]})", R"({"ok":{"vt":"I2","v":6}})"},
        {R"({"fn":"Year","args":[{"vt":"DATE","v":35958}]})", R"({"ok":{"vt":"I2","v":1998}})"},
        {R"({"fn":"Month","args":["6/12/1998"],"locale":"en-US"})", R"({"ok":{"vt":"I2","v":6}})"},
        {R"({"fn":"Day","args":[{"vt":"DATE","v":35958}]})", R"({"ok":{"vt":"I2","v":12}})"},
        {R"({"fn":"CStr","args":[{"vt":"R8","v":5.6789e-5}],"locale":"en-US"})", R"({"ok":{"vt":"BSTR","v":"0.000056789"}})"},
        {R"({"fn":"CStr","args":[{"vt":"R4","v":1e8}],"locale":"en-US"})", R"({"ok":{"vt":"BSTR","v":"1E+08"}})"},
        {R"({"fn":"IsDateText","args":["1 2 am 3"],"locale":"en-US"})", R"({"ok":{"vt":"BOOL","v":false}})"},
        {R"({"fn":"CDate","args":["30 2"],"locale":"en-US"})", R"({"ok":{"vt":"DATE","v":47515.0}})"},
        {R"({"fn":"CBool","args":["#FALSE#"]})", R"({"ok":{"vt":"BOOL","v":false}})"},
        {R"({"fn":"FormatText","args":["testing","\\x@\\x@"]})", R"({"ok":{"vt":"BSTR","v":"xtxesting"}})"},
        {R"({"fn":"VariantCompare","args":[{"vt":"R4","v":1},{"vt":"R8","v":1.00000001}]})", R"({"ok":{"vt":"I2","v":0}})"},
        {R"({"fn":"DateFromParts","args":[90,1,1]})", R"({"ok":{"vt":"DATE","v":32874.0}})"},
        {R"({"fn":"VariantCompare","args":[{"vt":"DATE","v":-657435},{"vt":"DATE","v":-657434}]})", R"({"ok":{"vt":"I2","v":-1}})"},
        {R"({"fn":"VariantCompare","args":[{"vt":"DATE","v":2958466},{"vt":"R8","v":2958465}]})", R"({"ok":{"vt":"I2","v":1}})"},
        {R"({"fn":"VariantCompare","args":[{"vt":"DATE","v":2958466.5},{"vt":"DATE","v":2958466.5}]})", R"({"ok":{"vt":"I2","v":0}})"},
        {R"({"fn":"CDate","args":["1.2 3 4"],"today":35958,"locale":"en-US"})", R"({"ok":{"vt":"DATE","v":35858.04305555556}})"},
        {R"({"fn":"IsNumericText","args":["0.1"],"locale":"en-US"})", R"({"ok":{"vt":"BOOL","v":true}})"},
        {R"({"fn":"Like","args":["7","[0-5!]"]})", R"({"ok":{"vt":"BOOL","v":false}})"},
        {R"({"fn":"Like","args":["!","[0-5!]"]})", R"({"ok":{"vt":"BOOL","v":true}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Compares text, not parsed JSON, so key order and number form count too: a whole R8 is
        // written 3.0, and a currency is a string with four decimals.
        EXPECT_EQ(answer_services_request(c.request), c.answer);
    }
}

TEST(ServicesCommand, MalformedRequestsGetErrorAnswers)
{
    // Number 438 stands for an unknown function and 450 for a wrong argument count; the other rows
    // expect 5. The request is a std::string because one row is built from 60000 nested brackets,
    // which must give an error answer and not exhaust the stack. Day 2958466 is one past 31
    // December 9999, so Year refuses it, although VariantCompare accepts it in the table above.
    struct Case {
        std::string request;
        int number;
    } const cases[] = {
        {"garbage", 5},
        {R"({"fn":"CDbl","args":)" + std::string(60000, '[') + std::string(60000, ']') + "}", 5},
        {R"({"fn":"CDbl","args":[1e999]})", 5},
        {R"([1,2])", 5},
        {R"({"args":[]})", 5},
        {R"({"fn":"Nope","args":[]})", 438},
        {R"({"fn":"Sqr","args":[]})", 450},
        {R"({"fn":"Sqr","args":[1,2]})", 450},
        {R"({"fn":"Sqr","args":5})", 5},
        {R"({"fn":"Sqr","args":[{"vt":"XX"}]})", 5},
        {R"({"fn":"Sqr","args":[4],"today":"monday"})", 5},
        {R"({"fn":"Sqr","args":[4],"locale":7})", 5},
        {R"({"fn":"Year","args":[{"vt":"DATE","v":2958466}]})", 5},
        {R"({"fn":"VariantCompare","args":[{"vt":"DATE","v":"x"},1]})", 5},
    };
    for (const auto& c : cases) {
        // Cut to 80 characters, as the nested request is over 120000 long.
        SCOPED_TRACE(c.request.substr(0, 80));
        const auto answer = nlohmann::json::parse(answer_services_request(c.request));
        // An assertion that stops the test, because the lines below index into "error" and need it
        // to exist.
        ASSERT_TRUE(answer.contains("error"));
        EXPECT_EQ(answer["error"]["number"], c.number);
        EXPECT_TRUE(answer["error"]["description"].is_string());
    }
}

TEST(ServicesCommand, ServesEveryLineUntilTheEndOfInput)
{
    // Four lines but three answers: the blank line gets none, the bad line gets an error, and the
    // last is still read correctly with its carriage return.
    std::istringstream in("{\"fn\":\"Sqr\",\"args\":[4]}\nnot json\n\n{\"fn\":\"Sqr\",\"args\":[16]}\r\n");
    std::ostringstream out;
    // The status is 0 even though one request failed, since errors are reported in the answers.
    EXPECT_EQ(run_services(in, out), 0);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> answers;
    while (std::getline(lines, line))
        answers.push_back(line);
    // Stops here on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], R"({"ok":{"vt":"R8","v":2.0}})");
    EXPECT_NE(answers[1].find("\"error\""), std::string::npos);
    EXPECT_EQ(answers[2], R"({"ok":{"vt":"R8","v":4.0}})");
}

}  // namespace
}  // namespace taviform
