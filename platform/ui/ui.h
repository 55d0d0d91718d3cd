// The whole toolkit in one include.
#pragma once

#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/list_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint.h"
#include "platform/ui/simulate.h"
#include "platform/ui/snapshot.h"
#include "platform/ui/static_widgets.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/types.h"
#include "platform/ui/widget.h"
