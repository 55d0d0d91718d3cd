// Clipboard: where cut and copied text waits to be pasted, a service of the toolkit's environment.
#pragma once

#include "common/text.h"

namespace taviform {

// A display with a system clipboard gives one of its own; tests and scripted hosts keep the text
// in memory, so what one box copies another pastes within the same application.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual Text text() const = 0;
    virtual void set_text(TextView text) = 0;
};

class MemoryClipboard final : public Clipboard {
public:
    Text text() const override { return m_text; }
    void set_text(TextView text) override { m_text = Text(text); }

private:
    Text m_text;
};

}  // namespace taviform
