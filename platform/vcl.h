#pragma once
// The component library: everything the program and the image component use.

#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "platform/system.h"
