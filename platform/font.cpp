/*
 * Holds a font as a LOGFONT handle that is replaced, not edited: a setter copies the record,
 * changes one field and has Rebuild make a new handle.
 */
#include "platform/font.h"

#include <cstring>
#include <utility>

namespace {
LOGFONT DefaultFontRecord()
{
    LOGFONT record{};
    record.lfHeight = -11;
    record.lfWeight = FW_NORMAL;
    record.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(record.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return record;
}
}  // namespace

TFont::TFont() : handle_(CreateFontIndirect(DefaultFontRecord())) {}

TFont::TFont(const TFont& other) : Color(other.Color), handle_(CreateFontIndirect(other.handle_.Record())) {}

TFont& TFont::operator=(const TFont& other)
{
    if (this != &other) {
        Color = other.Color;
        Rebuild(other.handle_.Record());
    }
    return *this;
}

AnsiString TFont::Name() const
{
    const LOGFONT& r = handle_.Record();
    return AnsiString(r.lfFaceName, strnlen(r.lfFaceName, LF_FACESIZE));
}

void TFont::SetName(const AnsiString& name)
{
    LOGFONT record = handle_.Record();
    // Clearing the whole field and copying at most LF_FACESIZE - 1 characters keeps a terminator
    // at the end; a longer name is cut.
    std::memset(record.lfFaceName, 0, LF_FACESIZE);
    std::strncpy(record.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    Rebuild(record);
}

int TFont::Height() const
{
    return handle_.Record().lfHeight;
}

void TFont::SetHeight(int height)
{
    LOGFONT record = handle_.Record();
    record.lfHeight = height;
    Rebuild(record);
}

void TFont::SetHandle(HFONT handle)
{
    // A null handle is ignored and the font keeps the one it has, so the getters still have a
    // record to read.
    if (handle)
        handle_ = std::move(handle);
}

void TFont::Rebuild(const LOGFONT& record)
{
    handle_ = CreateFontIndirect(record);
}
