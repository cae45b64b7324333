#pragma once
// The toolkit widget behind a control. Internal to the library; tests reach it
// through platform/testing.h.

#include <QWidget>

#include "platform/controls.h"

namespace vcl_detail {

// A widget handed to a control's constructor; the control owns it from then on.
struct NativeWidget {
    QWidget* widget;
};

struct ControlAccess {
    // Null once the widget is gone (deleted with a parent widget that died first).
    static QWidget* Widget(const TControl& control);
};

inline QWidget* WidgetOf(const TControl& control)
{
    return ControlAccess::Widget(control);
}

}  // namespace vcl_detail
