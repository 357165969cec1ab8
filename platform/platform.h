#pragma once

// What the window's handlers use of the platform: the numeric texts, the
// notice, the controls with their Click and Change, Validate with its cancel
// flag, and the window's Load, Unload and the end of the program.

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/notice.h"
#include "platform/numeric.h"
