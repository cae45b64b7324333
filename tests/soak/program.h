#pragma once
// The program started inside a test process the way its entry starts it: the
// application object, Form1 created from its form description (start-up shows the
// real palette dialog, answered here with the given file), then the window shown.
// One per process: the application object and Form1 are program-wide.

#include <QString>

#include <memory>

#include "raster/types.h"

class QAbstractButton;
class QWidget;
class TApplication;
namespace test_support {
class ModalWatchdog;
}

namespace drive {

class Program {
public:
    // Starts the program, answering its palette dialog with `paletteFile`.
    explicit Program(const QString& paletteFile);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QWidget* window() const;
    QAbstractButton* run() const;
    QAbstractButton* stop() const;
    // Bitmap 0, the persistence picture, through its row table.
    raster::RowTable picture() const;

private:
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<test_support::ModalWatchdog> watchdog_;  // ends a dialog left open
};

// A palette file for tests: 256 grey entries, written once into the temporary
// folder; its path.
QString GreyPaletteFile();

}  // namespace drive
