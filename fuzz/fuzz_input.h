// Turns fuzzer bytes into the texts and choices the fuzz targets feed the services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/locale.h"
#include "common/text.h"

namespace taviform::fuzz {

// Reads a fuzz input front to back: single bytes for choices, then UTF-8 texts split at NUL.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

    uint8_t byte()
    {
        if (m_rest.empty())
            return 0;
        const auto b = static_cast<uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }

    Text text()
    {
        const size_t end = m_rest.find('\0');
        const std::string_view part = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return to_text(part);
    }

    const Locale& locale()
    {
        static const Locale locales[] = {locale_named("en-US"), locale_named("de-DE"), locale_named("fr-FR"),
                                         locale_named("en-GB"), locale_named("ja-JP")};
        return locales[byte() % 5];
    }

private:
    std::string_view m_rest;
};

}  // namespace taviform::fuzz
