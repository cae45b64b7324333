#pragma once
// The picture without the mouse: its name and description for assistive
// technology, and the keys that open its context menu.

class TForm1;

// Start-up: the picture is named "Persistence picture", with a sentence on
// what it shows; the Menu key and Shift+F10 open its context menu whenever the
// window is active, whichever control has the focus (as the right button does
// over the picture).
void AddPictureAccess(TForm1& form);

// Opens the picture's context menu from the keyboard: at the pointer while it
// is over the picture, otherwise with its top-left corner at the picture's centre.
void OpenPictureMenu(TForm1& form);
