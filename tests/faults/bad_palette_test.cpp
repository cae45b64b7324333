// Bad palette files through the real dialog: LoadPalette of an image component shows
// the file-open dialog, the name is typed into it as a user would, and the result is
// checked byte for byte: the file's first min(length, 1024) bytes in Pal, the rest
// of Pal as it was, PalFile the chosen name, and no message box at any point.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "drive.h"
#include "support/case_name.h"
#include "support/file_dialog.h"
#include "platform/vcl.h"
#include "ximage3/palette_file.h"
#include "ximage3/ximage3.h"

namespace {

// Counts message boxes as they are shown, and closes them so that a test that
// provokes one fails instead of waiting for a user.
class MessageBoxWatch : public QObject {
public:
    MessageBoxWatch() { qApp->installEventFilter(this); }
    ~MessageBoxWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(object)) {
                ++shown;
                QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

QByteArray Pattern(qsizetype length, int seed)
{
    QByteArray bytes(length, '\0');
    for (qsizetype i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

AnsiString Ansi(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

enum class Outcome {
    Read,       // accepted; Pal takes the expected bytes
    Unopened,   // accepted; the file cannot be read, Pal unchanged
    Cancelled,  // the dialog does not accept the name; PalFile and Pal unchanged
};

// What stands at the typed name.
enum class Kind {
    File,          // a file of `length` bytes
    SparseFile,    // `length` bytes, then a hole up to 100 MB
    Folder,        // a folder
    Nothing,       // nothing at all
    LinkToFile,    // a symbolic link to a file of `length` bytes
    DanglingLink,  // a symbolic link to nothing
};

// One input typed into the dialog. A file's bytes are Pattern(length, seed), of
// which the reader keeps the first 1024. What the reader does with files of every
// length is checked in palette_file_test.cpp; these are the inputs whose way
// through the dialog and LoadPalette to the user is the question here.
struct BadInput {
    const char* name;
    Kind kind;
    const char* fileName;  // UTF-8
    qsizetype length;
    int seed;
    Outcome outcome;
};

// Names the case in test listings.
void PrintTo(const BadInput& input, std::ostream* os)
{
    *os << input.name;
}

const BadInput kBadInputs[] = {
    {"a folder", Kind::Folder, "folder.pal", 0, 0, Outcome::Cancelled},
    {"a name that does not exist", Kind::Nothing, "missing.pal", 0, 0, Outcome::Unopened},
    {"spaces and non-ASCII in the name", Kind::File, "my pal\xC3\xA9tte \xE8\x89\xB2 \xC3\xBC.pal", 1024, 5,
     Outcome::Read},
    {"symbolic link to a file", Kind::LinkToFile, "link.pal", 1024, 6, Outcome::Read},
    {"dangling symbolic link", Kind::DanglingLink, "dangling.pal", 0, 0, Outcome::Unopened},
    // Not first: the dialog's first showing takes memory of its own, which would be
    // counted against the reading of this file.
    {"100 MB file (sparse)", Kind::SparseFile, "huge.pal", 4096, 4, Outcome::Read},
};

// Makes the input in dir; returns the path to type and sets content to the bytes
// a reader of it gets.
QString Make(const BadInput& input, const QDir& dir, QByteArray& content)
{
    QString path = dir.filePath(QString::fromUtf8(input.fileName));
    content = input.kind == Kind::Folder || input.kind == Kind::Nothing || input.kind == Kind::DanglingLink
                  ? QByteArray()
                  : Pattern(input.length, input.seed);
    switch (input.kind) {
    case Kind::File:
        WriteFile(path, content);
        break;
    case Kind::SparseFile:
        WriteFile(path, content);
        EXPECT_EQ(truncate(QFile::encodeName(path).constData(), 100LL * 1024 * 1024), 0);
        break;
    case Kind::Folder:
        EXPECT_TRUE(dir.mkdir(QString::fromUtf8(input.fileName)));
        break;
    case Kind::Nothing:
        break;
    case Kind::LinkToFile:
        WriteFile(dir.filePath("target.pal"), content);
        EXPECT_TRUE(QFile::link(dir.filePath("target.pal"), path));
        break;
    case Kind::DanglingLink:
        EXPECT_TRUE(QFile::link(dir.filePath("gone.pal"), path));
        break;
    }
    return path;
}

class BadPalette : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadPalette, GivesTheDocumentedResultWithoutAMessage)
{
    const BadInput& input = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray content;
    const QString typed = Make(input, QDir(dir.path()), content);

    TXImage3 image(nullptr);
    for (std::size_t j = 0; j < image.Pal.size(); ++j)
        image.Pal[j] = static_cast<std::uint8_t>(j * 7 + 200);
    const PaletteSource before = image.Pal;
    image.PalFile = "earlier.pal";

    MessageBoxWatch boxes;
    const std::size_t residentBefore = drive::ResidentBytes();
    const std::uint64_t readBefore = drive::BytesRead();
    const auto answer = test_support::AnswerNextFileDialog(typed);
    QElapsedTimer clock;
    clock.start();
    image.LoadPalette();
    const qint64 elapsed = clock.elapsed();
    const std::uint64_t bytesRead = drive::BytesRead() - readBefore;
    const std::size_t residentAfter = drive::ResidentBytes();

    ASSERT_TRUE(answer->seen) << "no file dialog: " << answer->problem.toStdString();
    EXPECT_EQ(answer->problem.toStdString(), "");
    EXPECT_EQ(answer->title.toStdString(), "Open Palette File");
    EXPECT_EQ(answer->cancelled, input.outcome == Outcome::Cancelled);
    EXPECT_EQ(boxes.shown, 0) << "a message box was shown";

    if (input.outcome == Outcome::Cancelled) {
        EXPECT_EQ(image.PalFile, "earlier.pal");
    } else {
        EXPECT_EQ(image.PalFile, Ansi(typed)) << "PalFile is the chosen name, as a full path";
    }
    const std::size_t read =
        input.outcome == Outcome::Read ? std::min<std::size_t>(content.size(), kPaletteBytes) : 0;
    for (std::size_t j = 0; j < kPaletteBytes; ++j) {
        const std::uint8_t expected =
            j < read ? static_cast<std::uint8_t>(content[static_cast<qsizetype>(j)]) : before[j];
        if (image.Pal[j] != expected) {
            ADD_FAILURE() << "Pal[" << j << "] = " << int{image.Pal[j]} << ", expected " << int{expected};
            break;
        }
    }
    // Reading stops at byte 1024: whatever the stream buffers, nowhere near the
    // file's 100 MB are read or held (the dialog's own listing reads a little too,
    // and its first showing takes memory of its own, more so under sanitizers).
    EXPECT_LT(bytesRead, 4u * 1024 * 1024) << "read " << bytesRead << " bytes";
    if (content.size() > static_cast<qsizetype>(kPaletteBytes) * 2) {
        EXPECT_LT(residentAfter, residentBefore + 48u * 1024 * 1024);
    }
    std::printf("bad palette input '%s': %llu bytes read, %lld ms, resident %+.1f MB\n", input.name,
                static_cast<unsigned long long>(bytesRead), static_cast<long long>(elapsed),
                (static_cast<double>(residentAfter) - static_cast<double>(residentBefore)) /
                    (1024.0 * 1024.0));
    std::printf("RELIABILITY bad_palette_case %s\n", input.name);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadPalette, ::testing::ValuesIn(kBadInputs), test_support::CaseName());

}  // namespace
