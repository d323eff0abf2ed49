// The window's byte-string rules: Shift-JIS conversion at the widget boundary, the program's folder cut
// from the executable's path, the application title, the error box's text, and where the window opens.

#include "window/AppPaths.h"
#include "window/ExceptionBox.h"
#include "window/ShiftJis.h"
#include "window/WindowPlacement.h"

#include <string>

#include <QTest>

using namespace std::string_literals;

// Each pair of slots is a data-driven QtTest case: the _data slot builds a table with addColumn
// and newRow, and QtTest then runs the slot without the suffix once per row, where QFETCH reads
// that row's columns by name.
class WindowTextsTest : public QObject {
    Q_OBJECT

private slots:
    void shiftJisTextsConvertBothWays_data();
    void shiftJisTextsConvertBothWays();
    void charactersOutsideCodePage932BecomeOneQuestionMarkEach_data();
    void charactersOutsideCodePage932BecomeOneQuestionMarkEach();
    void bytesThatFormNoCharacterShowAsReplacementCharacters_data();
    void bytesThatFormNoCharacterShowAsReplacementCharacters();
    void programFolderIsCutAfterTheLastSeparator_data();
    void programFolderIsCutAfterTheLastSeparator();
    void applicationTitleComesFromTheExecutableName_data();
    void applicationTitleComesFromTheExecutableName();
    void errorBoxTextEndsInAFullStop_data();
    void errorBoxTextEndsInAFullStop();
    void windowOpensAtTheDesignPositionOnlyWhenOffEveryScreen_data();
    void windowOpensAtTheDesignPositionOnlyWhenOffEveryScreen();
};

// ---- Shift-JIS at the widget boundary

void WindowTextsTest::shiftJisTextsConvertBothWays_data() {
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QByteArray>("bytes");
    // Every row here must hold in both directions, so each is an exact round trip between code
    // page 932 bytes and Unicode text.
    QTest::newRow("ascii") << QStringLiteral("0.5") << QByteArray("0.5");
    QTest::newRow("hiragana") << QStringLiteral("あ") << QByteArray("\x82\xA0");
    QTest::newRow("full-width digit") << QStringLiteral("１から") << QByteArray("\x82\x50\x82\xA9\x82\xE7");
    // The second byte of this pair equals an ASCII backslash, so a converter must take it as part
    // of the double-byte character rather than as a character of its own.
    QTest::newRow("trail byte 0x5C") << QStringLiteral("表示") << QByteArray("\x95\x5C\x8E\xA6");
    // Half-width katakana are single bytes, so two characters give two bytes.
    QTest::newRow("half-width katakana") << QStringLiteral("ｱﾝ") << QByteArray("\xB1\xDD");
    // Pins code page 932's own mapping for this character; a converter built on a different
    // Shift-JIS table would fail this row.
    QTest::newRow("wave dash as code page 932 has it") << QStringLiteral("～") << QByteArray("\x81\x60");
    QTest::newRow("NEC special character") << QStringLiteral("①") << QByteArray("\x87\x40");
    // Qt's converter swaps these control codes; code page 932 keeps them.
    QTest::newRow("control codes") << QStringLiteral("\x1A\x1C\x7F\r\n") << QByteArray("\x1A\x1C\x7F\r\n");
    // QString compares a null string equal to an empty one, so FromShiftJis may return either
    // here.
    QTest::newRow("empty") << QString() << QByteArray();
}

void WindowTextsTest::shiftJisTextsConvertBothWays() {
    QFETCH(QString, unicode);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(window::ToShiftJis(unicode)), bytes);
    // The same row is checked in both directions, so a mapping that does not reverse fails.
    QCOMPARE(window::FromShiftJis(bytes.toStdString()), unicode);
}

void WindowTextsTest::charactersOutsideCodePage932BecomeOneQuestionMarkEach_data() {
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("euro sign") << QStringLiteral("A€B") << QByteArray("A?B");
    QTest::newRow("accented letter") << QStringLiteral("café") << QByteArray("caf?");
    QTest::newRow("yen sign") << QStringLiteral("¥") << QByteArray("?");
    // The emoji is two UTF-16 code units yet gives one question mark, so the conversion counts
    // code points, not units.
    QTest::newRow("character beyond the BMP") << QStringLiteral("あ😀") << QByteArray("\x82\xA0?");
    // An unpaired high surrogate forms no character and still gives exactly one question mark,
    // leaving the following x intact.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << QByteArray("?x");
    QTest::newRow("replacement character") << QString(QChar::ReplacementCharacter) << QByteArray("?");
}

// Only the Unicode-to-bytes direction is checked: the question marks would decode back to question
// marks, not to the original characters.
void WindowTextsTest::charactersOutsideCodePage932BecomeOneQuestionMarkEach() {
    QFETCH(QString, unicode);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(window::ToShiftJis(unicode)), bytes);
}

void WindowTextsTest::bytesThatFormNoCharacterShowAsReplacementCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("unicode");
    const QChar bad = QChar::ReplacementCharacter;
    // A lead byte with nothing after it cannot complete a character and becomes one replacement
    // character.
    QTest::newRow("lead byte at the end") << QByteArray("A\x82") << QStringLiteral("A") + bad;
    // The slash is no trail byte, so the lead byte alone becomes a replacement character and the
    // slash is still read as itself.
    QTest::newRow("lead byte before a slash") << QByteArray("\x82/") << QString(bad) + QStringLiteral("/");
    // Three bytes that start no character give three replacement characters, one per byte.
    QTest::newRow("bytes no character starts with") << QByteArray("\x80\xA0\xFD") << QString(3, bad);
    // A well-formed pair that maps to no character becomes one replacement character for both
    // bytes, and the following z is still read.
    QTest::newRow("unassigned double-byte code")
        << QByteArray("\x85\x40z") << QString(bad) + QStringLiteral("z");
}

void WindowTextsTest::bytesThatFormNoCharacterShowAsReplacementCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, unicode);
    QCOMPARE(window::FromShiftJis(bytes.toStdString()), unicode);
}

// ---- Folders and the title

void WindowTextsTest::programFolderIsCutAfterTheLastSeparator_data() {
    QTest::addColumn<QByteArray>("executable");
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("plain") << QByteArray("/opt/orvantel/bin/orvantel") << QByteArray("/opt/orvantel/bin/");
    // The separator at position 0 is the last one, so the folder is the separator alone.
    QTest::newRow("root folder") << QByteArray("/orvantel") << QByteArray("/");
    // 表 is 0x95 0x5C: its second byte is a backslash's, which is no separator here anyway.
    QTest::newRow("Shift-JIS folder names")
        << QByteArray("/home/\x95\x5C\x8E\xA6/\x83\x51\x81\x5B\x83\x80/orvantel")
        << QByteArray("/home/\x95\x5C\x8E\xA6/\x83\x51\x81\x5B\x83\x80/");
    // UTF-8 あ is E3 81 82: read as Shift-JIS its last byte is a lead byte, and the slash after it must
    // still count.
    QTest::newRow("UTF-8 folder name")
        << QByteArray("/home/\xE3\x81\x82/orvantel") << QByteArray("/home/\xE3\x81\x82/");
    // The lead byte is followed by the separator, which is no trail byte, so it stands alone and
    // the separator still ends the folder.
    QTest::newRow("lead byte right before the separator")
        << QByteArray("/data/\x82/orvantel") << QByteArray("/data/\x82/");
}

void WindowTextsTest::programFolderIsCutAfterTheLastSeparator() {
    QFETCH(QByteArray, executable);
    QFETCH(QByteArray, folder);
    // Composes the same two calls as ApplicationFolder, but on a given path instead of the running
    // executable's.
    const std::string appDir =
        window::WithTrailingSeparator(window::ExtractFilePath(executable.toStdString()));
    QCOMPARE(QByteArray::fromStdString(appDir), folder);
}

void WindowTextsTest::applicationTitleComesFromTheExecutableName_data() {
    QTest::addColumn<QByteArray>("executable");
    QTest::addColumn<QByteArray>("title");
    QTest::newRow("program") << QByteArray("/usr/games/orvantel") << QByteArray("Orvantel");
    // The cut is at the first dot of the file name, so both extensions go, and the rest of the
    // upper-case name is lowered.
    QTest::newRow("up to the first dot") << QByteArray("/tmp/ORVANTEL.bin.old") << QByteArray("Orvantel");
    // The file name is taken after the last separator before the dot is looked for, so a dot in
    // the folder never cuts.
    QTest::newRow("dot in the folder only") << QByteArray("/home/a.b/mixedCase") << QByteArray("Mixedcase");
    // Double-byte characters pass unchanged; as the first character is double-byte, nothing is
    // raised, and the ASCII letters after it are lowered.
    QTest::newRow("double-byte name")
        << QByteArray("/tmp/\x83\x51\x81\x5BXY") << QByteArray("\x83\x51\x81\x5Bxy");
}

void WindowTextsTest::applicationTitleComesFromTheExecutableName() {
    QFETCH(QByteArray, executable);
    QFETCH(QByteArray, title);
    QCOMPARE(QByteArray::fromStdString(window::ApplicationTitle(executable.toStdString())), title);
}

void WindowTextsTest::errorBoxTextEndsInAFullStop_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("letter") << QByteArray("Broken") << QByteArray("Broken.");
    QTest::newRow("full stop") << QByteArray("Broken.") << QByteArray("Broken.");
    // Rows on both sides of the full stop in byte order pin a comparison rather than a test for
    // the full stop alone: the comma ends the text unchanged, the slash gets a full stop.
    QTest::newRow("comma sorts before it") << QByteArray("Broken,") << QByteArray("Broken,");
    QTest::newRow("slash sorts after it") << QByteArray("a/") << QByteArray("a/.");
    // An empty message stays empty instead of becoming a lone full stop.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // ！ is 0x81 0x49: the lead byte is compared, and the second byte (0x49) is never taken alone.
    QTest::newRow("double-byte last character")
        << QByteArray("\x8F\x49\x97\xB9\x81\x49") << QByteArray("\x8F\x49\x97\xB9\x81\x49.");
}

void WindowTextsTest::errorBoxTextEndsInAFullStop() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(window::ExceptionBoxText(message.toStdString())), text);
}

// ---- Where the window opens

void WindowTextsTest::windowOpensAtTheDesignPositionOnlyWhenOffEveryScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("opening");
    // Must equal the point the test slot passes to OpeningPosition, since the off-screen rows
    // expect exactly it.
    const QPoint design(59, 147);
    QTest::newRow("on the first screen") << QRect(100, 200, 730, 546) << QPoint(100, 200);
    QTest::newRow("on the second screen") << QRect(2000, 100, 730, 546) << QPoint(2000, 100);
    // A frame only partly on a screen keeps its place, negative coordinates included.
    QTest::newRow("negative, partly on a screen") << QRect(-30, -20, 730, 546) << QPoint(-30, -20);
    // QRect's right and bottom edges are inclusive: -729 + 730 - 1 = 0, so the frame's last pixel
    // is the screen's pixel (0, 0) and counts as on the screen.
    QTest::newRow("one pixel on a screen") << QRect(-729, -545, 730, 546) << QPoint(-729, -545);
    // The second screen ends at x = 1920 + 1080 - 1 = 2999, so a frame starting at 3000 touches no
    // screen.
    QTest::newRow("right of every screen") << QRect(3000, 100, 730, 546) << design;
    // The frame's bottom row is -546 + 546 - 1 = -1, one pixel above the first screen.
    QTest::newRow("above every screen") << QRect(100, -546, 730, 546) << design;
    // Columns 2100 to 2829 lie only over the second screen, whose rows end at 899, so starting at
    // row 950 misses it even though the first screen reaches row 1079.
    QTest::newRow("below the shorter screen") << QRect(2100, 950, 730, 546) << design;
}

void WindowTextsTest::windowOpensAtTheDesignPositionOnlyWhenOffEveryScreen() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, opening);
    // A 1920 x 1080 screen with a 1080 x 900 screen to its right.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1080, 900)};
    QCOMPARE(window::OpeningPosition(frame, screens, QPoint(59, 147)), opening);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication with no GUI; the moc file included
// after it supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(WindowTextsTest)
#include "WindowTextsTest.moc"
