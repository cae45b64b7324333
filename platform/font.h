#pragma once
// Fonts.

#include "platform/color.h"
#include "platform/gdi.h"
#include "platform/system.h"

// A font: a face, a size and a colour, held as a LOGFONT handle that the font
// owns. Copies duplicate the handle.
class TFont {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    AnsiString Name() const;
    void SetName(const AnsiString& name);
    // Negative: character height in pixels; positive: cell height.
    int Height() const;
    void SetHeight(int height);

    // The current handle; valid until the font changes.
    const HFONT& Handle() const { return handle_; }
    // Takes ownership of a handle that the caller made; the font releases it
    // when it is replaced or destroyed.
    void SetHandle(HFONT handle);

    TColor Color = clWindowText;

private:
    void Rebuild(const LOGFONT& record);
    HFONT handle_;
};
