/*
 * Tests drive mapping and the file and folder access built on it. DriveMap makes C: the home
 * folder and D: a given root, then gives E: onward to removable-media mount points from a
 * mounts-table text, in sorted order, up to Z:. DiskFileAccess and DiskFolderAccess resolve drive
 * paths through the map, name by name, ignoring case. They keep the raw bytes of names, and they
 * raise an error number that shows which part is missing. The later tests check that storedPath
 * produces a path that still names the same file after passing through a line of the program's
 * files. They also check that a name no line can hold is refused.
 */
#include "DiskBytes.h"
#include "RaisedError.h"
#include "platform/files/DiskFileAccess.h"
#include "platform/files/DiskFolderAccess.h"
#include "platform/files/DriveMap.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/StoredNames.h"
#include "platform/runtime/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {


TEST(DriveMap, HomeIsCRootIsDAndRemovableMediaFollowInSortedOrder)
{
    // The fields are device, mount point and type, and \040 encodes a space. Only the three mount
    // points below /srv with a media folder in their path become drives: the root, /proc, /srv/mnt
    // and /srv/boot do not, and the camera, listed twice, gets one drive. Sorted by path, camera,
    // stick and Zip Disk become E:, F: and G:.
    const QByteArray mounts = "/dev/sda1 / ext4 rw 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "/dev/sdc1 /srv/mnt/media/stick vfat rw 0 0\n"
                              "/dev/sdb1 /srv/run/media/ann/Zip\\040Disk vfat rw 0 0\n"
                              "/dev/sdd1 /srv/media/camera vfat rw 0 0\n"
                              "/dev/sde1 /srv/mnt ext4 rw 0 0\n"
                              "/dev/sdf1 /srv/boot ext4 rw 0 0\n"
                              "/dev/sdd1 /srv/media/camera vfat rw 0 0\n";
    const DriveMap drives("/home/ann", "/srv", mounts);

    // Drive names are given in lower case.
    EXPECT_EQ(drives.driveNames(), (QStringList{"c:", "d:", "e:", "f:", "g:"}));
    EXPECT_EQ(drives.rootOf('C'), QByteArray("/home/ann"));
    EXPECT_EQ(drives.rootOf('d'), QByteArray("/srv"));
    EXPECT_EQ(drives.rootOf('E'), QByteArray("/srv/media/camera"));
    EXPECT_EQ(drives.rootOf('F'), QByteArray("/srv/mnt/media/stick"));
    EXPECT_EQ(drives.rootOf('G'), QByteArray("/srv/run/media/ann/Zip Disk"));
    // rootOf accepts either case. A is below C and H is past the last drive, and both raise
    // DeviceUnavailable.
    EXPECT_EQ(raisedErrorNumber([&] { drives.rootOf('H'); }), ErrorNumber::DeviceUnavailable);
    EXPECT_EQ(raisedErrorNumber([&] { drives.rootOf('A'); }), ErrorNumber::DeviceUnavailable);
}

TEST(DriveMap, LettersEndAtZ)
{
    QByteArray mounts;
    // Names m100 to m129 all have three digits, so sorted order is numeric order.
    for (int i = 0; i < 30; ++i)
        mounts += "/dev/x /media/m" + QByteArray::number(100 + i) + " vfat rw 0 0\n";
    const DriveMap drives("/home/ann", "/", mounts);
    // C: to Z: is 24 letters, so six of the thirty mounts get no drive.
    EXPECT_EQ(drives.driveNames().size(), 24);
    EXPECT_EQ(drives.driveNames().last(), QStringLiteral("z:"));
}

// Names written by an older system in single bytes are not UTF-8: no text decoding gives
// them back, so the drives keep the bytes the system names their folders by.
TEST(DriveMap, DriveFoldersKeepTheBytesOfTheirNames)
{
    const QByteArray realHome = qgetenv("HOME");
    // Bytes that are not valid UTF-8.
    qputenv("HOME", "/home/\xe9l\xe8ve");
    const QByteArray home = DriveMap::ofThisMachine().rootOf('C');
    // HOME is restored before the check, so a failing check cannot leave it changed.
    qputenv("HOME", realHome);
    EXPECT_EQ(home, QByteArray("/home/\xe9l\xe8ve"));

    // The octal escape \351 must give the same byte as the raw one, and \040 must give a space.
    const DriveMap drives("/home/ann", "/srv",
                          "/dev/sdb1 /srv/media/cl\xe9 vfat rw 0 0\n"
                          "/dev/sdc1 /srv/media/cl\\351\\0402 vfat rw 0 0\n");
    EXPECT_EQ(drives.rootOf('E'), QByteArray("/srv/media/cl\xe9"));
    EXPECT_EQ(drives.rootOf('F'), QByteArray("/srv/media/cl\xe9 2"));
}

TEST(DriveMap, ADriveWhoseFolderIsNamedInSingleBytesHoldsItsFiles)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // A home folder whose name is raw non-UTF-8 bytes, made with mkdir so no text encoding is
    // involved.
    const QByteArray home = QFile::encodeName(tree.path()) + "/h\xe9";
    ASSERT_EQ(::mkdir(home.constData(), 0700), 0);
    ASSERT_TRUE(writeNativeBytes(home + "/Morse.txt", "dit dah\r\n"));
    // C: and D: both point at this folder, and there are no mounts.
    const DriveMap drives(home, home, {});
    DiskFileAccess files(home, drives);
    DiskFolderAccess folders(drives);

    EXPECT_EQ(folders.fileNames("C:\\"), QStringList{"Morse.txt"});
    // Listing, case-insensitive opening and nativePath all keep the folder's raw bytes.
    EXPECT_EQ(files.openForReading("C:\\MORSE.TXT")->readLine(), QStringLiteral("dit dah"));
    EXPECT_EQ(files.nativePath("C:\\MORSE.TXT"), home + "/Morse.txt");
}

// C: and D: on a temporary tree whose names mix upper and lower case.
class DrivePathTest : public ::testing::Test {
protected:
    // home becomes C:, root becomes D:, and work is the working folder. The .hidden folder and the
    // .notes file are there so that listings can be seen to leave hidden entries out.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(tree.path()).mkpath("home/Texts/Old"));
        ASSERT_TRUE(QDir(tree.path()).mkpath("home/.hidden"));
        ASSERT_TRUE(QDir(tree.path()).mkpath("root/media"));
        ASSERT_TRUE(QDir(tree.path()).mkpath("work"));
        put("home/Texts/Morse.txt", "dit dah\r\n");
        put("home/Texts/alpha.TXT", "");
        put("home/Texts/.notes", "");
        put("home/A.TXT", "root file\r\n");
    }

    void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(tree.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file whose name is given as the bytes it has on disk, below the tree.
    void putNative(const QByteArray& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeNativeBytes(QFile::encodeName(tree.path()) + '/' + path, bytes)) << path.constData();
    }

    // Fails the test by throwing if the file cannot be opened.
    QString readFirstLine(const QString& name) { return files.openForReading(name)->readLine(); }

    // The path as it comes back from a line of the program's files, where it is kept.
    QString throughALine(const QString& path)
    {
        const auto writer = files.replaceWhole("kept.txt");
        writer->writeLine(path);
        writer->close();
        return readFirstLine("kept.txt");
    }

    QString stored(const QString& folder, const QString& name)
    {
        // Dereferenced without a check, so `folder` must always parse.
        ProgramPath path = *ProgramPath::parse(folder);
        path.names.append(name);
        return folders.storedPath(path);
    }

    QTemporaryDir tree;
    // E: is a mount point whose medium has gone: its folder is not there.
    DriveMap drives{QFile::encodeName(tree.filePath("home")), QFile::encodeName(tree.filePath("root")),
                    "/dev/sdb1 " + QFile::encodeName(tree.filePath("root/media/gone")) + " vfat rw 0 0\n"};
    DiskFileAccess files{QFile::encodeName(tree.filePath("work")), drives};
    DiskFolderAccess folders{drives};
};

TEST_F(DrivePathTest, DrivePathsOpenWhateverTheCaseOfTheirNames)
{
    // Each name in the path is matched ignoring case; A.TXT sits directly in C:.
    EXPECT_EQ(readFirstLine("C:\\TEXTS\\MORSE.TXT"), QStringLiteral("dit dah"));
    EXPECT_EQ(readFirstLine("c:\\texts\\morse.txt"), QStringLiteral("dit dah"));
    EXPECT_EQ(readFirstLine("C:\\A.TXT"), QStringLiteral("root file"));
    EXPECT_EQ(files.nativePath("C:\\TEXTS\\MORSE.TXT"), QFile::encodeName(tree.filePath("home/Texts/Morse.txt")));
}

// Each folder name is matched on its own. "texts" and "Texts" match exactly. "TeXtS" matches none
// exactly, so the first in sorted order wins, and "TEXTS" sorts before "Texts" and "texts" in byte
// order.
TEST_F(DrivePathTest, ExactNameWinsElseTheFirstInSortedOrder)
{
    ASSERT_TRUE(QDir(tree.path()).mkpath("home/TEXTS"));
    ASSERT_TRUE(QDir(tree.path()).mkpath("home/texts"));
    put("home/TEXTS/MORSE.TXT", "upper\r\n");
    put("home/texts/MORSE.TXT", "lower\r\n");

    EXPECT_EQ(readFirstLine("C:\\texts\\MORSE.TXT"), QStringLiteral("lower"));
    EXPECT_EQ(readFirstLine("C:\\Texts\\MORSE.TXT"), QStringLiteral("dit dah"));
    EXPECT_EQ(readFirstLine("C:\\TeXtS\\MORSE.TXT"), QStringLiteral("upper"));
}

// The existing folder keeps its on-disk case "Texts", and the new file keeps the given name
// "NEW.TXT".
TEST_F(DrivePathTest, CreatingInADriveFolderKeepsTheFolderAndUsesTheGivenName)
{
    const auto writer = files.createForWriting("C:\\TEXTS\\NEW.TXT");
    writer->writeLine("x");
    writer->close();
    EXPECT_TRUE(QFile::exists(tree.filePath("home/Texts/NEW.TXT")));
}

struct FailureCase {
    const char* path;
    int number;
};

TEST_F(DrivePathTest, FailuresNameTheMissingPart)
{
    // Errors in order: the file is missing from an existing folder; the folder is missing; a file
    // is used as a folder; the drive is not mapped; the drive is mapped but its folder is gone; a
    // folder stands where a file is wanted.
    const FailureCase cases[] = {
        {"C:\\TEXTS\\ABSENT.TXT", ErrorNumber::FileNotFound},
        {"C:\\ABSENT\\MORSE.TXT", ErrorNumber::PathNotFound},
        {"C:\\A.TXT\\MORSE.TXT", ErrorNumber::PathNotFound},
        {"Q:\\MORSE.TXT", ErrorNumber::DeviceUnavailable},
        {"E:\\MORSE.TXT", ErrorNumber::DiskNotReady},
        {"C:\\TEXTS\\OLD", ErrorNumber::PathFileAccessError},
    };
    for (const FailureCase& c : cases) {
        EXPECT_EQ(raisedErrorNumber([&] { files.openForReading(c.path); }), c.number) << c.path;
        EXPECT_EQ(files.openCount(), 0) << c.path;
    }
}

TEST_F(DrivePathTest, FileLengthCreatesAVanishedFileOnlyWhenAsked)
{
    // "dit dah\r\n" is 7+2 = 9 bytes.
    EXPECT_EQ(files.fileLength("C:\\TEXTS\\MORSE.TXT", false), 9);
    EXPECT_EQ(raisedErrorNumber([&] { files.fileLength("C:\\TEXTS\\GONE.TXT", false); }), ErrorNumber::FileNotFound);
    EXPECT_FALSE(QFile::exists(tree.filePath("home/Texts/GONE.TXT")));

    // With the create flag, the missing file is made empty, so its length is 0. Neither call
    // leaves a file open.
    EXPECT_EQ(files.fileLength("C:\\TEXTS\\GONE.TXT", true), 0);
    EXPECT_TRUE(QFile::exists(tree.filePath("home/Texts/GONE.TXT")));
    EXPECT_EQ(files.openCount(), 0);
}

TEST_F(DrivePathTest, FoldersAreListedWithTheirNamesAsOnDisk)
{
    EXPECT_EQ(folders.driveNames(), (QStringList{"c:", "d:", "e:"}));
    // existingFolder gives each name as it is on disk. It drops a trailing backslash, turns bare
    // "C:" into the drive root and resolves "..".
    EXPECT_EQ(folders.existingFolder("c:\\texts\\"), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(folders.existingFolder("C:"), QStringLiteral("C:\\"));
    EXPECT_EQ(folders.existingFolder("C:\\TEXTS\\OLD\\.."), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(folders.folderNames("C:\\"), QStringList{"Texts"});
    // "alpha.TXT" comes before "Morse.txt", so listings are sorted ignoring case; byte order would
    // put 'M' first.
    EXPECT_EQ(folders.fileNames("C:\\TEXTS"), (QStringList{"alpha.TXT", "Morse.txt"}));
    EXPECT_EQ(folders.fileNames("C:\\"), QStringList{"A.TXT"});

    EXPECT_EQ(raisedErrorNumber([&] { folders.existingFolder("C:\\ABSENT"); }), ErrorNumber::PathNotFound);
    // A path with no drive does not resolve as a folder here.
    EXPECT_EQ(raisedErrorNumber([&] { folders.existingFolder("TEXTS"); }), ErrorNumber::PathNotFound);
    EXPECT_EQ(raisedErrorNumber([&] { folders.fileNames("Q:\\"); }), ErrorNumber::DeviceUnavailable);
}

struct StoredCase {
    QByteArray nativeName; // as on disk, below home/Texts
    QString listed;        // as the file list shows it
    QString stored;        // as the settings keep it
};

// Each file holds its own native name. The listing shows the name decoded, and storedPath
// upper-cases a name only when the upper-case form still finds that same file. "Morse.txt" stays
// as it is because MORSE.TXT is a different file in this test. ÿ's upper case lies outside Latin-1
// and ß's is two letters long, so those two names stay unchanged.
TEST_F(DrivePathTest, AStoredPathReadsBackAsTheFileItWasMadeFrom)
{
    const StoredCase cases[] = {
        // Names that differ only in case each keep their own file; upper case wherever it
        // still names the file, as every Latin-1 name is stored.
        {"MORSE.TXT", "MORSE.TXT", "C:\\TEXTS\\MORSE.TXT"},
        {"Morse.txt", "Morse.txt", "C:\\TEXTS\\Morse.txt"},
        {"alpha.TXT", "alpha.TXT", "C:\\TEXTS\\ALPHA.TXT"},
        {"\xc3\xa9t\xc3\xa9.txt", QStringLiteral("\u00e9t\u00e9.txt"), QStringLiteral("C:\\TEXTS\\\u00c9T\u00c9.TXT")},
        // Single-byte names from an older system show and store as Latin-1.
        {"\xe8t\xe8.txt", QStringLiteral("\u00e8t\u00e8.txt"), QStringLiteral("C:\\TEXTS\\\u00c8T\u00c8.TXT")},
        // Whose upper case lies outside Latin-1, or is longer, keep the name as it is.
        {"\xc3\xbf.txt", QStringLiteral("\u00ff.txt"), QStringLiteral("C:\\TEXTS\\\u00ff.txt")},
        {"stra\xc3\x9f" "e.txt", QStringLiteral("stra\u00dfe.txt"), QStringLiteral("C:\\TEXTS\\stra\u00dfe.txt")},
    };
    // putNative writes raw bytes, so a name can be UTF-8 or single-byte.
    for (const StoredCase& c : cases)
        putNative("home/Texts/" + c.nativeName, c.nativeName + "\r\n");

    const QStringList listed = folders.fileNames("C:\\TEXTS");
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.nativeName.constData());
        EXPECT_TRUE(listed.contains(c.listed));
        const QString path = stored("C:\\Texts", c.listed);
        EXPECT_EQ(path, c.stored);
        // Each file holds its own name.
        EXPECT_EQ(readFirstLine(throughALine(path)).toLatin1(), c.nativeName);
    }
}

// The folder "TEXTS" now sits beside "Texts", so upper-casing "Texts" would name the other folder,
// and it keeps its case. In "Texts" no other file is named MORSE.TXT, so the file can be stored
// upper-case and still reads "dit dah".
TEST_F(DrivePathTest, AFolderWhoseUpperCaseNamesAnotherKeepsItsOwnName)
{
    ASSERT_TRUE(QDir(tree.path()).mkpath("home/TEXTS"));
    put("home/TEXTS/MORSE.TXT", "upper\r\n");
    EXPECT_EQ(stored("C:\\", "Texts"), QStringLiteral("C:\\Texts"));
    EXPECT_EQ(stored("C:\\Texts", "Morse.txt"), QStringLiteral("C:\\Texts\\MORSE.TXT"));
    EXPECT_EQ(readFirstLine(stored("C:\\Texts", "Morse.txt")), QStringLiteral("dit dah"));
    EXPECT_EQ(readFirstLine(stored("C:\\TEXTS", "MORSE.TXT")), QStringLiteral("upper"));
}

TEST_F(DrivePathTest, ANameNoLineCanHoldIsRefused)
{
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("home/\u03a9mega")));
    // Ω lies outside Latin-1, and LF and CR would split the line. A backslash is the separator in
    // drive paths.
    const QByteArray names[] = {"\xce\xa9mega.txt", "two\nlines.txt", "car\rriage.txt", "back\\slash.txt"};
    for (const QByteArray& name : names)
        putNative("home/Texts/" + name, "x\r\n");
    putNative("home/\xce\xa9mega/inside.txt", "x\r\n");

    const QStringList listed = folders.fileNames("C:\\TEXTS");
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.constData());
        ASSERT_TRUE(listed.contains(QString::fromUtf8(name)));
        EXPECT_EQ(raisedErrorNumber([&] { stored("C:\\Texts", QString::fromUtf8(name)); }), ErrorNumber::BadFileName);
    }
    // A folder name that no line can hold is refused too, whether it is the last name or an
    // earlier one in the path.
    EXPECT_EQ(raisedErrorNumber([&] { stored("C:\\", QStringLiteral("\u03a9mega")); }), ErrorNumber::BadFileName);
    EXPECT_EQ(raisedErrorNumber([&] { stored(QStringLiteral("C:\\\u03a9mega"), "inside.txt"); }),
              ErrorNumber::BadFileName);
}

// A message names a folder by its path: each name shows as the file list shows it, so one
// name in single bytes leaves the UTF-8 names beside it readable.
TEST(FolderEntries, APathShowsNameByName)
{
    // pathText decodes each name separately. The single-byte names come out as Latin-1, and the
    // UTF-8 name next to them still shows as "café".
    EXPECT_EQ(pathText("/home/\xe9l\xe8ve/caf\xc3\xa9"), QStringLiteral("/home/\u00e9l\u00e8ve/caf\u00e9"));
}

TEST(StoredNames, OnlyTextsThatReadBackTheSameFitALine)
{
    // Latin-1 text and the empty string pass. Ω, LF and CR each raise BadFileName.
    EXPECT_NO_THROW(requireLinesFit({QStringLiteral("C:\\TEXTS\\\u00c9T\u00c9.TXT"), "No File Selected Yet", ""}));
    for (const QString& text : {QStringLiteral("C:\\\u03a9MEGA"), QStringLiteral("C:\\A\nB"), QStringLiteral("C:\\A\rB")})
        EXPECT_EQ(raisedErrorNumber([&] { requireLinesFit({"C:\\", text}); }), ErrorNumber::BadFileName)
            << qPrintable(text);
}

} // namespace
