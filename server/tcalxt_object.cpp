// The calendar as an object of the module: its member table bound, and its events raised.
#include "server/tcalxt_object.h"

#include "server/guids.h"

namespace taviform::server {

using namespace com;

TCalXTObject::TCalXTObject()
    : ControlObject({CLSID_TCalXT, type_index::_TCalXT, type_index::__TCalXT, {}}, calls_of(tcalxt_table.members()))
{
    control().advise(this);
}

TCalXTObject::~TCalXTObject()
{
    control().unadvise(this);
}

}  // namespace taviform::server
