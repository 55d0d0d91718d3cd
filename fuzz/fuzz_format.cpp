// Fuzzes the format function with every kind of value and any format text: it either answers
// or fails with an Automation error, never anything else.
#include <cmath>

#include "common/automation_error.h"
#include "common/format.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace taviform;
    fuzz::Input input(data, size);
    const Locale& locale = input.locale();
    const uint8_t kind = input.byte();
    double number = 0;
    for (int i = 0; i < 8; ++i)
        reinterpret_cast<uint8_t*>(&number)[i] = input.byte();
    Variant value;
    switch (kind % 7) {
    case 0: value = Variant(number); break;
    case 1: value = Variant(static_cast<float>(number)); break;
    case 2: value = Variant(Date{std::fmod(number, 3e6)}); break;
    case 3: value = Variant(static_cast<int32_t>(kind) * 1000 - 70000); break;
    case 4: value = Variant(Currency::from_units(static_cast<int64_t>(kind) * 987654321)); break;
    case 5: value = Variant::null(); break;
    default: value = Variant(input.text()); break;
    }
    try {
        (void)FormatText(value, input.text(), locale);
    } catch (const AutomationError&) {
    }
    return 0;
}
