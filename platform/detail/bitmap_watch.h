#pragma once
// Interest in a bitmap's changes, for work of the library that still refers to
// the bitmap's pixels or palette (a picture that converts it later). Internal to
// the library.

#include "platform/bitmap.h"

namespace vcl_detail {

// Told before a bitmap's pixels, size, format or palette change and before it
// is destroyed, so that work that still refers to the bitmap can finish first.
class BitmapObserver {
public:
    virtual void BitmapChanging(const TBitmap& bitmap) = 0;

protected:
    ~BitmapObserver() = default;
};

// Registers and removes observers; an observer is told at most once per change.
class BitmapWatch {
public:
    static void Watch(const TBitmap& bitmap, BitmapObserver* observer) { bitmap.Watch(observer); }
    static void Unwatch(const TBitmap& bitmap, BitmapObserver* observer) { bitmap.Unwatch(observer); }
};

}  // namespace vcl_detail
