#pragma once

// What the window's handlers use of the platform: the numeric texts, the
// notice, the controls with their Click and Change, Validate with its cancel
// flag, and the window's Load, Unload and the end of the program.

#include "platform/application.h"
#include "platform/choicebox.h"
#include "platform/commandbutton.h"
#include "platform/entrylimit.h"
#include "platform/form.h"
#include "platform/notice.h"
#include "platform/numeric.h"
#include "platform/picturebox.h"
#include "platform/resultbox.h"
