#pragma once
// What the picture offers beyond Run and Stop: a context menu with "Save Picture
// As…", "Copy Picture", "Clear Picture", "Sweep Rate", "Persistence" and
// "Palette", every entry with an access key, and the keys Ctrl+S, Ctrl+C and
// Delete, which the menu shows beside their entries. All of them work whether or
// not sweeps run; run from the sweep loop's message pump, they hold the loop
// until they return (a dialog for as long as it is open).

class TForm1;

// Gives the picture its context menu and the window its keys; the form owns them.
void AddPictureCommands(TForm1& form);

// Ctrl+S: asks for a name in the save dialog, proposing
// varnello-YYYYMMDD-HHMMSS.png in the pictures folder, and writes bitmap 0
// through its palette there as PNG. A failure is shown in a message box; it
// leaves no file behind, and a file that was there stays as it was.
void SavePictureAs(TForm1& form);

// Ctrl+C: bitmap 0 through its palette on the clipboard, as an image.
void CopyPicture(TForm1& form);

// Delete: bitmap 0 emptied to the grid alone and painted at once. Sweeps that
// run go on from the empty picture; their count, and with it the rhythm of
// their fades, goes on as it was.
void ClearPicture(TForm1& form);
