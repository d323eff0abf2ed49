/*
 * Converts between code page 932 bytes and Unicode one character at a time, so a bad character
 * costs only itself. ASCII and half-width katakana are mapped by arithmetic. Only double-byte
 * characters and non-ASCII code points go through Qt's converter, which is reset before each one
 * so that no state or error carries over to the next.
 */
#include "window/ShiftJis.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace window {
namespace {

// Qt's ICU converter for code page 932. It is used only for the double-byte characters and the
// non-ASCII code points: its table swaps a few ASCII control codes (0x1A, 0x1C, 0x7F), which code page
// 932 keeps as they are.
constexpr const char* kCodePage932 = "windows-31j";

// What the ICU decoder gives for a double-byte character that the table does not assign.
constexpr char16_t kIcuSubstitute = 0x001A;

// Single bytes 0xA1 … 0xDF map in order onto U+FF61 … U+FF9F: 0xA1 gives U+FF61 and 0xDF gives
// U+FF9F.
bool IsHalfWidthKatakana(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xDF;
}

QChar DecodeDoubleByte(QStringDecoder& decoder, const char* pair) {
    decoder.resetState();
    const QString decoded = decoder.decode(QByteArrayView(pair, 2));
    // An unassigned pair comes back as the substitute code rather than as an error, so that is
    // tested too; the whole pair then becomes one U+FFFD.
    if (decoded.size() != 1 || decoded.front() == QChar(kIcuSubstitute) || decoder.hasError()) {
        return QChar::ReplacementCharacter;
    }
    return decoded.front();
}

} // namespace

std::size_t ShiftJisCharLength(const std::string& text, std::size_t position) {
    // A lead byte counts as a pair only when a trail byte follows it: a lead byte at the end, or
    // one before "/" (0x2F), is a character of one byte.
    const bool pairFollows = position + 1 < text.size() &&
                             IsShiftJisLeadByte(static_cast<unsigned char>(text[position])) &&
                             IsShiftJisTrailByte(static_cast<unsigned char>(text[position + 1]));
    return pairFollows ? 2 : 1;
}

QString FromShiftJis(const std::string& bytes) {
    QStringDecoder decoder(kCodePage932);
    QString result;
    // Each byte yields at most one UTF-16 unit, so the byte count is room enough.
    result.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t position = 0; position < bytes.size();) {
        const std::size_t length = ShiftJisCharLength(bytes, position);
        const auto byte = static_cast<unsigned char>(bytes[position]);
        if (length == 2) {
            result.append(DecodeDoubleByte(decoder, bytes.data() + position));
        } else if (byte < 0x80) {
            result.append(QChar(byte));
        } else if (IsHalfWidthKatakana(byte)) {
            result.append(QChar(static_cast<char16_t>(0xFF61 + (byte - 0xA1))));
        } else {
            // A lone lead byte, 0x80, 0xA0 and 0xFD … 0xFF land here.
            result.append(QChar::ReplacementCharacter);
        }
        position += length;
    }
    return result;
}

std::string ToShiftJis(const QString& text) {
    QStringEncoder encoder(kCodePage932);
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype index = 0; index < text.size();) {
        // A surrogate pair is one code point and is encoded as one; a lone surrogate is taken
        // alone.
        const qsizetype length =
            text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()
                ? 2
                : 1;
        const QStringView character = QStringView(text).mid(index, length);
        index += length;
        if (character.front().unicode() < 0x80) {
            result.push_back(static_cast<char>(character.front().unicode()));
            continue;
        }
        encoder.resetState();
        const QByteArray encoded = encoder.encode(character);
        // U+FFFD, which FromShiftJis writes for bytes it could not read, also becomes "?".
        if (encoder.hasError() || encoded.isEmpty() || character.front() == QChar::ReplacementCharacter) {
            result.push_back('?');
        } else {
            result.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        }
    }
    return result;
}

} // namespace window
