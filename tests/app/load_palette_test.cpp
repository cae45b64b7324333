// LoadPalette through the real open dialog, answered through its own widgets.

#include <QFile>
#include <QListView>

#include "support/gui_test.h"
#include "ximage3/ximage3.h"

namespace {

using namespace gui_test;

class LoadPalette : public GuiTest {
protected:
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray Bytes(int size, char value) { return QByteArray(size, value); }

    // Shows the dialog through LoadPalette; answer runs on it once it is up.
    DialogSeen Load(TXImage3& image, const std::function<void(QFileDialog*)>& answer)
    {
        DialogSeen seen;
        auto done = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            seen = Inspect(dialog);
            answer(dialog);
        });
        image.LoadPalette();
        EXPECT_TRUE(*done) << "the dialog did not come up";
        return seen;
    }
};

TEST_F(LoadPalette, DialogShowsTitleFilterAndProposedName)
{
    ForceCurrentDirectory = true;
    TXImage3 image(nullptr);
    const DialogSeen empty = Load(image, Cancel);
    EXPECT_EQ(empty.title, "Open Palette File");
    EXPECT_EQ(empty.filter, "Palette files (*.pal)");
    EXPECT_EQ(empty.fileName, "color1.pal");
    EXPECT_EQ(empty.directory, DirPath());
    EXPECT_FALSE(empty.fileMustExist);

    image.PalFile = "vpdp.pal";
    EXPECT_EQ(Load(image, Cancel).fileName, "vpdp.pal");
}

TEST_F(LoadPalette, FilterShowsPalFilesInAnyLetterCase)
{
    ForceCurrentDirectory = true;
    WriteFile("lower.pal", Bytes(1024, 1));
    WriteFile("UPPER.PAL", Bytes(1024, 2));
    WriteFile("other.txt", Bytes(10, 3));
    TXImage3 image(nullptr);
    QStringList shown;
    Load(image, [&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* model = view->model();
        EXPECT_TRUE(WaitFor("the dialog lists the two palette files",
                            [&] { return model->rowCount(view->rootIndex()) >= 2; }));
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            if (model->flags(index) & Qt::ItemIsEnabled)
                shown << index.data().toString();
        }
        Cancel(dialog);
    });
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"UPPER.PAL", "lower.pal"}));
}

// A good file is loaded: all its bytes in Pal, its full path in PalFile. What
// the reader does with other files is checked in palette_file_test.cpp, and
// what a user who picks a bad one sees, in tests/faults.
TEST_F(LoadPalette, AcceptedFileFillsPalAndPalFileTakesTheFullPath)
{
    ForceCurrentDirectory = true;
    QByteArray bytes(1024, 0);
    for (int j = 0; j < 1024; ++j)
        bytes[j] = char(j * 7 + 3);
    WriteFile("mine.pal", bytes);
    TXImage3 image(nullptr);
    image.PalFile = "vpdp.pal";
    image.Pal.fill(0x11);
    Load(image, [](QFileDialog* d) { TypeAndAccept(d, "mine.pal"); });
    EXPECT_EQ(QString::fromStdString(image.PalFile), Path("mine.pal"));
    for (int j = 0; j < 1024; ++j)
        ASSERT_EQ(image.Pal[j], static_cast<std::uint8_t>(bytes[j])) << "byte " << j;

    // The next call proposes the name accepted last.
    EXPECT_EQ(Load(image, Cancel).fileName, "mine.pal");
}

TEST_F(LoadPalette, CancelChangesNothing)
{
    ForceCurrentDirectory = true;
    WriteFile("vpdp.pal", Bytes(1024, 5));
    TXImage3 image(nullptr);
    image.PalFile = "vpdp.pal";
    image.Pal.fill(0x11);
    Load(image, Cancel);
    EXPECT_EQ(image.PalFile, "vpdp.pal");
    for (std::uint8_t b : image.Pal)
        ASSERT_EQ(b, 0x11);
}

// Without the program-wide switch the dialog does not open on the current
// directory.
TEST_F(LoadPalette, StartDirectoryFollowsTheSwitch)
{
    ForceCurrentDirectory = false;
    TXImage3 image(nullptr);
    EXPECT_NE(Load(image, Cancel).directory, DirPath());
    ForceCurrentDirectory = true;
    EXPECT_EQ(Load(image, Cancel).directory, DirPath());
}

}  // namespace
