#pragma once
// A stored form description: the form's properties and its child controls as
// data, applied by TForm::InitComponent. Fields and handlers are named here and
// found in the form's binding tables (form_bindings.h).

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/color.h"

enum TPosition { poDesigned, poDesktopCenter };
enum TFormBorderStyle { bsSingle, bsSizeable };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

struct TFontDescription {
    std::string_view Name;
    int Height;
    std::uint8_t Charset;
    TColor Color;
};

// One child control of a stored form: made in table order.
struct TControlDescription {
    std::string_view Name;
    std::string_view ClassName;
    int Left, Top, Width, Height;
    std::string_view Caption;  // empty: none
    int TabOrder;              // negative: not in the tab order
    std::string_view OnClick;  // empty: none
};

// A stored form: its properties and its child controls. Handlers and fields
// are named here and found in the form's binding tables.
struct TFormDescription {
    std::string_view Caption;
    int ClientWidth, ClientHeight;
    int Left, Top;  // used only with poDesigned
    TPosition Position;
    TFormBorderStyle BorderStyle;
    TBorderIcons BorderIcons;
    TColor Color;
    TFontDescription Font;
    int PixelsPerInch, TextHeight;  // the resolution the layout was made for
    bool OldCreateOrder;            // false: OnCreate runs after construction
    std::string_view OnCreate;
    std::string_view OnClose;
    std::span<const TControlDescription> Controls;
};
