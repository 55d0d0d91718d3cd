// A program outside whose own C++ has a name the library's core also has (the toolkit's
// taviform::Form) and exports it: the core's calls of its own functions stay its own, so closing
// a form of the container runs the toolkit's destructor and not the program's.
#include <cstdlib>

#include "taviform/form.h"

namespace taviform {
struct Form {
    ~Form();
};
}  // namespace taviform

taviform::Form::~Form()
{
    std::abort();
}

int main()
{
    TaviformForm* form = nullptr;
    if (taviform_form_new(u"Form1", &form) != S_OK)
        return EXIT_FAILURE;
    taviform_form_close(form);
    return EXIT_SUCCESS;
}
