#pragma once
// The main window: the picture xmg and the Run and Stop buttons, built from
// the stored form description in form1_description.cpp.

#include "platform/vcl.h"
#include "ximage3/ximage3.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    // Published fields, made from the form description.
    TXImage3* xmg = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    // Published handlers, bound by name from the form description.
    void FormCreate(TObject* sender);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
};

// The one main window, created by the program entry.
extern TForm1* Form1;
