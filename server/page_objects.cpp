// The page objects.
#include "server/page_objects.h"

#include "server/type_library.h"

namespace taviform::server {

PageObject::PageObject(size_t dual_index)
    : DispatchObject(taviform_type_library()->type_info(dual_index), {})
{
}

}  // namespace taviform::server
