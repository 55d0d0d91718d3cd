// ControlArray: a row of like widgets sharing a name, told apart by their index.
#pragma once

#include "common/automation_error.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/widget.h"

namespace taviform {

// CdateC(0) ... CdateC(41): each element is named like the array and carries its index, which the
// array's handlers receive. Elements are created with consecutive indices from `first`.
template<typename W>
class ControlArray {
public:
    // "Control array element doesn't exist".
    static constexpr int32_t missing_element_error = 340;

    ControlArray(Widget* parent, const std::string& name, int16_t count, int16_t first = 0)
    {
        for (int16_t i = 0; i < count; ++i)
            m_elements.push_back(std::make_unique<W>(parent, name, static_cast<int16_t>(first + i)));
    }

    // The element with that index (the widget's own index, not the position).
    W& operator()(int16_t index)
    {
        for (auto& element : m_elements)
            if (element->index() == index)
                return *element;
        raise_error(missing_element_error);
    }
    const W& operator()(int16_t index) const { return const_cast<ControlArray&>(*this)(index); }
    size_t size() const { return m_elements.size(); }

    // Wires one handler for every element: each element's event calls it with its index.
    void on_click(const std::function<void(int16_t)>& handler) { wire(&Widget::on_click, handler); }
    void on_dbl_click(const std::function<void(int16_t)>& handler) { wire(&Widget::on_dbl_click, handler); }

    template<typename F>
    void for_each(F&& f)
    {
        for (auto& element : m_elements)
            f(*element);
    }

private:
    void wire(Handler Widget::*event, const std::function<void(int16_t)>& handler)
    {
        for (auto& element : m_elements) {
            int16_t index = element->index();
            (*element).*event = [handler, index] { handler(index); };
        }
    }

    std::vector<std::unique_ptr<W>> m_elements;
};

}  // namespace taviform
