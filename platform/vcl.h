#pragma once
// The component library: everything the program and the image component use.

#include "platform/classes.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/gdi.h"
#include "platform/font.h"
#include "platform/form.h"
#include "platform/form_bindings.h"
#include "platform/form_description.h"
#include "platform/system.h"
