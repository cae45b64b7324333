// The stored form of the main window: properties, child controls, and the
// tables that tie the names used there to TForm1's fields and handlers.

#include <array>

#include "app/window/form1.h"

namespace {

constexpr std::array<TControlDescription, 3> kControls{{
    // Name       Class       Left Top  Width Height Caption  TabOrder OnClick
    {"xmg", "TXImage3", 24, 16, 105, 105, "", -1, ""},
    {"Button1", "TButton", 184, 456, 75, 25, "&Run", 0, "Button1Click"},
    {"Button2", "TButton", 448, 456, 75, 25, "&Stop", 1, "Button2Click"},
}};

constexpr TFormDescription kForm1{
    .Caption = "Varnello",
    .ClientWidth = 688,
    .ClientHeight = 496,
    .Left = 192,
    .Top = 107,
    .Position = poDesktopCenter,
    .BorderStyle = bsSingle,
    .BorderIcons = biSystemMenu | biMinimize,
    .Color = clBtnFace,
    .Font = {.Name = "MS Sans Serif", .Height = -11, .Charset = DEFAULT_CHARSET, .Color = clWindowText},
    .PixelsPerInch = 96,
    .TextHeight = 13,
    .OldCreateOrder = false,
    .OnCreate = "FormCreate",
    .OnClose = "FormClose",
    .Controls = kControls,
};

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    const std::array fields{
        Field("xmg", &TForm1::xmg),
        Field("Button1", &TForm1::Button1),
        Field("Button2", &TForm1::Button2),
    };
    const std::array methods{
        Method("FormCreate", &TForm1::FormCreate),
        Method("Button1Click", &TForm1::Button1Click),
        Method("Button2Click", &TForm1::Button2Click),
        Method("FormClose", &TForm1::FormClose),
    };
    InitComponent(kForm1, fields, methods);
}
