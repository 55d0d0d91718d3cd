// Type information: the type, function and library attributes of the public header's layouts
// (types.h), checked at their 64-bit sizes.
#pragma once

#include "platform/com/types.h"

namespace taviform::com {

inline constexpr MEMBERID MEMBERID_NIL = -1;

static_assert(sizeof(TYPEDESC) == 16);
static_assert(sizeof(ELEMDESC) == 32);
static_assert(sizeof(FUNCDESC) == 88);
static_assert(offsetof(FUNCDESC, elemdescFunc) == 48);
static_assert(sizeof(TYPEATTR) == 96);
static_assert(offsetof(TYPEATTR, tdescAlias) == 64);
static_assert(sizeof(TLIBATTR) == 32);

}  // namespace taviform::com
