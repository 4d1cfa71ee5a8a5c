// RTF output of the results pane.
#include "rtf_writer.h"

#include "text_codec.h"
#include "zav_host.h"

namespace qor {

namespace {

// The text in RTF: control characters escaped, non-ASCII as CP1252 \'xx, and
// characters CP1252 lacks as \uN? (their Unicode number).
std::string escape(const QString& text) {
    std::string out;
    for (char32_t c : text.toUcs4()) {
        // Backslash and braces are RTF syntax and are written with a backslash in front.
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c < 0x80) {
            out += char(c);
        } else if (int b = zavhost::unicodeToCp1252(c); b >= 0) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\'";
            // For example, byte 0xE9 is written as \'e9.
            out += kHex[(b >> 4) & 0xF];
            out += kHex[b & 0xF];
        } else {
            out += "\\u" + std::to_string(c > 0x7FFF ? int(c) - 0x10000 : int(c)) + '?';
        }
    }
    return out;
}

}  // namespace

std::string writeRtf(const std::vector<RtfLine>& lines) {
    std::vector<QRgb> table;
    // Index 0 is the empty first entry of the table, which means the reader's default colour. Each
    // distinct colour gets the next number from 1, in order of first use: red, blue, red gives 1,
    // 2, 1.
    auto index = [&table](const QColor& c) {
        if (!c.isValid()) return 0;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] == c.rgb()) return int(i) + 1;
        table.push_back(c.rgb());
        return int(table.size());
    };
    std::string body;
    for (const RtfLine& line : lines) {
        int cf = index(line.colour);
        body += "\\cf" + std::to_string(cf);
        // Bold and italic are set or cleared on every line, so a plain line after an emphasised
        // one does not inherit them.
        body += line.emphasis ? "\\b\\i " : "\\b0\\i0 ";
        body += escape(line.text) + "\\par\r\n";
    }
    // The header is built after the body because the colour table is only complete once every line
    // has been seen.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\r\n{\\colortbl ;";
    for (QRgb c : table)
        out += "\\red" + std::to_string(qRed(c)) + "\\green" + std::to_string(qGreen(c)) + "\\blue" +
               std::to_string(qBlue(c)) + ';';
    out += "}\r\n\\f0\\fs22\r\n" + body + "}\r\n";
    return out;
}

}  // namespace qor
